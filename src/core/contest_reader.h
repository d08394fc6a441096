// Reading the contest file: the number of contestants, then for each a
// one-word name and kScoresPerContestant scores, all separated by any
// whitespace; each mistake handed to the reporter where it is found
// (mistake_log.h, contest_reporter.h), and the reading resumed after it.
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

#include "byte_stream.h"
#include "contest_format.h"
#include "contest_mistake.h"
#include "contest_reporter.h"
#include "line_batch.h"
#include "line_scorer.h"
#include "mistake_log.h"
#include "name_checks.h"
#include "whitespace_map.h"
#include "word_scanner.h"

// Where the reading goes on after a contestant with a mistake.
enum class AfterMistake {
  kNextContestant,  // at the next contestant
  kNameWasAScore,   // at the next contestant, and the one read was none
  kReadNoFurther,   // nowhere: the file ended or cannot be read on
};

// The contest's words as names and scores, on the word scanner; what it
// finds besides, handed to its reporter. Where the line scorer
// (line_scorer.h) takes the lines ahead in a batch (line_batch.h),
// readContestantName and readScore hand out its names and scores; otherwise
// each word is found in one look at the bounds and a score parsed in one
// load. Whatever the order of the calls, each returns what reading word by
// word returns.
class ContestReader {
 public:
  // Reads `source` in blocks of `blockSize` bytes, and hands what it finds
  // to `reporter`; `map` finds their whitespace and `lines` takes the usual
  // contestant's lines, if not null (the fastest this processor runs,
  // unless a test picks them). REQUIRES: `source` outlives the reader and is
  // read through it alone, `reporter` outlives it; blockSize > 0.
  ContestReader(ByteSource& source, ContestReporter& reporter, std::size_t blockSize = 1 << 16,
                WhitespaceMapper map = fastestWhitespaceMapper(),
                LineScorer lines = fastestLineScorer());
  ContestReader(const ContestReader&) = delete;
  ContestReader& operator=(const ContestReader&) = delete;

  // The next word, as WordScanner::readWord() reads it.
  [[nodiscard]] bool readWord(Word* word) {
    if (__builtin_expect(batch_.holdsAny(), 0)) abandonBatch();
    return scanner_.readWord(word);
  }

  // The offset of the next byte to read: just past the last word read.
  std::int64_t offset() const;

  // Where the name readContestantName() handed out last starts in the file.
  // REQUIRES: it handed one out.
  std::int64_t nameOffset() const {
    return name_.line != nullptr ? scanner_.offsetOf(scanner_.text() + name_.line->nameAt)
                                 : name_.offset;
  }

  // What readContestantCount, readContestantName and readScore below do.
  [[nodiscard]] bool readCount(std::int32_t& numContestants);
  std::string_view readName();
  [[nodiscard]] bool readScore(double& score);
  // The fast path of a name and its scores read together: where the line
  // scorer took the next contestant's line ahead, its name into `*name`
  // (valid as readName()'s) and its scores, valid as long; else nullptr,
  // having read nothing.
  const Scores* readLineAhead(std::string_view* name) {
    if (batch_.inLine() || !batch_.linesLeft()) return nullptr;
    const BatchLine& line = batch_.nextWholeLine();
    name_.line = &line;
    *name = line.name();
    return &line.scores;
  }

  // After a contestant with a recorded mistake: reads on to where the next
  // contestant starts (the rules are in contest_reader_resume.cc), so that later mistakes are
  // found too; kReadNoFurther where reading cannot go on.
  [[nodiscard]] AfterMistake resumeAfterMistake();

  // Reads on as far as the mistakes' records need (kMistakeContext bytes
  // past the last), then no more: nothing may be read after it.
  void close();

  // Whether a mistake was found (and handed to the reporter).
  bool foundMistake() const { return foundMistake_; }

  // After the count's last contestant: reads what follows, as far as
  // kReadPastFirstMistake, and hands it to the reporter, to tell what was
  // not scored (mistakes there are none of the run's). REQUIRES: no mistake
  // was found.
  void readLeftover();
  // Hands `name`, the count's last contestant's, just read, to the reporter
  // if it heads a row of totals or averages.
  void noteLastName(std::string_view name);

 private:
  // What a word is read as, for the record of a mistake in it.
  enum class Part { kCount, kName, kScore };

  // Copies `text`, the word readWordInWindow() has just handed out, aside as
  // the name; returns the copy. REQUIRES: text.size() <= kShortName.
  std::string_view keepShortName(std::string_view text) {
    std::memcpy(name_.copy.data(), text.data(), kShortName);
    name_.size = text.size();
    name_.offset = scanner_.offsetOf(text.data());
    name_.line = nullptr;
    return {name_.copy.data(), text.size()};
  }
  std::string_view nameHandedOut() const {
    return name_.line != nullptr ? name_.line->name()
                                 : std::string_view(name_.copy.data(), name_.size);
  }

  // Has the line scorer take the lines that come next in a batch, and hands
  // on what they hold that a warning is about.
  void scoreBatch();
  // Goes back to just past the last word handed out, dropping what is left
  // of the batch, the name handed out kept. REQUIRES: batch_.holdsAny().
  void abandonBatch();
  // What readContestantName and readScore do where the fast paths cannot,
  // out of the way; `text` is the word readWordInWindow() handed out (for a
  // score, one that is no number), or empty if none was. The score comes back as a value, so that
  // the caller's scores can stay in registers.
  std::string_view readNameSlowPath(std::string_view text);
  std::optional<double> readScoreSlowPath(std::string_view text);
  // Their word: `text`, or else the next word, into `*word`; false with the
  // mistake recorded if it cannot be read or there is none.
  bool slowPathWord(std::string_view text, Part part, Word* word);
  // The next word, false with the mistake recorded if it cannot be taken (a
  // read error, a word too long).
  bool readCheckedWord(Part part, Word* word);
  // Hands on `text`, at `offset`, a score outside 0 to 10 just read, with
  // its count.
  void noteOutOfRange(std::string_view text, std::int64_t offset);
  // Records a mistake of `kind` in `word`, read as `part`; one that leaves
  // nothing to read on stops the reading.
  ContestMistake* record(ContestMistake::Kind kind, const Word& word, Part part);
  bool stopped() const { return stopped_ || scanner_.firstUnreadLine() != 0; }
  // Skips what is left of the line of the last word read, if a word follows
  // on it (`unlessAName`: a number): the next word read is the first of a
  // later line.
  void skipRestOfLine(bool unlessAName);
  // The contestants whose names were handed out, word by word and in
  // batches.
  std::int32_t namesRead() const {
    return static_cast<std::int32_t>(names_ + batch_.linesHandedOut());
  }

  WordScanner scanner_;
  ContestReporter& reporter_;
  MistakeLog log_;
  InvisibleNames invisible_;
  LineBatch batch_;
  // The name handed out last, unless it came with a batch's line, so that
  // it stays while more words are read; where it starts in the file; or the
  // line it came with, whose block is still the one read.
  struct HandedName {
    std::array<char, std::max(kLongestWord, kShortName)> copy;
    std::size_t size = 0;
    std::int64_t offset = 0;
    const BatchLine* line = nullptr;
  } name_;
  std::int32_t names_ = 0;  // handed out word by word
  int scoreNumber_ = 0;     // since the last name, unless it came with a batch's line
  std::string countWord_;   // the first word and its line
  long countLine_ = 0;
  std::int32_t numContestants_ = 0;
  bool stopped_ = false;       // a mistake after which nothing can be read
  bool foundMistake_ = false;  // any mistake
  // The last score that was no number: its word, which score, and
  // namesRead() then.
  struct FailedScore {
    std::array<char, kLongestWord> text{};  // (a std::string copy costs more, at every line)
    Word word;
    int number = 0;
    std::int32_t contestant = 0;
  } failed_;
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

// The name of a batch's line, the next if there are any still to come, else
// of a word in the window, else any other way.
inline std::string_view ContestReader::readName() {
  if (!batch_.inLine()) {  // not in the middle of a batch's line
    if (!batch_.linesLeft() && batch_.due()) scoreBatch();
    if (batch_.linesLeft()) {
      const BatchLine& line = batch_.nextLine();
      name_.line = &line;
      if (line.nameSize == 0) __builtin_unreachable();  // a batch's name never is
      return line.name();
    }
    std::string_view text;  // a word within the window is never empty nor too long
    if (scanner_.readWordInWindow(&text)) {
      if (__builtin_expect(text.size() <= kShortName, 1)) {
        ++names_;
        scoreNumber_ = 0;
        if (__builtin_expect(static_cast<std::size_t>(text.data() + text.size() - scanner_.text()) >
                                 invisible_.nextAt(),
                             0)) {
          invisible_.noteInBlock(text, namesRead());
        }
        // A list's number before the name (no byte of the block tells).
        if (__builtin_expect(isDigit(text[0]), 0)) {
          invisible_.noteListed(text, scanner_.offsetOf(text.data()), namesRead());
        }
        return keepShortName(text);
      }
      return readNameSlowPath(text);
    }
  }
  return readNameSlowPath({});
}

// The next score of a batch's line, else of a word in the window, else any
// other way.
inline bool ContestReader::readScore(double& score) {
  if (batch_.inLine()) {
    score = batch_.nextScore();
    return true;
  }
  std::string_view text;
  double value = 0.0;
  if (!batch_.linesLeft() && scanner_.readWordInWindow(&text) && parsePaddedDecimal(text, value)) {
    if (__builtin_expect(value < 0.0 || value > 10.0, 0)) {
      noteOutOfRange(text, scanner_.offsetOf(text.data()));
    }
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
