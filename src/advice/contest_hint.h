// The hints for the mistakes in the contest file that the rules for them
// share (rules.h): where the report points, what the record holds around the
// mistake, and the hints that several kinds of mistake give.
#ifndef CONTEST_SCORER_CONTEST_HINT_H_
#define CONTEST_SCORER_CONTEST_HINT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contest_mistake.h"
#include "mistake_point.h"
#include "proposed_edit.h"

// The longest line that a hint proposes to write in another form.
inline constexpr std::size_t kLongestProposedLine = kMistakeContext;

// What the record holds around a mistake, as the hints need it.
struct MistakeContext {
  bool readAll = false;                 // false if the line is not known
  bool atName = false;                  // the report points at the name (pointsAtName)
  long line = 1;                        // of the word the report points at
  std::vector<std::string> wordsAfter;  // up to a line's scores after the offending one
  // That line whole, without its end (nor a byte order mark at the start
  // of the file), unless it is longer than
  // kLongestProposedLine or runs past the bytes kept (then `wholeLineKept`
  // is false).
  std::string wholeLine;
  bool wholeLineKept = true;
  long firstWordLine = 0;  // the line of the file's first word, the count
  std::string firstWord;   // that word
  long nameLine = 0;       // the line of the contestant's name, if any
  HeldLines held;          // the lines the record holds whole
  FileMeant file;          // what the file was meant to hold, as far as known
};

// What the record of `error` holds around it, as the hints need it.
MistakeContext contextOf(const ContestMistake& error);

// "1 contestant", "3 contestants": `n` and `noun`, plural but for one.
std::string counted(std::int64_t n, const char* noun);

// The advice where the count is not as the format has it.
extern const char kCountAdvice[];

// The file ends where the next contestant's name should be: a count that
// covers every contestant written, or the records to add.
Hint missingHint(const ContestMistake& error);

// The file ends in the last contestant's scores: that contestant is written,
// so the count stays, and the scores are what to add.
std::string shortAdvice(const ContestMistake& error);

// The hint that holds for any word with a mistake in it, where the cause is
// clear; empty otherwise. `countLine`: the word is the count.
Hint wordHint(const std::string& word, const std::string& name, const MistakeContext& found,
              bool countLine);

// True if the first line looks like a spreadsheet's header row: three
// fields or more, none of them a number.
bool looksLikeHeader(const MistakeContext& found);

// The hint for a first word that is no count, from what its line and the
// lines after it hold: the count missing before the contestants, column
// titles or a heading in its place or before it; empty where it is not
// clear.
Hint countLineHint(const ContestMistake& error, const MistakeContext& found);

// True if the first word, taken for UTF-16, is UTF-32: its byte order mark,
// or three zero bytes in a row.
bool isUtf32(std::string_view word);

// mendedLineHint() for the line of the report, where the record holds it
// whole; empty otherwise.
Hint mendedLineHint(const MistakeContext& found);

// The hint for a score that is not a number, where the cause is clear;
// empty otherwise.
Hint scoreHint(const ContestMistake& error, const MistakeContext& found);

// "contestant 2 (\"Ann\"): score 3 of 5": the score a mistake is in.
std::string scoreInQuestion(const ContestMistake& error);

// The hint to write `text`, line `line` of the file, in the form that
// mends what is wrong on it (a name of several words or in quotes, decimal
// commas, numbers typed a little wrong, a space that does not separate, a
// column of totals); empty where it is no contestant's line or nothing on
// it is to mend.
Hint mendedLineHint(std::string_view text, long line);

// The hint that writes a name's line, `typo.lineText`, in the form that
// mends it, with that edit, where it is right; else `otherwise` in words.
// The count, `numContestants`, is kept where the line holds it too.
ShownHint nameLineHint(const TypoSeen& typo, const std::string& otherwise,
                       std::int32_t numContestants);

// For a count that cannot be one (below zero, beyond 32 bits): the line
// written as the contestants that follow it, where they are known and the
// edit is right; else `otherwise`.
ShownHint countMeantHint(const ContestMistake& error, const std::string& otherwise);

// True if `word` marks a score not given: N/A, -, DNS, DQ and the like.
bool isNoScoreMark(std::string_view word);

// The hint for a score that is such a mark (empty for any other): where it
// stands for one score, what to write in its place; where it stands for all
// of a contestant's, the edits to leave them out or to score them 0.
ShownHint noScoreHint(const ContestMistake& error, const MistakeContext& found);

#endif  // CONTEST_SCORER_CONTEST_HINT_H_
