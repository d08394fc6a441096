/*
 * Builds result lines in one buffer, which goes to the sink when the next line does not fit and at
 * flush(). The constructor prepares the texts from " 0.00" to " 10.00" that the inline path
 * copies; lines that path cannot take are put together here. The first write error is kept and
 * stops further writes, so a caller learns of it from flush(), after the last line.
 */
#include "results_writer.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <initializer_list>

#include "decimal_text.h"

namespace {

// Room for a space and any finite double in fixed notation with two decimals.
constexpr std::size_t kLongestScore = DBL_MAX_10_EXP + 8;

}  // namespace

ResultsWriter::ResultsWriter(ByteSink& sink, std::string_view lineEnd, std::size_t bufferSize)
    : sink_(sink),
      lineEnd_(lineEnd),
      buffer_(new char[bufferSize]),
      bufferSize_(bufferSize),
      texts_(1001) {
  // The longest text, " 10.00", takes 6 bytes; with a line end of 8 that makes 14 of an entry's
  // 16, and the last byte must stay free for the length.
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
  setTableEnd();
}

void ResultsWriter::writeLineSlowPath(std::string_view name, double score) {
  const int index = textsHold_ ? tableIndex(score) : -1;
  if (index < 0) {
    // Rounded from the exact binary value, as printf and std::fixed round,
    // whatever the locale.
    char formatted[kLongestScore];
    formatted[0] = ' ';
    char* end = formatTwoDecimals(score, formatted + 1, kLongestScore - 1);
    writeText(name, std::string_view(formatted, static_cast<std::size_t>(end - formatted)),
              lineEnd_);
    return;
  }
  const Entry& entry = texts_[static_cast<std::size_t>(index)];
  // The entry's text already holds the line end, so none is added.
  writeText(name, std::string_view(entry.data(), static_cast<std::size_t>(entry.back())), "");
}

void ResultsWriter::writeText(std::string_view name, std::string_view text, std::string_view end) {
  std::size_t size = name.size() + text.size() + end.size();
  if (bufferSize_ - used_ < size) {
    writeBuffered();
    if (bufferSize_ < size) {
      buffer_.reset(new char[size]);  // nothing is buffered now
      bufferSize_ = size;
      // The larger buffer stays in use, so the inline path's limit moves with it.
      setTableEnd();
    }
  }
  char* p = buffer_.get() + used_;
  for (std::string_view part : {name, text, end}) {
    if (part.empty()) continue;  // its data() may be null, which memcpy may not take
    std::memcpy(p, part.data(), part.size());
    p += part.size();
  }
  used_ += size;
}

void ResultsWriter::writeBuffered() {
  if (used_ > 0 && !discarding_ && error_.empty() && !sink_.write(buffer_.get(), used_, &error_) &&
      error_.empty()) {
    error_ = "cannot write";
  }
  // Emptied even when the write failed or was skipped: those lines are lost, but writeText() can
  // count on the room.
  used_ = 0;
}

bool ResultsWriter::flush(std::string* err) {
  writeBuffered();
  if (error_.empty()) return true;
  *err = error_;
  return false;
}
