// Reading the contest file: the number of contestants, then for each a
// one-word name and five scores, all separated by any whitespace.
#ifndef CONTEST_SCORER_CONTEST_READER_H_
#define CONTEST_SCORER_CONTEST_READER_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "contest_error.h"
#include "contest_file.h"
#include "contest_format.h"
#include "line_scorer.h"
#include "short_decimal.h"
#include "whitespace_map.h"

// A word of the contest file and where it starts.
struct Word {
  std::string_view text;    // empty at the end of the input
  std::int64_t offset = 0;  // of its first byte; at the end of input, just past the last word
};

// Hands out the words of a source one at a time, with their offsets. Reads in
// blocks, maps each block's whitespace (whitespace_map.h), turns the map into
// the bounds of the words and hands out the words bound by bound; a byte
// order mark at the very start is skipped (offsets still count it).
class ContestReader {
 public:
  // Reads `source` in blocks of `blockSize` bytes; `map` finds their
  // whitespace and `lines` takes the usual contestant's line, if not null
  // (the fastest this processor runs, unless a test picks them).
  // REQUIRES: `source` outlives the reader and is read through it alone;
  // blockSize > 0.
  explicit ContestReader(ByteSource& source, std::size_t blockSize = 1 << 16,
                         WhitespaceMapper map = fastestWhitespaceMapper(),
                         LineScorer lines = fastestLineScorer());
  ContestReader(const ContestReader&) = delete;
  ContestReader& operator=(const ContestReader&) = delete;

  // Reads the next word: skips whitespace, then takes the bytes up to the
  // next whitespace. A word longer than kLongestWord may come cut, though
  // never to kLongestWord bytes or fewer; the reader must then not be used
  // again. Returns false on a read error, which error() then tells (as an
  // iterator's status does: a string per word would cost more than the word).
  // The view is valid until the next call; kReadPastWord bytes after it can
  // be read.
  [[nodiscard]] bool readWord(Word* word) {
    std::string_view text;
    if (readWordInWindow(&text)) {
      *word = wordOf(text);
      return true;
    }
    return readWordBeyondWindow(word);
  }

  // The next word if it lies whole in the next kWindowReach bytes of the block, as
  // nearly all do: sets `*text` and returns true; its start and its end are
  // the next two bounds. Returns false, having read nothing, otherwise (then
  // readWord() reads it). Inline, for the run's usual path.
  bool readWordInWindow(std::string_view* text) {
    const std::size_t at = search_;
    const std::uint64_t window = windowAt(at);
    const std::uint64_t afterStart = window & (window - 1);
    if (__builtin_expect(afterStart == 0, 0)) return false;
    const std::size_t start = at + lowestBit(window);
    const std::size_t end = at + lowestBit(afterStart);
    if (__builtin_expect(end >= size_, 0)) return false;  // it may go on in the next block
    search_ = end + 1;
    next_ = end;
    *text = std::string_view(block_.data() + start, end - start);
    return true;
  }

  // The next `count` words if they lie whole in the next kLineReach bytes of the
  // block, as a contestant's six usually do: sets texts[0] to texts[count - 1]
  // and returns true; one window serves them all. Returns false, having
  // read nothing (and with `texts` holding anything), otherwise.
  // REQUIRES: 1 <= count <= kWordsInLine.
  bool readWordsInWindow(std::string_view* texts, int count) {
    const std::size_t at = search_;
    // Bits kLineReach to 63 stand in for the bounds missing, so that each
    // look for one of the line's bounds finds one; a word "ending" there is taken for one
    // that may not.
    std::uint64_t window = windowAt(at) | ~((std::uint64_t{1} << kLineReach) - 1);
    const char* base = block_.data() + at;
    std::size_t end = 0;
    for (int i = 0; i < count; ++i) {
      const std::size_t start = lowestBit(window);
      window &= window - 1;
      end = lowestBit(window);
      window &= window - 1;
      texts[i] = std::string_view(base + start, end - start);
    }
    if (__builtin_expect(end >= kLineReach || at + end >= size_, 0)) return false;
    search_ = at + end + 1;
    next_ = at + end;
    return true;
  }

  // The usual lines that come next, as the line scorer takes them (see
  // line_scorer.h), up to `count`, into lines[0] on; returns how many.
  // Returns 0 without a line scorer. The names are valid until the next
  // read; kReadPastWord bytes after each can be read.
  std::size_t readScoredLines(ScoredLine* lines, std::size_t count) {
    if (lines_ == nullptr) return 0;
    const std::size_t taken = lines_(block_.data(), bounds_.data(), &search_, size_, lines, count);
    if (taken != 0) next_ = search_ - 1;
    return taken;
  }

  // The word readWordInWindow() has just handed out, with its offset.
  Word wordOf(std::string_view text) const {
    return {text, blockStart_ + (text.data() - block_.data())};
  }

  // Keeps `word`, which this reader has just handed out, readable through
  // kept() while more words are read: it is copied aside only if the block
  // it lies in is about to be refilled. Replaces the word kept before.
  void keep(const Word& word) { kept_ = word; }
  void keep(std::string_view text) { kept_ = wordOf(text); }
  const Word& kept() const { return kept_; }

  // The offset of the next byte to read: just past the last word read.
  std::int64_t offset() const { return blockStart_ + static_cast<std::int64_t>(next_); }

  // Why the last readWord() failed, as "cannot read: Input/output error".
  const std::string& error() const { return error_; }

 private:
  static unsigned lowestBit(std::uint64_t bits) {  // REQUIRES: bits != 0
    return static_cast<unsigned>(__builtin_ctzll(bits));
  }

  // How many bounds one window holds at least: the 64 bits of the map from
  // byte `at` / 8 on, less the up to 7 before `at`.
  static constexpr std::size_t kWindowReach = 64 - 7;
  // The bounds from byte `at` on, bit 0 for that byte: the 8 bytes of the
  // map from bit `at` / 8 * 8 on, so kWindowReach bounds at least, then clear
  // bits.
  std::uint64_t windowAt(std::size_t at) const {
    std::uint64_t window = 0;
    std::memcpy(&window, reinterpret_cast<const unsigned char*>(bounds_.data()) + at / 8,
                sizeof window);
    return littleEndian(window) >> (at % 8);
  }
  // The bits of the map as they lie in memory, least significant first.
  static std::uint64_t littleEndian(std::uint64_t bytes) {
    if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) return bytes;
    return __builtin_bswap64(bytes);
  }
  // The first bound at `at` or after; chunks_ * 64 if none is left.
  std::size_t boundFrom(std::size_t at) const;
  bool readWordBeyondWindow(Word* word);
  bool fill();       // the next block; an empty one at the end
  void keepAside();  // copies the kept word out of the block or the spill

  ByteSource& source_;
  WhitespaceMapper map_;
  LineScorer lines_;
  std::size_t blockSize_;
  std::vector<char> block_;  // the bytes read, then whitespace
  // The bounds of the words in block_, 64 bytes to a chunk: bit i % 64 of
  // bounds_[i / 64] is set where byte i starts or ends a word (it is not
  // whitespace and the byte before is, or the other way round); then zeros,
  // for a window read past the last chunk.
  std::vector<std::uint64_t> bounds_;
  std::size_t chunks_ = 0;       // of bytes read, and the whitespace after them
  std::size_t search_ = 0;       // where the next word's start bound is looked for
  std::size_t next_ = 0;         // the index in block_ just past the last word
  std::size_t size_ = 0;         // the bytes read into block_
  std::int64_t blockStart_ = 0;  // the offset of block_[0]
  bool atStart_ = true;          // nothing read yet: a byte order mark may come
  std::vector<char> spill_;      // a word that runs across blocks, then padding
  std::size_t spillSize_ = 0;
  Word kept_;
  std::vector<char> keptCopy_;  // the kept word, once its block is gone, then padding
  std::string error_;           // why reading failed
};

// What keepContestantName and readScore do when the usual path cannot, out
// of the way: a word across chunks or blocks, a read error, no word, a word
// too long, a score the short parser leaves to the general one. `text` is
// the word readWordInWindow() or readWordsInWindow() handed out, or empty if
// none was.
[[nodiscard]] bool keepContestantNameAfterAll(ContestReader& inFile, ContestError* mistake);
[[nodiscard]] bool readScoreAfterAll(ContestReader& inFile, std::string_view text, double& score,
                                     ContestError* mistake);

// Reads the number of contestants, the first word, into `numContestants`. The
// word must be a whole decimal number, optionally signed; a negative count is
// a mistake. Returns false with `*mistake` set otherwise.
[[nodiscard]] bool readContestantCount(ContestReader& inFile, std::int32_t& numContestants,
                                       ContestError* mistake);

// Returns the next word, a contestant's name; when there is none (the end of
// the input, a read error, a word too long) returns "" with `*mistake` set
// (a name is never empty otherwise).
std::string readContestantName(ContestReader& inFile, ContestError* mistake);

// As readContestantName, but the name stays in the reader, as inFile.kept(),
// until the next call; no string is made. Returns false with `*mistake` set
// when there is no name.
[[nodiscard]] inline bool keepContestantName(ContestReader& inFile, ContestError* mistake) {
  std::string_view text;  // a word within the window is never empty nor too long
  if (inFile.readWordInWindow(&text)) {
    inFile.keep(text);
    return true;
  }
  return keepContestantNameAfterAll(inFile, mistake);
}

// Takes `text`, the word readWordInWindow() or readWordsInWindow() handed out
// (or empty if none was, and then reads the next word), as readScore does.
[[nodiscard]] inline bool takeScore(ContestReader& inFile, std::string_view text, double& score,
                                    ContestError* mistake) {
  double value = 0.0;
  if (__builtin_expect(text.size() - 1 < 7 && parseShortUnsigned(text.data(), text.size(), value),
                       1)) {
    score = validScore(value);
    return true;
  }
  return readScoreAfterAll(inFile, text, score, mistake);
}

// Reads the next word as a score into `score`. A number outside 0 to 10
// becomes 0, as does one too large or too small for a double. Returns false
// with `*mistake` set when there is no number, and `score` is then unchanged.
[[nodiscard]] inline bool readScore(ContestReader& inFile, double& score, ContestError* mistake) {
  std::string_view text;
  static_cast<void>(inFile.readWordInWindow(&text));  // if not, text stays empty
  return takeScore(inFile, text, score, mistake);
}

#endif  // CONTEST_SCORER_CONTEST_READER_H_
