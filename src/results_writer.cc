#include "results_writer.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstring>

namespace {

// Room for a space and any finite double in fixed notation with two decimals.
constexpr std::size_t kLongestScore = DBL_MAX_10_EXP + 8;

// The entry for `score`, 0 to 1000 for 0.00 to 10.00, rounded from its exact
// binary value to nearest, a tie to even, as printf and to_chars round; -1
// for a score outside 0 to 10 (or -0, or not a number).
int textIndex(double score) {
  if (!(score >= 0.0 && score <= 10.0)) return -1;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &score, sizeof bits);
  if ((bits >> 63) != 0) return -1;  // -0 is "-0.00"
  const unsigned exponent = static_cast<unsigned>(bits >> 52);
  // score = mantissa / 2^shift exactly, so 100 * score is 100 * mantissa
  // (below 2^60) over 2^shift, whose quotient and remainder are exact.
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const unsigned shift = 1075 - exponent;  // at least 49 for a score up to 10
  if (exponent == 0 || shift > 60) return 0;  // below 2^-8: 100 * score < 0.5
  const std::uint64_t hundredfold = mantissa * 100;
  const std::uint64_t quotient = hundredfold >> shift;
  const std::uint64_t remainder = hundredfold & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  const bool up = remainder > half || (remainder == half && (quotient & 1) != 0);
  return static_cast<int>(quotient + up);
}

}  // namespace

ResultsWriter::ResultsWriter(ByteSink& sink, std::string_view lineEnd, std::size_t bufferSize)
    : sink_(sink), lineEnd_(lineEnd), buffer_(bufferSize), texts_(1001) {
  textsHold_ = lineEnd.size() <= 8;
  for (int i = 0; i <= 1000 && textsHold_; ++i) {
    Entry& entry = texts_[static_cast<std::size_t>(i)];
    entry.fill(' ');
    char* end = std::to_chars(entry.data() + 1, entry.data() + 7, i / 100).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + i / 10 % 10);
    *end++ = static_cast<char>('0' + i % 10);
    end = std::copy(lineEnd.begin(), lineEnd.end(), end);
    entry.back() = static_cast<char>(end - entry.data());
  }
}

void ResultsWriter::writeLine(std::string_view name, double score) {
  const int index = textsHold_ ? textIndex(score) : -1;
  if (index < 0) {
    // to_chars rounds the exact binary value as printf and std::fixed do,
    // and ignores the locale.
    char formatted[kLongestScore + 2];
    formatted[0] = ' ';
    char* end =
        std::to_chars(formatted + 1, formatted + kLongestScore, score, std::chars_format::fixed, 2)
            .ptr;
    end = std::copy(lineEnd_.begin(), lineEnd_.end(), end);
    writeText(name, std::string_view(formatted, static_cast<std::size_t>(end - formatted)));
    return;
  }
  const Entry& entry = texts_[static_cast<std::size_t>(index)];
  // The whole entry is copied, its length counted: one store, not a loop.
  if (buffer_.size() - used_ < name.size() + entry.size()) {
    writeText(name, std::string_view(entry.data(), static_cast<std::size_t>(entry.back())));
    return;
  }
  char* p = buffer_.data() + used_;
  std::memcpy(p, name.data(), name.size());
  std::memcpy(p + name.size(), entry.data(), entry.size());
  used_ += name.size() + static_cast<std::size_t>(entry.back());
}

void ResultsWriter::writeText(std::string_view name, std::string_view text) {
  std::size_t size = name.size() + text.size();
  if (buffer_.size() - used_ < size) {
    writeBuffered();
    if (buffer_.size() < size) buffer_.resize(size);
  }
  char* p = buffer_.data() + used_;
  std::memcpy(p, name.data(), name.size());
  std::memcpy(p + name.size(), text.data(), text.size());
  used_ += size;
}

void ResultsWriter::writeBuffered() {
  if (used_ > 0 && error_.empty() && !sink_.write(buffer_.data(), used_, &error_) &&
      error_.empty()) {
    error_ = "cannot write";
  }
  used_ = 0;
}

bool ResultsWriter::flush(std::string* err) {
  writeBuffered();
  if (error_.empty()) return true;
  *err = error_;
  return false;
}
