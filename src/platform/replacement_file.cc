#include "replacement_file.h"

#include <cstdint>

#include "shown_text.h"

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kLetterCount = sizeof kLetters - 1;
constexpr std::size_t kRandomLength = 4;  // then two letters that check them
constexpr std::size_t kNameLength = kRandomLength + 2;
constexpr std::string_view kEnding = ".tmp";

// The two letters that prove a name this program's: a hash of the four
// random ones (FNV-1a, from a start of this program's own), which a word
// that someone chose, as "backup" or "monday", passes once in 3844 words.
std::string checkOf(std::string_view random) {
  std::uint32_t hash = 0x7C4E1D2Bu;
  for (char c : random) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  hash %= kLetterCount * kLetterCount;
  return {kLetters[hash / kLetterCount], kLetters[hash % kLetterCount]};
}

}  // namespace

std::string temporaryNameFor(const std::string& target, std::uint64_t random) {
  std::string letters;
  for (std::size_t i = 0; i < kRandomLength; ++i, random /= kLetterCount) {
    letters += kLetters[random % kLetterCount];
  }
  return target + "." + letters + checkOf(letters) + std::string(kEnding);
}

std::string cannotCreateTemporary(const std::string& folder, const std::string& name,
                                  const std::string& why) {
  return "cannot create a temporary file in " + shownText(folder) + ": " + why + " (" +
         shownText(name) +
         " is never written in place: the new results go to a new file beside it, which then "
         "takes its place)";
}

bool isTemporaryNameOf(std::string_view name, std::string_view base) {
  if (name.size() != base.size() + 1 + kNameLength + kEnding.size() ||
      name.substr(0, base.size()) != base || name[base.size()] != '.' ||
      name.substr(name.size() - kEnding.size()) != kEnding) {
    return false;
  }
  const std::string_view random = name.substr(base.size() + 1, kRandomLength);
  return random.find_first_not_of(kLetters) == std::string_view::npos &&
         name.substr(base.size() + 1 + kRandomLength, 2) == checkOf(random);
}

ReplacementFile::ReplacementFile() = default;

ReplacementFile::~ReplacementFile() { discard(); }

bool ReplacementFile::abandon(std::string* err) {
  discard();
  if (removalError_.empty()) return true;
  *err = removalError_;
  return false;
}
