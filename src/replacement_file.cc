/*
 * Builds temporary file names and recognises them again from the same constants, so that both
 * sides agree, and words the error when no such file can be created.
 */
#include "replacement_file.h"

#include "shown_text.h"

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Less the terminating null, which must not end up in a name.
constexpr std::size_t kLetterCount = sizeof kLetters - 1;
constexpr std::size_t kRandomLength = 6;
constexpr std::string_view kEnding = ".tmp";

}  // namespace

// Takes base 62 digits of `random`, lowest first: 63 gives b, b, then four a's, as in
// results.dat.bbaaaa.tmp.
std::string temporaryNameFor(const std::string& target, std::uint64_t random) {
  std::string name = target + ".";
  for (std::size_t i = 0; i < kRandomLength; ++i, random /= kLetterCount) {
    name += kLetters[random % kLetterCount];
  }
  return name += kEnding;
}

std::string cannotCreateTemporary(const std::string& folder, const std::string& why) {
  return "cannot create a temporary file in " + shownText(folder) + ": " + why +
         " (results.dat is never written in place: the new results go to a new file beside it, "
         "which then takes its place)";
}

bool isTemporaryNameOf(std::string_view name, std::string_view base) {
  // The length comes first, 22 for a base of results.dat, as it keeps the index and substr() calls
  // after it in range.
  if (name.size() != base.size() + 1 + kRandomLength + kEnding.size() ||
      name.substr(0, base.size()) != base || name[base.size()] != '.' ||
      name.substr(name.size() - kEnding.size()) != kEnding) {
    return false;
  }
  std::string_view random = name.substr(base.size() + 1, kRandomLength);
  return random.find_first_not_of(kLetters) == std::string_view::npos;
}
