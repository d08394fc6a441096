#include "results_stream.h"

#include <cfloat>
#include <charconv>
#include <cstring>

namespace {

constexpr int kTableBits = 12;

}  // namespace

ResultsStream::ResultsStream(std::streambuf& sink)
    : std::ostream(&sink), formatted_(std::size_t{1} << kTableBits) {}

void ResultsStream::writeLine(std::string_view name, double score) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &score, sizeof bits);
  Formatted& slot = formatted_[(bits * 0x9E3779B97F4A7C15u) >> (64 - kTableBits)];
  // Room for any finite double in fixed notation.
  char line[DBL_MAX_10_EXP + 8];
  std::string_view text;
  if (slot.length > 0 && slot.bits == bits) {
    text = std::string_view(slot.text, slot.length);
  } else {
    // to_chars rounds the exact binary value as printf and std::fixed do,
    // and ignores the locale.
    line[0] = ' ';
    char* end =
        std::to_chars(line + 1, line + sizeof line - 1, score, std::chars_format::fixed, 2).ptr;
    *end++ = '\n';
    text = std::string_view(line, static_cast<std::size_t>(end - line));
    if (text.size() <= sizeof slot.text) {
      slot.bits = bits;
      slot.length = static_cast<std::uint8_t>(text.size());
      std::memcpy(slot.text, text.data(), text.size());
    }
  }
  // Straight to the buffer: a sentry for each write costs more than the write.
  rdbuf()->sputn(name.data(), static_cast<std::streamsize>(name.size()));
  rdbuf()->sputn(text.data(), static_cast<std::streamsize>(text.size()));
}
