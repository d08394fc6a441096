// Where the report points for a mistake in the contest file: the word at
// fault, or the contestant's name where the name is the cause.
#ifndef CONTEST_SCORER_MISTAKE_POINT_H_
#define CONTEST_SCORER_MISTAKE_POINT_H_

#include <cstdint>
#include <string_view>

#include "contest_mistake.h"

// True if a number stands where a name should, with no score after it: the
// contestant before has a score too many.
bool nameIsASixthScore(const ContestMistake& error);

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

#endif  // CONTEST_SCORER_MISTAKE_POINT_H_
