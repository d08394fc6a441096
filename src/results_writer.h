// Result lines, formatted into a buffer and written out in large pieces.
#ifndef CONTEST_SCORER_RESULTS_WRITER_H_
#define CONTEST_SCORER_RESULTS_WRITER_H_

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "contest_format.h"
#include "line_scorer.h"
#include "replacement_file.h"

// The entry of the table of texts for `score`: its hundredths, 0 to 1000 for
// 0.00 to 10.00, rounded from the exact binary value to nearest, a tie to
// even, as printf and to_chars round; -1 for a score outside 0 to 10 (or
// -0, or not a number).
inline int tableIndex(double score) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &score, sizeof bits);
  // Above 10's bits are the scores above 10, and those with the sign bit
  // (-0 is "-0.00"), and the infinities and not-a-numbers.
  if (bits > 0x4024000000000000) return -1;
  // 100 * score as a double: rounding is monotonic and every half up to
  // 1000 is a double, so the product lies on the same side of a half as the
  // exact one, or on the half itself. Only there is more work needed.
  const double hundredfold = score * 100.0;
  const auto whole = static_cast<std::int64_t>(hundredfold);
  const double fraction = hundredfold - static_cast<double>(whole);  // exact
  if (__builtin_expect(fraction != 0.5, 1)) return static_cast<int>(whole) + (fraction > 0.5);
  // On a half, exactly: score = mantissa / 2^shift, so 100 * score is
  // 100 * mantissa (below 2^60) over 2^shift, whose quotient and remainder
  // are exact. (shift is 49 or more for a score up to 10, and at most 60 for
  // one of 0.005 or more.)
  const unsigned shift = 1075 - static_cast<unsigned>(bits >> 52);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const std::uint64_t exact = mantissa * 100;
  const std::uint64_t quotient = exact >> shift;
  const std::uint64_t remainder = exact & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  // Up past the half, or at it to make the quotient even.
  return static_cast<int>(quotient + (remainder + (quotient & 1) > half));
}

class ResultsWriter {
 public:
  // Writes to `sink`, each line ending in `lineEnd`, in pieces of about
  // `bufferSize` bytes. REQUIRES: `sink` outlives the writer.
  explicit ResultsWriter(ByteSink& sink, std::string_view lineEnd = "\n",
                         std::size_t bufferSize = 1 << 18);
  ResultsWriter(const ResultsWriter&) = delete;
  ResultsWriter& operator=(const ResultsWriter&) = delete;

  // Adds the line "name score": the score in fixed notation with two
  // decimals, rounded from its exact binary value as printf rounds, whatever
  // the locale. After a failed write, lines are dropped; flush() tells.
  // REQUIRES: score is finite.
  void writeLine(std::string_view name, double score);

  // As writeLine, for a word from the reader as the name: kReadPastWord bytes
  // past it can be read, so that the usual line is written in a few stores,
  // inline.
  void writeWordLine(std::string_view name, double score) {
    const int index = textsHold_ ? tableIndex(score) : -1;
    if (index < 0 || name.size() > kShortName ||
        buffer_.size() - used_ < kShortName + sizeof(Entry)) {
      writeLine(name, score);
      return;
    }
    used_ += putTableLine(buffer_.data() + used_, name, texts_[static_cast<std::size_t>(index)]);
  }

  // As writeWordLine for each of the `count` lines, which the line scorer
  // took: while the buffer has room for them all, in a loop that keeps its
  // place in a register (a store through a char pointer would otherwise make
  // it read used_ again for every line).
  void writeScoredLines(const ScoredLine* lines, std::size_t count) {
    std::size_t i = 0;
    if (textsHold_ && buffer_.size() - used_ >= count * (kShortName + sizeof(Entry))) {
      char* const start = buffer_.data();
      char* p = start + used_;
      const Entry* const texts = texts_.data();
      for (; i < count; ++i) {
        const int index = tableIndex(lines[i].finalScore);
        const std::string_view name = lines[i].name;
        if (index < 0 || name.size() > kShortName) break;
        p += putTableLine(p, name, texts[index]);
      }
      used_ = static_cast<std::size_t>(p - start);
    }
    for (; i < count; ++i) writeWordLine(lines[i].name, lines[i].finalScore);
  }

  // Writes out what is buffered. Returns false with `*err` set if any write
  // failed, this one or an earlier one.
  [[nodiscard]] bool flush(std::string* err);

 private:
  void writeBuffered();
  void writeText(std::string_view name, std::string_view text, std::string_view end);

  ByteSink& sink_;
  std::string lineEnd_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::string error_;  // the first failed write, if any

  // Nearly every final score lies from 0 to 10, where its text is one of
  // the 1001 from " 0.00" to " 10.00": each is made once, with the line end.
  // An entry's last byte is its length.
  using Entry = std::array<char, 16>;
  // A name this long at most is copied in one piece of this many bytes: for
  // a word from the reader, what can be read past it allows that.
  static constexpr std::size_t kShortName = 16;
  static_assert(kShortName <= kReadPastWord, "a short name's copy reads past the word");
  // Puts the line of `name` and `entry` at p in two copies of fixed size;
  // returns its length. REQUIRES: name.size() <= kShortName, kShortName
  // bytes from name.data() can be read and kShortName + sizeof(Entry) bytes
  // at p written.
  static std::size_t putTableLine(char* p, std::string_view name, const Entry& entry) {
    std::memcpy(p, name.data(), kShortName);
    std::memcpy(p + name.size(), entry.data(), sizeof(Entry));
    return name.size() + static_cast<std::size_t>(entry.back());
  }
  std::vector<Entry> texts_;
  bool textsHold_ = false;  // whether the line end fits in an entry
};

#endif  // CONTEST_SCORER_RESULTS_WRITER_H_
