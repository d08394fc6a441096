// The hint for a line that a spreadsheet exported as CSV (fields between
// commas or semicolons, quotes, decimal commas), and the loose look at a
// line's fields that tells a header row.
#ifndef CONTEST_SCORER_CSV_HINT_H_
#define CONTEST_SCORER_CSV_HINT_H_

#include <string>
#include <string_view>

// The fields of `text` between any separators (commas, semicolons, quotes,
// whitespace): how many, and whether one is a number.
struct LooseFields {
  int count = 0;
  bool anyNumber = false;
};
LooseFields looseFields(std::string_view text);

// True if `word` looks like part of a row of a spreadsheet's CSV export:
// fields with commas or semicolons between them, one of them a number, or
// the separators alone (spaces around them).
bool looksLikeCsv(const std::string& word);

// Advice for the offending line `line`, which looks like a CSV export: the
// line as this program reads it, where what it means is certain, else what
// is wrong. `wholeLine` is that line, where `lineKnown`; `countLine`: it
// holds the count.
std::string csvAdvice(bool lineKnown, std::string_view wholeLine, long line, bool countLine);

// `text` whole in double quotes, shown safely: a line to write, which is
// never cut short.
std::string quotedLine(std::string_view text);

#endif  // CONTEST_SCORER_CSV_HINT_H_
