// Reading the contest file: the number of contestants, then for each a
// one-word name and kScoresPerContestant scores, all separated by any
// whitespace; and each mistake recorded where it is found, with what its
// report shows.
#ifndef CONTEST_SCORER_CONTEST_READER_H_
#define CONTEST_SCORER_CONTEST_READER_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"
#include "contest_format.h"
#include "contest_mistake.h"
#include "line_scorer.h"
#include "whitespace_map.h"
#include "word_bounds.h"

// A word of the contest file and where it starts.
struct Word {
  std::string_view text;    // empty at the end of the input
  std::int64_t offset = 0;  // of its first byte; at the end of input, just past the last word
};

// Where the reading goes on after a contestant with a mistake.
enum class AfterMistake {
  kNextContestant,  // at the next contestant
  kNameWasAScore,   // at the next contestant, and the one read was none
  kReadNoFurther,   // nowhere: the file ended or cannot be read on
};

// Hands out the words of a source one at a time, with their offsets. Reads in
// blocks, maps each block's whitespace (whitespace_map.h), turns the map into
// the bounds of the words and hands out the words bound by bound; a byte
// order mark at the very start is skipped (offsets still count it).
//
// readContestantName and readScore below read through it as readWord does,
// faster: where the line scorer (line_scorer.h) takes the lines ahead, they
// hand out its names and scores; otherwise each word is looked for in one
// look at the bounds and a score parsed in one load. Whatever the order of
// the calls, each returns what reading word by word returns.
//
// A word that cannot be read as what it stands for is recorded as a mistake
// (mistakes()), with its line, counted as the bounds are found, and the
// bytes around it, kept from the blocks as they pass: the file is read once,
// whatever it is.
class ContestReader {
 public:
  // Reads `source` in blocks of `blockSize` bytes; `map` finds their
  // whitespace and `lines` takes the usual contestant's lines, if not null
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
    if (__builtin_expect(inBatch(), 0)) abandonBatch();
    std::string_view text;
    if (readWordInWindow(&text)) {
      *word = wordOf(text);
      return true;
    }
    return readWordBeyondWindow(word);
  }

  // The offset of the next byte to read: just past the last word read.
  std::int64_t offset() const;

  // Where the name readContestantName() handed out last starts in the file.
  // REQUIRES: it handed one out.
  std::int64_t nameOffset() const {
    return nameLine_ != nullptr ? blockStart_ + static_cast<std::int64_t>(nameLine_->nameAt)
                                : nameOffset_;
  }

  // Why the last readWord() failed, as "cannot read: Input/output error".
  const std::string& error() const { return error_; }

  // What readContestantCount, readContestantName and readScore below do.
  [[nodiscard]] bool readCount(std::int32_t& numContestants);
  std::string_view readName();
  [[nodiscard]] bool readScore(double& score);

  // After a contestant with a recorded mistake: reads on to where the next
  // contestant starts (the rules are in the .cc), so that later mistakes are
  // found too; kReadNoFurther where reading cannot go on.
  [[nodiscard]] AfterMistake resumeAfterMistake();

  // Reads on as far as the mistakes' records need (kMistakeContext bytes
  // past the last), then no more: nothing may be read after it.
  void close();

  // The mistakes found so far, in file order.
  const ContestMistakes& mistakes() const { return mistakes_; }

  // After the count's last contestant: reads what follows, as far as 64 MiB,
  // to tell what was not scored (leftover(); mistakes there are none of the
  // run's). REQUIRES: no mistake was found.
  void readLeftover();
  const ContestLeftover& leftover() const { return leftover_; }
  // The names handed out that hold a character that shows as nothing.
  const ContestInvisible& invisible() const { return invisible_; }
  // The count read, or 0.
  std::int32_t numContestants() const { return numContestants_; }

 private:
  // What a word is read as, for the record of a mistake in it.
  enum class Part { kCount, kName, kScore };

  static unsigned lowestBit(std::uint64_t bits) {  // REQUIRES: bits != 0
    return static_cast<unsigned>(__builtin_ctzll(bits));
  }

  // The next word if it lies whole in the next kWindowReach bytes of the
  // block, as nearly all do: sets `*text` and returns true; its start and
  // its end are the next two bounds. Returns false, having read nothing,
  // otherwise. REQUIRES: !inBatch().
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
    *text = std::string_view(text_ + start, end - start);
    return true;
  }
  // The word readWordInWindow() has just handed out, with its offset.
  Word wordOf(std::string_view text) const { return {text, blockStart_ + (text.data() - text_)}; }

  std::uint64_t windowAt(std::size_t at) const { return boundsAt(bounds_.data(), at); }
  // The first bound at `at` or after; chunks_ * 64 if none is left.
  std::size_t boundFrom(std::size_t at) const;
  bool readWordBeyondWindow(Word* word);
  bool fill();  // the next block; an empty one at the end
  // Copies `text`, the word readWordInWindow() has just handed out, aside as
  // the name; returns the copy. REQUIRES: text.size() <= kShortName.
  std::string_view keepShortName(std::string_view text) {
    std::memcpy(nameCopy_.data(), text.data(), kShortName);
    nameSize_ = text.size();
    nameOffset_ = blockStart_ + (text.data() - text_);
    nameLine_ = nullptr;
    return {nameCopy_.data(), text.size()};
  }

  // Whether lines taken ahead, or a part of one, are still to be handed out.
  bool inBatch() const { return nextScore_ != scoresEnd_ || nextLine_ != linesEnd_; }
  // Has the line scorer take the lines that come next, unless it has failed
  // on the lines before so often that it rests.
  void scoreBatch();
  // Goes back to just past the last word handed out, dropping what is left
  // of the lines taken ahead. REQUIRES: inBatch().
  void abandonBatch();
  // Where abandonBatch() goes back to: search_ and next_ there.
  void resumePoint(std::size_t* search, std::size_t* next) const;
  // What readContestantName and readScore do when the fast paths cannot,
  // out of the way; `text` is the word readWordInWindow() handed out, or
  // empty if none was. The score comes back as a value, not through a
  // reference, so that the caller's scores can stay in registers.
  std::string_view readNameSlowPath(std::string_view text);
  // Their word: `text`, or else the next word, into `*word`; false with the
  // mistake recorded if it cannot be read or there is none.
  bool slowPathWord(std::string_view text, Part part, Word* word);
  std::optional<double> readScoreSlowPath(std::string_view text);
  // The next word, false with the mistake recorded if it cannot be taken (a
  // read error, a word too long).
  bool readCheckedWord(Part part, Word* word);

  // Records a mistake of `kind` in `word`, read as `part`, with where it is
  // and the bytes around it; a mistake that leaves nothing to read on stops
  // the reading.
  void record(ContestMistake::Kind kind, const Word& word, Part part);
  // Adds to the records whose bytes stop at the block before what they
  // still need of this one.
  void extendRecords();
  // The byte at `offset`. REQUIRES: held (held_ bytes before the block, or in it).
  char byteAt(std::int64_t offset) const { return text_[offset - blockStart_]; }
  std::int64_t heldStart() const { return blockStart_ - static_cast<std::int64_t>(held_); }
  // The line of `offset`, from 1; 0 if it is no longer held.
  long lineOf(std::int64_t offset) const;
  // True if the word at `offset` is the first of its line, as far as the
  // bytes held tell (whitespace beyond them is taken for none).
  bool startsLine(std::int64_t offset) const;
  // Skips what is left of the line of the last word read, if a word follows
  // on it (`unlessAName`: a number): the next word read is the first of a
  // later line.
  void skipRestOfLine(bool unlessAName);
  // Has the next word read be `word` again.
  void pushBackWord(const Word& word);
  // Finds where in the block a character that shows as nothing may start
  // (invisibles_), if a byte is beyond ASCII.
  void findInvisibles(bool beyondAscii);
  // The end of `name`, a word of the block, as an index in it.
  std::size_t endInBlock(std::string_view name) const {
    return static_cast<std::size_t>(name.data() + name.size() - text_);
  }
  // Notes `name`, a word of the block, if a character of invisibles_
  // lies in it; passes over those before its end.
  void noteInvisibles(std::string_view name, std::int32_t contestant);
  // Notes the name at `offset` if it holds such a character.
  void noteName(std::string_view name, std::int64_t offset, std::int32_t contestant);
  // The next word, as readLeftover() and readPastCount() take it: false at
  // the end, on a read error or for a word too long (the reading ends).
  bool readLeftWord(Word* word);
  // Counts the lines from `word`, the first of its line, on that each hold a
  // contestant, into `*lines`, as far as 64 MiB.
  void readContestantLines(Word word, ContestantLines* lines);
  // After a first word that is no count, recorded as `*mistake`: reads what
  // the lines after its line hold, for its hint (a count after column
  // titles, contestants).
  void readPastCount(ContestMistake* mistake);

  ByteSource& source_;
  WhitespaceMapper map_;
  LineScorer lines_;
  std::size_t blockSize_;
  // The bytes read before the block, the last kHeld of them at most, for the
  // records of mistakes: enough for the longest word and the context around it.
  static constexpr std::size_t kHeld = 2 * kLongestWord;
  std::vector<char> buffer_;  // kHeld bytes, then the block
  std::size_t held_ = 0;      // the bytes before text_ that were read before the block
  char* text_;                // the block: the bytes read, then whitespace
  // The bounds of the words in the block (word_bounds.h), 64 bytes to a chunk:
  // bit i % 64 of bounds_[i / 64] is set where byte i starts or ends a word
  // (it is not whitespace and the byte before is, or the other way round);
  // then zeros, for a look past the last chunk.
  std::vector<std::uint64_t> bounds_;
  std::size_t chunks_ = 0;       // of bytes read, and the whitespace after them
  std::size_t search_ = 0;       // where the next word's start bound is looked for
  std::size_t next_ = 0;         // the index in the block just past the last word
  std::size_t size_ = 0;         // the bytes read into the block
  std::int64_t blockStart_ = 0;  // the offset of text_[0]
  bool atStart_ = true;          // nothing read yet: a byte order mark may come
  bool atEnd_ = false;           // the block is empty: the file has ended
  // The lines that end before the block, and in it (as the map counts them:
  // a carriage return at its end taken for a line end).
  long linesBeforeBlock_ = 0;
  std::size_t blockLineEnds_ = 0;
  std::vector<char> spill_;  // a word that runs across blocks, then padding
  std::size_t spillSize_ = 0;

  // The name handed out last, unless it came with a taken line, so that it
  // stays while more words are read; and where it starts in the file, or
  // the taken line it came with, whose block is still the one read.
  std::array<char, std::max(kLongestWord, kShortName)> nameCopy_;
  std::size_t nameSize_ = 0;
  std::int64_t nameOffset_ = 0;
  const BatchLine* nameLine_ = nullptr;

  // The lines the line scorer took ahead: batch_[0] up to linesEnd_, of
  // which those from nextLine_ on are still to come, and the scores of the
  // line handed out last from nextScore_ to scoresEnd_. While any are left,
  // search_ and next_ lie past the last of them. They are taken again only
  // when a name is read, so that a taken name stays until the next.
  static constexpr std::size_t kLinesAtOnce = 64;
  BatchLine batch_[kLinesAtOnce] = {};
  const BatchLine* nextLine_ = batch_;
  const BatchLine* linesEnd_ = batch_;
  const double* nextScore_ = nullptr;
  const double* scoresEnd_ = nullptr;
  LineScorerBackoff backoff_;
  std::string error_;  // why reading failed

  // Where the reading stands among the contestants, for the records.
  std::int32_t numContestants_ = 0;
  // The names handed out: those read word by word, and the lines the line
  // scorer took (some of which may be still to come).
  std::int32_t names_ = 0;
  std::int64_t batchedNames_ = 0;
  std::int32_t namesRead() const {
    return static_cast<std::int32_t>(names_ + batchedNames_ - (linesEnd_ - nextLine_));
  }
  int scoreNumber_ = 0;    // the scores read since the last name, unless it came with a taken line
  std::string countWord_;  // the first word and its line
  long countLine_ = 0;
  ContestMistakes mistakes_;
  ContestLeftover leftover_;
  // Where in the block characters that show as nothing may start, the next
  // of them (nextInvisible_) at invisibleAt_, else at SIZE_MAX.
  std::vector<std::size_t> invisibles_;
  std::size_t nextInvisible_ = 0;
  std::size_t invisibleAt_ = SIZE_MAX;
  ContestInvisible invisible_;
  std::int64_t lastNotedName_ = -1;  // where the last name noted starts
  unsigned beyondAscii_ = 0;   // bit 0: this block has a byte beyond ASCII; bit 1: the one before
  std::size_t extending_ = 0;  // the first record whose bytes may still grow
  // After a mistake, how far the file is read for more.
  static constexpr std::int64_t kReadPastFirstMistake = std::int64_t{64} << 20;
  std::int64_t firstMistakeAt_ = -1;
  bool stopped_ = false;  // a mistake after which nothing can be read
  // The last score that was no number: its word, and which score.
  std::string failedText_;
  Word failedWord_;
  int failedScore_ = 0;
  std::int32_t failedContestant_ = 0;  // namesRead() then
  // A word to be read again as the next name: the window finds no word
  // while it is held, and the next word read beyond it is this one.
  bool pushedBack_ = false;
  Word pushedBackWord_;
  std::size_t pushedBackSearch_ = 0;
};

// Reads the number of contestants, the first word, into `numContestants`. The
// word must be a whole decimal number, optionally signed; a negative count is
// a mistake. Returns false with the mistake recorded otherwise.
[[nodiscard]] inline bool readContestantCount(ContestReader& inFile, std::int32_t& numContestants) {
  return inFile.readCount(numContestants);
}

// Returns the next word, a contestant's name, which stays valid, as does
// inFile.nameOffset(), where it starts, until the next call; when there is
// none (the end of the input, a read error, a word too long) returns "" with
// the mistake recorded (a name is never empty otherwise).
inline std::string_view readContestantName(ContestReader& inFile) { return inFile.readName(); }

// Reads the next word as a score into `score`. A number outside 0 to 10
// becomes 0, as does one too large or too small for a double. Returns false
// with the mistake recorded when there is no number, and `score` is then
// unchanged.
[[nodiscard]] inline bool readScore(ContestReader& inFile, double& score) {
  return inFile.readScore(score);
}

// The name of a taken line, the next of the line scorer's if there are any
// still to come, else of a word in the window, else any other way.
inline std::string_view ContestReader::readName() {
  if (nextScore_ == scoresEnd_) {  // not in the middle of a taken line
    if (nextLine_ == linesEnd_ && backoff_.shouldTry()) scoreBatch();
    if (nextLine_ != linesEnd_) {
      const BatchLine& line = *nextLine_++;
      nextScore_ = line.scores;
      scoresEnd_ = std::end(line.scores);
      nameLine_ = &line;
      if (line.nameSize == 0) __builtin_unreachable();  // a taken name never is
      return line.name();
    }
    std::string_view text;  // a word within the window is never empty nor too long
    if (readWordInWindow(&text)) {
      if (__builtin_expect(text.size() <= kShortName, 1)) {
        ++names_;
        scoreNumber_ = 0;
        if (__builtin_expect(endInBlock(text) > invisibleAt_, 0)) noteInvisibles(text, namesRead());
        return keepShortName(text);
      }
      return readNameSlowPath(text);
    }
  }
  return readNameSlowPath({});
}

// The next score of a taken line, else of a word in the window, else any
// other way.
inline bool ContestReader::readScore(double& score) {
  if (nextScore_ != scoresEnd_) {
    score = *nextScore_++;
    return true;
  }
  std::string_view text;
  double value = 0.0;
  if (nextLine_ == linesEnd_ && readWordInWindow(&text) && parsePaddedDecimal(text, value)) {
    score = validScore(value);
    ++scoreNumber_;
    return true;
  }
  const std::optional<double> read = readScoreSlowPath(text);
  if (!read) return false;
  score = *read;
  return true;
}

#endif  // CONTEST_SCORER_CONTEST_READER_H_
