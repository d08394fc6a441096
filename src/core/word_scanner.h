// The first stage the contest file's bytes pass: read in blocks, each
// block's whitespace mapped (whitespace_map.h) and turned into the bounds of
// its words, and the words handed out bound by bound with their offsets and
// lines; a byte order mark at the very start skipped (offsets still count
// it). The file is read once, front to back; what passes is shown to the
// observers as it does.
#ifndef CONTEST_SCORER_WORD_SCANNER_H_
#define CONTEST_SCORER_WORD_SCANNER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"
#include "contest_format.h"
#include "line_lookup.h"
#include "whitespace_map.h"
#include "word_bounds.h"

// A word of the contest file and where it starts.
struct Word {
  std::string_view text;    // empty at the end of the input
  std::int64_t offset = 0;  // of its first byte; at the end of input, just past the last word
};

class WordScanner;

// Shown each block as it is read, before any of its words is handed out.
class BlockObserver {
 public:
  virtual ~BlockObserver() = default;
  virtual void blockRead(const WordScanner& scanner) = 0;
};

class WordScanner final : public LineLookup {
 public:
  // Reads `source` in blocks of `blockSize` bytes, whose whitespace `map`
  // finds. REQUIRES: `source` outlives the scanner and is read through it
  // alone; blockSize > 0.
  WordScanner(ByteSource& source, std::size_t blockSize, WhitespaceMapper map);
  WordScanner(const WordScanner&) = delete;
  WordScanner& operator=(const WordScanner&) = delete;

  // Shows `observer` every block read from now on. REQUIRES: it outlives
  // the scanner; two at most.
  void observe(BlockObserver* observer) { observers_[observers_[0] == nullptr ? 0 : 1] = observer; }

  // Reads the next word: skips whitespace, then takes the bytes up to the
  // next whitespace. A word longer than kLongestWord may come cut, though
  // never to kLongestWord bytes or fewer. Returns false on a read error,
  // which error() then tells. The view is valid until the next call;
  // kReadPastWord bytes after it can be read.
  [[nodiscard]] bool readWord(Word* word) {
    std::string_view text;
    if (readWordInWindow(&text)) {
      *word = wordOf(text);
      return true;
    }
    return readWordBeyondWindow(word);
  }

  // The next word if it lies whole in the next kWindowReach bytes of the
  // block, as nearly all do: sets `*text` and returns true. Returns false,
  // having read nothing, otherwise.
  bool readWordInWindow(std::string_view* text) {
    const std::size_t at = search_;
    const std::uint64_t window = boundsAt(bounds_.data(), at);
    const std::uint64_t afterStart = window & (window - 1);
    if (__builtin_expect(afterStart == 0, 0)) return false;
    const std::size_t start = at + lowestBit(window);
    const std::size_t end = at + lowestBit(afterStart);
    if (__builtin_expect(end >= size_, 0)) return false;  // it may go on in the next block
    search_ = end + 1;
    next_ = end;
    *text = std::string_view(text_ + start, end - start);
    return true;
  }
  // The word readWordInWindow() has just handed out, with its offset.
  Word wordOf(std::string_view text) const { return {text, blockStart_ + (text.data() - text_)}; }
  // What readWord() does past the window: across blocks, into the spill.
  bool readWordBeyondWindow(Word* word);

  // Has the next word read be `word` again, the last word read: where it
  // lies whole in the block, by finding it there again; else no word is
  // found in the window while it waits.
  void pushBack(const Word& word);

  // Skips the rest of the line of the last word read: the next word read is
  // the first of a later line.
  void skipToLineEnd();

  // Reads the next block; an empty one at the end of the input, or past the
  // limit. False on a read error.
  bool fill();
  // From the block after the one that reaches `offset` + `reach`, nothing
  // more is read: the input is taken to end there.
  void readNoFurtherThan(std::int64_t offset, std::int64_t reach) {
    if (limit_.from < 0) limit_.from = offset, limit_.reach = reach;
  }
  // The first line left unread under that limit, or 0.
  long firstUnreadLine() const { return limit_.firstUnreadLine; }

  // The block: its bytes (then whitespace), the bounds of its words (bit i %
  // 64 of bounds()[i / 64] set where byte i starts or ends a word), where
  // the next word's start is looked for and where the last word ended.
  const char* text() const { return text_; }
  const std::uint64_t* bounds() const { return bounds_.data(); }
  std::size_t size() const { return size_; }
  std::size_t search() const { return search_; }
  std::size_t next() const { return next_; }
  void moveTo(std::size_t search, std::size_t next) { search_ = search, next_ = next; }
  // The first bound at `at` or after; chunks * 64 if none is left.
  std::size_t boundFrom(std::size_t at) const;
  std::int64_t blockStart() const { return blockStart_; }
  bool atEnd() const { return atEnd_; }
  bool beyondAscii() const { return beyondAscii_; }
  // True if the block holds a control byte other than whitespace, or DEL.
  bool controls() const { return controls_; }
  // True if the block holds a byte that may decorate a name (isNameMarkByte).
  bool marks() const { return marks_; }

  // The bytes before the block that were read before it are kept, the
  // last kHeld of them: heldStart() on.
  static constexpr std::size_t kHeld = 2 * kLongestWord;
  std::int64_t heldStart() const { return blockStart_ - static_cast<std::int64_t>(held_); }
  // The byte at `offset`. REQUIRES: held, or in the block.
  char byteAt(std::int64_t offset) const { return text_[offset - blockStart_]; }
  // The offset of `p`, a pointer into the block or the bytes held.
  std::int64_t offsetOf(const char* p) const { return blockStart_ + (p - text_); }

  // The line of `offset`, from 1 (a line ends at a line feed, or at a
  // carriage return not followed by one); 0 if it is no longer held.
  long lineOf(std::int64_t offset) const override;
  // True if the word at `offset` is the first of its line, as far as the
  // bytes held tell (whitespace beyond them is taken for none).
  bool startsLine(std::int64_t offset) const {
    // Most often the byte before tells: a line end, or a word's last byte.
    if (offset > heldStart()) {
      const char before = byteAt(offset - 1);
      if (isLineEnd(before)) return true;
      if (!isWhitespace(before)) return false;
    }
    return startsLineAfterSpace(offset);
  }

  // The line that holds `offset`, without its end, where the bytes held and
  // the block hold it whole; else "". A byte order mark at the very start
  // is left out. Valid until the next block is read.
  std::string_view lineAt(std::int64_t offset) const override;
  // Why reading failed, as "cannot read: Input/output error".
  const std::string& error() const { return error_; }

 private:
  // startsLine() past the byte before, whitespace of no line end.
  bool startsLineAfterSpace(std::int64_t offset) const;
  static unsigned lowestBit(std::uint64_t bits) {  // REQUIRES: bits != 0
    return static_cast<unsigned>(__builtin_ctzll(bits));
  }

  ByteSource& source_;
  WhitespaceMapper map_;
  std::size_t blockSize_;
  std::vector<char> buffer_;           // kHeld bytes, then the block
  std::size_t held_ = 0;               // the bytes before text_ that were read before the block
  char* text_;                         // the block: the bytes read, then whitespace
  std::vector<std::uint64_t> bounds_;  // then zeros, for a look past the last chunk
  std::size_t chunks_ = 0;             // of bytes read, and the whitespace after them
  std::size_t search_ = 0;             // where the next word's start bound is looked for
  std::size_t next_ = 0;               // the index in the block just past the last word
  std::size_t size_ = 0;               // the bytes read into the block
  std::int64_t blockStart_ = 0;        // the offset of text_[0]
  bool atStart_ = true;                // nothing read yet: a byte order mark may come
  bool atEnd_ = false;                 // the block is empty: the input has ended
  bool beyondAscii_ = false;           // the block has a byte beyond ASCII
  bool controls_ = false;              // the block has a control byte (isControlByte)
  bool marks_ = false;                 // the block has a byte that may decorate a name
  // The lines that end before the block, and in it (a carriage return at
  // its end taken for a line end).
  struct LineEnds {
    long beforeBlock = 0;
    std::size_t inBlock = 0;
  } lineEnds_;
  // A word that runs across blocks, or was pushed back, then padding; and
  // whether one was pushed back: the window finds no word while it waits,
  // and the next word read beyond it is that one.
  struct Spill {
    std::vector<char> bytes;
    bool waiting = false;
    Word word;
    std::size_t search = 0;
  } spill_;
  // readNoFurtherThan(): from where, how far, and the first line left unread.
  struct Limit {
    std::int64_t from = -1, reach = 0;
    long firstUnreadLine = 0;
  } limit_;
  std::string error_;
  BlockObserver* observers_[2] = {};
};

#endif  // CONTEST_SCORER_WORD_SCANNER_H_
