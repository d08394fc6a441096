// Result lines, formatted into a buffer and written out in large pieces.
#ifndef CONTEST_SCORER_RESULTS_WRITER_H_
#define CONTEST_SCORER_RESULTS_WRITER_H_

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"
#include "contest_format.h"
#include "final_score.h"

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
  // Rounded to a whole number, to nearest and a tie to even, by adding
  // 1.5 * 2^52: the sum's units are the last bit of its mantissa, so that it
  // holds the whole number in its low bits. (Fewer steps than a conversion
  // and back, and each line waits for them.)
  constexpr double kRounder = 6755399441055744.0;
  const double biased = hundredfold + kRounder;
  std::uint64_t biasedBits = 0;
  std::memcpy(&biasedBits, &biased, sizeof biasedBits);
  const double off = hundredfold - (biased - kRounder);  // exact
  if (__builtin_expect(std::fabs(off) != 0.5, 1)) {
    return static_cast<int>(biasedBits & 0xFFFF);
  }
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
                         std::size_t bufferSize = 1 << 17);
  ResultsWriter(const ResultsWriter&) = delete;
  ResultsWriter& operator=(const ResultsWriter&) = delete;

  // Adds the line "name score": the score in fixed notation with two
  // decimals, rounded from its exact binary value as printf rounds, whatever
  // the locale. After a failed write, lines are dropped; flush() tells.
  // REQUIRES: score is finite.
  void writeLine(std::string_view name, double score) {
    // The usual line, a short name and a score from 0 to 10, in a few
    // copies of a fixed size, inline.
    const int index = tableIndex(score);
    if (__builtin_expect(index >= 0 && name.size() - 1 < kShortName && used_ < tableEnd_, 1)) {
      char* const p = buffer_.get() + used_;
      const Entry& entry = texts_[static_cast<std::size_t>(index)];
      copyShort(p, name);
      std::memcpy(p + name.size(), entry.data(), sizeof(Entry));
      used_ += name.size() + static_cast<std::size_t>(entry.back());
      return;
    }
    writeLineSlowPath(name, score);
  }
  // As writeLine(), for a name of 1 to kBatchName bytes of which kBatchName
  // bytes from its start can be read (a batch's line holds its name so):
  // copied in one or two pieces of kShortName bytes.
  void writeLineOfPaddedName(std::string_view name, double score) {
    const int index = tableIndex(score);
    if (__builtin_expect(index >= 0 && used_ < tableEnd_, 1)) {
      char* const p = buffer_.get() + used_;
      const Entry& entry = texts_[static_cast<std::size_t>(index)];
      std::memcpy(p, name.data(), kShortName);
      if (__builtin_expect(name.size() > kShortName, 0)) {
        std::memcpy(p + kShortName, name.data() + kShortName, kShortName);
      }
      std::memcpy(p + name.size(), entry.data(), sizeof(Entry));
      used_ += name.size() + static_cast<std::size_t>(entry.back());
      return;
    }
    writeLineSlowPath(name, score);
  }

  // Writes out what is buffered. Returns false with `*err` set if any write
  // failed, this one or an earlier one.
  [[nodiscard]] bool flush(std::string* err);

  // Writes nothing more: what is buffered, and every line after, is dropped
  // (the results of a contest with a mistake, which are never kept).
  void discard() {
    used_ = 0;
    discarding_ = true;
  }

 private:
  // Nearly every final score lies from 0 to 10, where its text is one of
  // the 1001 from " 0.00" to " 10.00": each is made once, with the line end.
  // An entry's last byte is its length.
  using Entry = std::array<char, 16>;
  // Copies `name`, of 1 to kShortName (contest_format.h) bytes, to p in two
  // copies of the same size that overlap as much as they must; no byte past
  // the name is read. REQUIRES: kShortName bytes at p can be written.
  static void copyShort(char* p, std::string_view name) {
    const char* const s = name.data();
    const std::size_t n = name.size();
    if (n >= 16) {
      std::memcpy(p, s, 16);
      std::memcpy(p + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
      std::memcpy(p, s, 8);
      std::memcpy(p + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(p, s, 4);
      std::memcpy(p + n - 4, s + n - 4, 4);
    } else {
      p[0] = s[0];
      p[n / 2] = s[n / 2];
      p[n - 1] = s[n - 1];
    }
  }
  void writeLineSlowPath(std::string_view name, double score);
  void writeBuffered();
  void writeText(std::string_view name, std::string_view text, std::string_view end);

  ByteSink& sink_;
  std::string lineEnd_;
  // Not zeroed: each byte is written before it is sent, and zeroing would
  // cost a small contest a quarter of a MiB of memory for nothing.
  std::unique_ptr<char[]> buffer_;
  std::size_t bufferSize_;
  std::size_t used_ = 0;
  // writeLine() takes the table while used_ is below this: while a batch's
  // name (kBatchName) and an entry fit, if the line end fits in an entry (else never).
  std::size_t tableEnd_ = 0;
  std::string error_;  // the first failed write, if any
  bool discarding_ = false;
  std::vector<Entry> texts_;
  bool textsHold_ = false;  // whether the line end fits in an entry
  void setTableEnd() {
    const std::size_t longest = kBatchName + sizeof(Entry);
    tableEnd_ = textsHold_ && bufferSize_ >= longest ? bufferSize_ - longest + 1 : 0;
  }
};

// Writes the line "name final-score" to outFile: the final score (see
// final_score.h) in fixed notation with two decimals (see writeLine).
// REQUIRES: the scores are finite (readScore's are 0 to 10).
inline void writeFinalScore(ResultsWriter& outFile, std::string_view name, const Scores& scores) {
  outFile.writeLine(name, finalScore(scores));
}

#endif  // CONTEST_SCORER_RESULTS_WRITER_H_
