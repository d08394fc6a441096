// The hint for a line that a spreadsheet exported as CSV (fields between
// commas or semicolons, quotes, decimal commas).
#ifndef CONTEST_SCORER_CSV_HINT_H_
#define CONTEST_SCORER_CSV_HINT_H_

#include <string>
#include <string_view>

#include "proposed_edit.h"

// The hint for the offending line `line`, which looks like a CSV export:
// to write the line as this program reads it, where what it means is
// certain, else what is wrong. `wholeLine` is that line, where `lineKnown`;
// `countLine`: it holds the count.
Hint csvHint(bool lineKnown, std::string_view wholeLine, long line, bool countLine);

#endif  // CONTEST_SCORER_CSV_HINT_H_
