#include "results_writer.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstring>

namespace {

constexpr int kTableBits = 12;
// Room for a space and any finite double in fixed notation with two decimals.
constexpr std::size_t kLongestScore = DBL_MAX_10_EXP + 8;

}  // namespace

ResultsWriter::ResultsWriter(ByteSink& sink, std::string_view lineEnd, std::size_t bufferSize)
    : sink_(sink),
      lineEnd_(lineEnd),
      buffer_(bufferSize),
      formatted_(std::size_t{1} << kTableBits) {}

void ResultsWriter::writeLine(std::string_view name, double score) {
  if (!error_.empty()) return;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &score, sizeof bits);
  Formatted& slot = formatted_[(bits * 0x9E3779B97F4A7C15u) >> (64 - kTableBits)];
  char formatted[kLongestScore + 2];
  std::string_view text;  // the score with its space before and line end after
  if (slot.length > 0 && slot.bits == bits) {
    text = std::string_view(slot.text, slot.length);
  } else {
    // to_chars rounds the exact binary value as printf and std::fixed do,
    // and ignores the locale.
    formatted[0] = ' ';
    char* end =
        std::to_chars(formatted + 1, formatted + kLongestScore, score, std::chars_format::fixed, 2)
            .ptr;
    end = std::copy(lineEnd_.begin(), lineEnd_.end(), end);
    text = std::string_view(formatted, static_cast<std::size_t>(end - formatted));
    if (text.size() <= sizeof slot.text) {
      slot.bits = bits;
      slot.length = static_cast<std::uint8_t>(text.size());
      std::memcpy(slot.text, text.data(), text.size());
    }
  }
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
