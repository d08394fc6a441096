#include "csv_hint.h"

#include <algorithm>
#include <vector>

#include "contest_format.h"
#include "meant_line.h"
#include "shown_text.h"

namespace {

// A line of a CSV export, split into its fields.
struct CsvRow {
  std::vector<std::string> fields;  // without quotes and the blanks around them
  std::vector<bool> quoted;
  char separator = ',';
};

// Splits `line` on its separator (a semicolon where there is one outside
// double quotes, as spreadsheets with a decimal comma write, else a comma),
// with quoted fields as spreadsheets write them ("9,5", "Mary Ann", "" for a
// quote); trailing empty fields (a row shorter than the sheet) are dropped.
CsvRow splitCsv(std::string_view line) {
  CsvRow row;
  bool inQuotes = false;
  for (char c : line) {
    if (c == '"') inQuotes = !inQuotes;
    if (c == ';' && !inQuotes) row.separator = ';';
  }
  std::string field;
  bool quoted = false;
  inQuotes = false;
  auto finish = [&] {
    const std::size_t first = field.find_first_not_of(" \t");
    const std::size_t last = field.find_last_not_of(" \t");
    row.fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
    row.quoted.push_back(quoted);
    field.clear();
    quoted = false;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"' && inQuotes && i + 1 < line.size() && line[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (c == '"') {
      inQuotes = !inQuotes;
      quoted = true;
    } else if (c == row.separator && !inQuotes) {
      finish();
    } else {
      field += c;
    }
  }
  finish();
  while (!row.fields.empty() && row.fields.back().empty() && !row.quoted.back()) {
    row.fields.pop_back();
    row.quoted.pop_back();
  }
  return row;
}

constexpr const char* kCsvAdvice =
    "fields are separated by spaces, not by commas or semicolons as in a spreadsheet's CSV export";

}  // namespace

Hint csvHint(bool lineKnown, std::string_view wholeLine, long line, bool countLine) {
  using Kind = ProposedEdit::Kind;
  if (!lineKnown) {
    return {
        kCsvAdvice, {}, std::string("write each line as a name and ") + kScoresInWords + " scores"};
  }
  const CsvRow row = splitCsv(wholeLine);
  const std::string where = "line " + std::to_string(line);
  if (countLine) {
    if (row.fields.size() == 1 && !row.fields[0].empty() &&
        row.fields[0].find_first_not_of("0123456789") == std::string::npos) {
      return {kCsvAdvice, ProposedEdit{Kind::kWriteLine, line, row.fields[0], ""},
              where + " must hold the number of contestants alone"};
    }
    return {std::string(kCsvAdvice) + ", and " + where +
                " must hold the number of contestants alone, such as 3",
            {},
            ""};
  }
  if (contestantsMeant(wholeLine) == 0) {
    return {std::string(kCsvAdvice) + "; " + where + " holds no contestant (" +
                (isSpreadsheetError(row.fields.empty() ? "" : row.fields[0])
                     ? "a spreadsheet's error values"
                 : !row.fields.empty() && isTotalsWord(row.fields[0]) ? "totals"
                                                                      : "column titles") +
                ")",
            ProposedEdit{Kind::kDeleteLine, line, "", ""}, "delete it"};
  }
  const std::string cannotTell = std::string("; ") + where + " has " +
                                 std::to_string(row.fields.size()) +
                                 " fields, so which are the name and the " + kScoresInWords +
                                 " scores cannot be told: write it as a name and " +
                                 kScoresInWords + " scores, separated by spaces";
  const bool emptyField = std::any_of(row.fields.begin(), row.fields.end(),
                                      [](const std::string& f) { return f.empty(); });
  // One empty cell among a name and its scores: a score not given, which
  // the file cannot tell.
  const bool oneScoreEmpty =
      row.fields.size() == 1 + kScoresPerContestant && !row.fields[0].empty() &&
      std::count(row.fields.begin() + 1, row.fields.end(), std::string()) == 1;
  if (oneScoreEmpty) {
    return {std::string(kCsvAdvice) + "; " + where +
                " has an empty field where a score should be: write it as a name and " +
                kScoresInWords +
                " scores, separated by spaces, with the score it stands for in place of the "
                "empty field (the file cannot tell it)",
            {},
            ""};
  }
  if (emptyField || row.fields.size() < 1 + kScoresPerContestant) {
    return {
        std::string(kCsvAdvice) +
            (emptyField ? "; " + where + " has an empty field, so which are the name and the " +
                              kScoresInWords + " scores cannot be told: write it as a name and " +
                              kScoresInWords + " scores, separated by spaces"
                        : cannotTell),
        {},
        ""};
  }
  std::string spaced = row.fields[0];
  for (char& c : spaced) {
    if (isWhitespace(c) || c == ',' || c == ';') c = '_';  // a name is one word, of no separator
  }
  for (std::size_t i = 1; i < row.fields.size(); ++i) {
    std::string score = row.fields[i];
    // A decimal comma, where the comma cannot be the separator.
    const std::size_t comma = score.find(',');
    if ((row.separator == ';' || row.quoted[i]) && comma != std::string::npos &&
        score.find(',', comma + 1) == std::string::npos) {
      score[comma] = '.';
    }
    if (numberMeant(score).empty()) {
      return {std::string(kCsvAdvice) + "; in " + where + ", " + quotedWord(row.fields[i]) +
                  " is no score: write it as a name and " + kScoresInWords +
                  " scores, separated by spaces",
              {},
              ""};
    }
    spaced += " " + score;
  }
  const MendedLine mended = mendedLine(spaced);
  if (mended.text.empty()) return {std::string(kCsvAdvice) + cannotTell, {}, ""};
  // A line that could not be typed in as shown: the edit in words.
  return {std::string(kCsvAdvice) + (mended.total.empty()
                                         ? ""
                                         : "; its last number, " + mended.total +
                                               ", is the others' total or mean, no score"),
          ProposedEdit{Kind::kWriteLine, line, mended.text, ""},
          "on " + where +
              ", put a space in place of each separator, and write decimal commas as points"};
}
