// The lines the line scorer (line_scorer.h) takes ahead of the reading, up
// to kLinesAtOnce at a time, handed out name by name and score by score;
// while any are left, the scanner's search and next lie past the last of
// them. The reader takes a batch only when a name is read, so that its name
// stays until the next.
#ifndef CONTEST_SCORER_LINE_BATCH_H_
#define CONTEST_SCORER_LINE_BATCH_H_

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "line_scorer.h"
#include "word_scanner.h"

class LineBatch {
 public:
  static constexpr std::size_t kLinesAtOnce = 256;

  // Takes lines with `scorer`; never, if it is null.
  explicit LineBatch(LineScorer scorer) : scorer_(scorer), backoff_(scorer != nullptr) {}
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;

  // Whether lines, or scores of the line handed out last, are still to be
  // handed out.
  bool holdsAny() const { return nextScore_ != scoresEnd_ || next_ != end_; }
  // Whether scores of the line handed out last are still to be handed out.
  bool inLine() const { return nextScore_ != scoresEnd_; }
  // Whether lines are still to be handed out.
  bool linesLeft() const { return next_ != end_; }
  // Counts a name read with no line left; true if the scorer is due to take more.
  bool due() { return backoff_.shouldTry(); }

  // Has the scorer take the usual lines that come next on `scanner`, and
  // moves the scanner past them; returns how many, with the scores among
  // them outside 0 to 10 counted into `*outside`. REQUIRES: !holdsAny().
  std::size_t take(WordScanner& scanner, std::size_t* outside);
  // The lines of the last take, from the first: lines()[0] on.
  const BatchLine* lines() const { return lines_; }

  // The next line, whose scores nextScore() then hands out. REQUIRES: linesLeft().
  const BatchLine& nextLine() {
    const BatchLine& line = *next_++;
    nextScore_ = line.scores.data();
    scoresEnd_ = line.scores.data() + line.scores.size();
    return line;
  }
  // The next line, its scores handed out with it. REQUIRES: linesLeft(),
  // !inLine() (so that none of the line before is left, as of this one).
  const BatchLine& nextWholeLine() { return *next_++; }
  // The next score of the line handed out last. REQUIRES: inLine().
  double nextScore() { return *nextScore_++; }
  // The scores of that line not handed out yet.
  std::size_t scoresLeft() const { return static_cast<std::size_t>(scoresEnd_ - nextScore_); }
  // The line handed out last. REQUIRES: one was, since the last take.
  const BatchLine& lastLine() const { return next_[-1]; }
  // The lines handed out of every take so far.
  std::int64_t linesHandedOut() const { return taken_ - (end_ - next_); }

  // Moves `scanner` back to just past the last word handed out, and drops
  // what is left. REQUIRES: holdsAny().
  void giveUp(WordScanner& scanner);
  // Where giveUp() moves the scanner's search and next to.
  void resumePoint(const WordScanner& scanner, std::size_t* search, std::size_t* next) const;

 private:
  LineScorer scorer_;
  LineScorerBackoff backoff_;
  BatchLine lines_[kLinesAtOnce] = {};
  const BatchLine* next_ = lines_;  // lines_[0] up to end_, those from next_ on still to come
  const BatchLine* end_ = lines_;
  const double* nextScore_ = nullptr;  // of the line handed out last, up to scoresEnd_
  const double* scoresEnd_ = nullptr;
  std::int64_t taken_ = 0;  // the lines of every take
};

#endif  // CONTEST_SCORER_LINE_BATCH_H_
