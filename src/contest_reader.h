// Reading the contest file: the number of contestants, then for each a
// one-word name and five scores, all separated by any whitespace.
#ifndef CONTEST_SCORER_CONTEST_READER_H_
#define CONTEST_SCORER_CONTEST_READER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contest_error.h"
#include "contest_file.h"

// The longest word the reader takes; a longer one is a mistake, so that no
// file (a /dev/zero, a name of megabytes) can make the run grow without bound.
inline constexpr std::size_t kLongestWord = 4096;

// A UTF-8 byte order mark, which some editors write at the start of a file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A word of the contest file and where it starts.
struct Word {
  std::string_view text;    // empty at the end of the input
  std::int64_t offset = 0;  // of its first byte; at the end of input, just past the last word
};

// Hands out the words of a source one at a time, with their offsets. Reads in
// blocks and finds each word by scanning the block; a byte order mark at the
// very start is skipped (offsets still count it).
class ContestReader {
 public:
  // REQUIRES: `source` outlives the reader and is read through it alone;
  // blockSize > 0.
  explicit ContestReader(ByteSource& source, std::size_t blockSize = 1 << 18);
  ContestReader(const ContestReader&) = delete;
  ContestReader& operator=(const ContestReader&) = delete;

  // Reads the next word: skips whitespace, then takes the bytes up to the
  // next whitespace. A word longer than kLongestWord may come cut, though
  // never to kLongestWord bytes or fewer; the reader must then not be used
  // again. Returns false on a read error, which error() then tells (as an
  // iterator's status does: a string per word would cost more than the word).
  // The view is valid until the next call.
  [[nodiscard]] bool readWord(Word* word) {
    // Inline for a word that lies whole in the block, as nearly all do: the
    // byte after the block is a space, so the scan needs no bounds check.
    const char* p = next_;
    while (p < end_ && isSpace(*p)) ++p;
    const char* start = p;
    while (!isSpace(*p)) ++p;
    if (p == end_) return readWordAcrossBlocks(word);
    next_ = p;
    *word = {std::string_view(start, static_cast<std::size_t>(p - start)),
             blockStart_ + (start - block_.data())};
    return true;
  }

  // The offset of the next byte to read: just past the last word read.
  std::int64_t offset() const { return blockStart_ + (next_ - block_.data()); }

  // Why the last readWord() failed, as "cannot read: Input/output error".
  const std::string& error() const { return error_; }

  // True for the bytes that separate words: space, tab, line feed, vertical
  // tab, form feed, carriage return.
  static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

 private:
  bool readWordAcrossBlocks(Word* word);
  bool fill();  // the next block; an empty one at the end

  ByteSource& source_;
  std::size_t blockSize_;
  std::vector<char> block_;
  const char* next_;
  const char* end_;
  std::int64_t blockStart_ = 0;  // the offset of block_[0]
  bool atStart_ = true;          // nothing read yet: a byte order mark may come
  std::string spill_;            // a word that runs across blocks
  std::string error_;            // why reading failed
};

// Reads the number of contestants, the first word, into `numContestants`. The
// word must be a whole decimal number, optionally signed; a negative count is
// a mistake. Returns false with `*mistake` set otherwise.
[[nodiscard]] bool readContestantCount(ContestReader& inFile, std::int32_t& numContestants,
                                       ContestError* mistake);

// Returns the next word, a contestant's name; when there is none (the end of
// the input, a read error, a word too long) returns "" with `*mistake` set
// (a name is never empty otherwise).
std::string readContestantName(ContestReader& inFile, ContestError* mistake);

// Reads the next word as a score into `score`. A number outside 0 to 10
// becomes 0, as does one too large or too small for a double. Returns false
// with `*mistake` set when there is no number, and `score` is then unchanged.
[[nodiscard]] bool readScore(ContestReader& inFile, double& score, ContestError* mistake);

// Parses `word` as a whole as [+-]digits[.digits][(e|E)[+-]digits], where the
// digits before or after the point may be missing but not both: what
// formatted extraction accepts as a whole word, without hexadecimal, "inf" or
// "nan". Sets `value` to the correctly rounded double, or to 0 for a number
// beyond a double's range, huge or tiny. Returns false if it is no such number.
bool parseDecimal(std::string_view word, double& value);

// True if parseDecimal accepts `word`.
bool isDecimalNumber(std::string_view word);

#endif  // CONTEST_SCORER_CONTEST_READER_H_
