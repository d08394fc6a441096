// What a mistake in the contest file is called and how to put it right:
// the words of the report's first line and of its hint.
#ifndef CONTEST_SCORER_CONTEST_HINT_H_
#define CONTEST_SCORER_CONTEST_HINT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "contest_mistake.h"
#include "proposed_edit.h"

// The longest line that a hint proposes to write in another form.
inline constexpr std::size_t kLongestProposedLine = kMistakeContext;

// True if the report points at the contestant's name rather than at the
// offending word: a number taken for a name (the contestant before has a
// score too many), a name that holds a no-break space and so swallowed a
// score, or a spreadsheet's row taken for a name.
bool pointsAtName(const ContestMistake& error);

// Where the report points for a mistake, worked out once for the report and
// the hints: the name or the offending word, its line, and that line as the
// record holds it (a byte order mark at the file's start left out, as an
// editor shows none).
struct MistakePoint {
  bool atName = false;
  std::int64_t offset = 0;     // of the word pointed at; for one missing, just past the last
  std::string_view word;       // the word pointed at, or "" for one missing
  long line = 0;               // its line, 0 where not known
  bool lineHeld = false;       // its line is in the record's bytes
  std::string_view lineText;   // that line, without its end
  std::int64_t lineStart = 0;  // where lineText starts in the file
  bool whole = false;          // lineText is the whole line
};
MistakePoint pointOf(const ContestMistake& mistake);

// Sets `*message` to what is wrong, in words an organiser understands, and
// `*advice` to how to put it right where the cause is clear (else ""), from
// the record alone. A line the advice proposes to write gives, once
// written, what was meant.
void describeMistake(const ContestMistake& error, std::string* message, std::string* advice);

// The hint to write `text`, line `line` of the file, in the form that
// mends what is wrong on it (a name of several words or in quotes, decimal
// commas, numbers typed a little wrong, a space that does not separate, a
// column of totals); empty where it is no contestant's line or nothing on
// it is to mend.
Hint mendedLineHint(std::string_view text, long line);

#endif  // CONTEST_SCORER_CONTEST_HINT_H_
