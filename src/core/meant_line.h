// What an organiser meant a line of the contest file to hold, read loosely,
// as a person reads it: the numbers typed a little wrong, the rows of a
// spreadsheet that are no contestant's (column titles, totals, error
// values), and how many contestants the line holds.
#ifndef CONTEST_SCORER_MEANT_LINE_H_
#define CONTEST_SCORER_MEANT_LINE_H_

#include <string>
#include <string_view>
#include <vector>

// The number `word` was typed for, where the slip is plain: a doubled
// point ("8..5"), a decimal comma ("9,5"), the letter O for 0 or l for 1
// among digits (or alone), a Unicode minus or dash for "-", full-width
// digits, an invisible character in it (a zero-width space). `word` itself
// if it is a number; "" if it is none, or what was meant is not plain
// ("8.5.5").
std::string numberMeant(std::string_view word);

// The score `word` was written for in another notation, where the reading
// is plain: a percent ("85%" for 8.5), a mark out of 10 or 100 ("8.5/10",
// "85/100"), a whole number in words ("eight", "Ten"); else numberMeant().
std::string scoreMeant(std::string_view word);

// The tenth of `word`, a plain decimal above 10 and at most 100 (a score
// out of 100: "85" for 8.5); "" for any other.
std::string tenthOfOutOf100(std::string_view word);

// True if `word` is a spreadsheet's error value: #VALUE!, #DIV/0!, #N/A,
// #REF!, #NAME?, #NUM!, #NULL!.
bool isSpreadsheetError(std::string_view word);

// True if `word` heads a row of totals or averages: Total, Sum, Average,
// Mean (in any case, with a colon or not, in the plural).
bool isTotalsWord(std::string_view word);

// The words of `line`, split at whitespace, as the reader splits them.
std::vector<std::string> wordsOf(std::string_view line);

// The fields of `line`, split at whitespace, spaces that do not separate
// words, commas, semicolons and double quotes alike (a decimal comma splits
// a number in two).
std::vector<std::string> looseFields(std::string_view line);

// True if `words` are column titles, such as "Name Judge1 ..." or "Name
// Judge 1 Judge 2 ...": the first no number, two more with letters and no
// number, and any numbers among them the judges' 1, 2, 3... in order.
bool areColumnTitles(const std::vector<std::string>& words);

// The count that `line` states in words around it, "Count 5", "(5
// contestants)", "n=3", "N = 3", "5 in all"; "" where it states none.
std::string countStated(std::string_view line);

// How many contestants `line` was meant to hold: none for a blank line,
// column titles, a heading without numbers or of words, a colon and one
// whole number ("Contestants: 3") or a count stated (countStated()), an
// e-mail's header line, a title whose one number is a year, a row of
// totals or of a spreadsheet's error values; else one for each name (one word or more)
// followed by numbers, or for each name and its scores where the names are
// numbers too.
int contestantsMeant(std::string_view line);

// True if `word`, read as a name, is a whole row of a spreadsheet that
// holds no contestant: column titles or error values between commas.
bool isRowOfNoContestant(std::string_view word);

// What decorates a name typed in a list: a number ("1.", "1)", "#1",
// "1 -") or a label ("Name:", "Name=", "Vera:" with its colon) before or
// after it, or quotes of any kind around it.
struct NameDecoration {
  enum class Kind { kNone, kListNumber, kLabel, kQuotes };
  Kind kind = Kind::kNone;
  std::string bare;     // the name without it; "" where there is none
  std::string dropped;  // the decoration as typed, such as "1." or "Name:"
};
// The decoration of `name`, a word read as a name, where it is plain:
// "1.Ivan", "1)Ivan", "#1Ivan", "Name=Pia", "Name:Ruth", "Vera:", "'Ruth'",
// "«Ruth»"; none for a name that is only a decoration, or where a
// quote or colon is within the name (O'Neil).
NameDecoration decorationOf(std::string_view name);

// A contestant's line as it was meant, in the form this program reads.
struct MendedLine {
  std::string text;           // "" where the line is no contestant's
  bool joinedName = false;    // the name was of several words, joined by "_"
  bool quotes = false;        // quotes around the name (or its words) left out
  bool noBreakSpace = false;  // a space that does not separate words taken for one
  std::string total;          // a last number that is the total or a mean, left out
  std::vector<std::pair<std::string, std::string>> numbers;  // each typed, and as meant
  NameDecoration decoration;  // a list number or label before the name, left out
  bool slashes = false;       // scores parted by slashes, parted by spaces
};
// `line` as a name of one word (its words joined by "_", quotes, a list
// number or a label left out)
// and kScoresPerContestant numbers as scoreMeant() reads them, separated by
// spaces, with a sixth number that is the others' total or mean (of all, or
// of the three that count) left out; the text "" where it is not that.
MendedLine mendedLine(std::string_view line);

// True if `word` looks like part of a row of a spreadsheet's CSV export:
// fields with commas or semicolons between them, one of them a number, or
// the separators alone (spaces around them).
bool looksLikeCsv(const std::string& word);

#endif  // CONTEST_SCORER_MEANT_LINE_H_
