// The reader's accelerator for a contestant's usual line, a name and five
// short scores such as 7, 8.5, 9.25 or 10.00: the line's words found in one
// or two looks at the word bounds and its five scores taken at once, side by
// side in one SIMD register where the processor has one wide enough, else
// one after another. The reader hands the lines out through
// readContestantName and readScore; any other line it reads word by word,
// which gives the same words and scores.
#ifndef CONTEST_SCORER_LINE_SCORER_H_
#define CONTEST_SCORER_LINE_SCORER_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "contest_format.h"
#include "final_score.h"
#include "word_bounds.h"

// A contestant's line: a name and its scores, each word two bounds.
inline constexpr std::size_t kWordsInLine = 1 + kScoresPerContestant;
inline constexpr std::size_t kBoundsInLine = 2 * kWordsInLine;

// How far a line's words may reach, in bytes, to be taken: the bits of a
// look from a reach on are guard bits, one for each bound looked for, so
// that each is found, if only as a guard bit. All six from where the line's
// search starts in one look (kLineReach), or else the name from there
// (kNameReach) and the five scores from the name's end (kScoresReach). A
// name whose end lies past its look, started before kNameReach -
// kLongNameSkip, has its end looked for again from kLongNameSkip bytes into
// it (none of them can end it): so a name of up to kBatchName bytes is
// found.
inline constexpr std::size_t kLineReach = 64 - kBoundsInLine;  // 52 for five scores
inline constexpr std::size_t kNameReach = kWindowReach;
inline constexpr std::size_t kLongNameSkip = kBatchName - (kNameReach - 1);  // 8
static_assert(kLongNameSkip < kNameReach, "a long name's second look starts inside the first");
inline constexpr std::size_t kScoresReach = 64 - (kBoundsInLine - 2);  // 54 for five
static_assert(64 - kLineReach >= kBoundsInLine, "a guard bit for each of a line's bounds");
static_assert(64 - kNameReach >= 2, "a guard bit for each of a name's bounds");
static_assert(64 - kScoresReach >= kBoundsInLine - 2, "a guard bit for each of the scores' bounds");
static_assert(kLineReach <= kWindowReach && kScoresReach <= kWindowReach, "reaches within a look");

// A contestant's line as a line scorer takes it. Its name lies in the text,
// which must stay while the name is used; kReadPastWord bytes from its start
// can be read.
struct BatchLine {
  std::string_view name() const { return {nameText, nameSize}; }
  Scores scores;       // as readScore takes them
  std::size_t nameAt;  // the index in the text of the name's first byte
  std::size_t nameSize;
  const char* nameText;  // the text at nameAt
};

// Takes the usual lines of a block, one after another from text[*at] on, as many as come, up
// to `count`, into lines[0] on; returns how many, and moves *at past the last. A line is usual
// when its words lie within reach (kLineReach, or kNameReach and kScoresReach), end before
// text[size], its name is kBatchName bytes at most, and each of its scores is usual: one to
// four bytes of digits with at most one point and some digit, perhaps after a minus sign if it
// is not zero, or five bytes, a digit and then four of digits with at most one point (10.00,
// 9.125). Its scores are taken as readScore takes them. `bounds` are the block's word bounds,
// as ContestReader keeps them: bit i % 64 of bounds[i / 64] set where text[i] starts or ends a
// word.
//
// REQUIRES: *at is where the next word's start is searched, at or before `size`; kBatchName bytes
// from each word's start can be read (kReadPastWord allows that), and the 8 bytes of `bounds` from
// byte i / 8 on for any i up to `size` + kNameReach.
// A score outside 0 to 10 is taken as 0, as readScore takes it, and counted in `*outside`,
// so that it can be told.
using LineScorer = std::size_t (*)(const char* text, const std::uint64_t* bounds, std::size_t* at,
                                   std::size_t size, BatchLine* lines, std::size_t count,
                                   std::size_t* outside);

struct NamedLineScorer {
  const char* name;  // "plain", "avx2", "simd128"
  LineScorer score;
};

// A score at a time; runs on any processor.
extern const NamedLineScorer kPlainLineScorer;

// When a reader has its line scorer take the lines ahead: at every name
// while it takes many, and less and less often while it takes few, so that
// a file of lines it seldom takes costs little more than reading word by
// word.
class LineScorerBackoff {
 public:
  // Never, without a line scorer.
  explicit LineScorerBackoff(bool scorer) : namesUntilTry_(scorer ? 1 : ~std::uint64_t{0}) {}
  // Counts a name that comes with no line taken; true if the scorer is due.
  bool shouldTry() { return --namesUntilTry_ == 0; }
  // After a turn that took `taken` lines of the `asked`.
  void record(std::size_t taken, std::size_t asked);
  // Due at the next name, as after lines taken and given up.
  void tryNext() { namesUntilTry_ = 1; }

 private:
  std::uint64_t namesUntilTry_;
  std::uint64_t rest_ = 1;  // the names of the last rest
};

// The line scorers this build can run on this processor, the fastest first;
// the plain one is always there, last. A build without SIMD has it alone.
std::vector<NamedLineScorer> lineScorers();

// The first of lineScorers(), chosen once.
LineScorer fastestLineScorer();

#endif  // CONTEST_SCORER_LINE_SCORER_H_
