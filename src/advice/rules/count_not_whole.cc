// The rule for a first word that is no whole number: the count mended, a line of titles or a
// heading deleted, or the count inserted, where that is plain.
#include <algorithm>

#include "contest_format.h"
#include "contest_hint.h"
#include "csv_hint.h"
#include "meant_line.h"
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"

namespace {

bool isWholeNumberAlone(std::string_view line) {
  const std::vector<std::string> words = wordsOf(line);
  return words.size() == 1 && std::all_of(words[0].begin(), words[0].end(), isDigit);
}

// Lines pasted before the count (an e-mail's header, a title and an empty
// line), none a contestant's: each deleted, where the count follows them.
ShownHint linesBeforeCount(const MistakeContext& found) {
  const HeldLines& held = found.held;
  if (!held.fromStart || found.line != found.firstWordLine) return {};
  long count = 0;
  for (long line = found.line; held.line(line) != nullptr; ++line) {
    const std::string_view text = *held.line(line);
    if (isWholeNumberAlone(text)) {
      count = line;
      break;
    }
    if (contestantsMeant(text) != 0) return {};
  }
  if (count == 0) return {};
  std::vector<ProposedEdit> edits;
  std::string deletes;
  for (long line = found.line; line < count; ++line) {
    if (looseFields(*held.line(line)).empty()) continue;  // an empty line is no word
    const ProposedEdit edit{ProposedEdit::Kind::kDeleteLine, line, "", ""};
    if (!isRightEdit(edit, held, found.file)) return {};
    deletes += (edits.empty() ? "" : ", ") + inWords(edit);
    edits.push_back(edit);
  }
  if (edits.size() < 2) return {};  // one line before the count: the titles' hint says it
  const std::vector<std::string> first = looseFields(*held.line(found.line));
  static constexpr std::string_view kMail[] = {"from:", "sent:", "date:", "subject:", "to:"};
  std::string lower = first.empty() ? "" : first[0];
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const bool mail = std::find(std::begin(kMail), std::end(kMail), lower) != std::end(kMail) ||
                    (found.held.line(found.line)->find("Forwarded") != std::string_view::npos);
  return {"lines " + std::to_string(found.line) + " to " + std::to_string(count - 1) + " hold " +
              (mail ? "an e-mail's header" : "no contestant") +
              ", pasted before the number of contestants on line " + std::to_string(count) + ": " +
              deletes,
          edits};
}

// A spreadsheet's CSV export without its count, whose first line is a
// contestant's: the count of its rows inserted, and that line written as
// this program reads it (the rows after it are told in the next run).
ShownHint csvWithoutCount(const ContestMistake& error, const MistakeContext& found) {
  if (!looksLikeCsv(error.word) || !found.readAll || !found.wholeLineKept ||
      found.line != found.firstWordLine || error.countAfter || found.file.contestants <= 0 ||
      contestantsMeant(found.wholeLine) == 0) {
    return {};
  }
  const Hint row = csvHint(true, found.wholeLine, found.line, false);
  const ProposedEdit count{ProposedEdit::Kind::kInsertLine, found.line,
                           std::to_string(found.file.contestants), ""};
  if (!row.edit || !isRightEdit(count, found.held, found.file) ||
      !isRightEdit(*row.edit, found.held, found.file)) {
    return {};
  }
  // The line written first, then the count before it: in the order of the
  // words, each edit leaves the next one's line number as it is.
  return {row.why + ": " + inWords(*row.edit) +
              "; the number of contestants is missing: " + inWords(count),
          {*row.edit, count}};
}

// A spreadsheet's CSV export without its count, whose first line is an
// empty row (",,,,,"): that line written as the count of the rows after it
// (each told in the next run), which is where the count goes.
ShownHint emptyRowForCount(const ContestMistake& error, const MistakeContext& found) {
  if (!looksLikeCsv(error.word) || !found.readAll || !found.wholeLineKept ||
      found.line != found.firstWordLine || error.countAfter || found.file.contestants <= 0 ||
      !looseFields(found.wholeLine).empty()) {
    return {};
  }
  const ProposedEdit count{ProposedEdit::Kind::kWriteLine, found.line,
                           std::to_string(found.file.contestants), ""};
  if (!isRightEdit(count, found.held, found.file)) return {};
  return {"line " + std::to_string(found.line) +
              " is an empty row of a spreadsheet's CSV export, and the number of contestants "
              "goes there: " +
              inWords(count),
          {count}};
}

// A file whose count stands alone on the last line, after its one line of
// contestants, which the reading took for column titles before the count:
// that line deleted, and the count of the contestants on the first line
// inserted before it (the number written never taken for a contestant).
ShownHint countAtEnd(const ContestMistake& error, const MistakeContext& found) {
  const HeldLines& held = found.held;
  if (!error.countAfter || !found.readAll || !found.wholeLineKept ||
      found.line != found.firstWordLine || !held.fromStart || !held.toEnd) {
    return {};
  }
  const int rows = contestantsMeant(found.wholeLine);
  long numberLine = 0;
  for (long line = found.line + 1; held.line(line) != nullptr; ++line) {
    if (looseFields(*held.line(line)).empty()) continue;
    if (numberLine != 0 || !isWholeNumberAlone(*held.line(line))) return {};
    numberLine = line;
  }
  if (rows <= 0 || numberLine == 0) return {};
  // The edits in the order of the words: the later line first, so that
  // each leaves the next one's line number as it is.
  const FileMeant file{0, rows};
  const ProposedEdit deleted{ProposedEdit::Kind::kDeleteLine, numberLine, "", ""};
  const ProposedEdit count{ProposedEdit::Kind::kInsertLine, found.line, std::to_string(rows), ""};
  if (!isRightEdit(deleted, held, file) || !isRightEdit(count, held, file)) return {};
  const std::string written = wordsOf(*held.line(numberLine))[0];
  const std::string where = "line " + std::to_string(numberLine);
  const std::int64_t number = written.size() <= 9 ? std::stoll(written) : -1;
  std::string why = number == rows
                        ? "the number of contestants, " + written +
                              ", goes before the contestants, not after them on " + where
                        : "the number of contestants goes before the contestants, and line " +
                              std::to_string(found.line) + " holds " + counted(rows, "contestant") +
                              ", not the " + written + " that " + where + " after it says";
  std::string missing;
  if (number > rows) {
    missing = ", or add the " + std::to_string(number - rows) + " missing record" +
              (number - rows == 1 ? "" : "s");
  }
  return {why + ": " + inWords(deleted) + " and " + inWords(count) + missing, {deleted, count}};
}

// The count written with a thousands separator ("1,054", "1.054", "1'054",
// "1 054" with a no-break space): the digits alone, "" where it is none.
std::string thousandsWritten(std::string_view word) {
  std::string digits;
  std::size_t group = 0;  // digits since the last separator
  bool parted = false;
  for (std::size_t at = 0; at < word.size();) {
    if (isDigit(word[at])) {
      digits += word[at++];
      ++group;
      continue;
    }
    const std::size_t mark = word.substr(at, 2) == "\xC2\xA0" ? 2 : 1;
    if (mark == 1 && word[at] != ',' && word[at] != '.' && word[at] != '\'') return "";
    if (digits.empty() || (parted && group != 3) || (!parted && group > 3)) return "";
    parted = true;
    group = 0;
    at += mark;
  }
  return parted && group == 3 ? digits : "";
}

// A count with a thousands separator: written as its digits, where that is
// the number of contestants that follow; else as that number.
ShownHint countWithThousands(const ContestMistake& error, const MistakeContext& found) {
  const std::string digits = thousandsWritten(error.word);
  if (digits.empty() || !found.readAll || found.file.contestants <= 0 || error.countAfter ||
      wordsOf(found.wholeLine).size() != 1) {
    return {};
  }
  const std::string meant = std::to_string(found.file.contestants);
  const ProposedEdit edit{ProposedEdit::Kind::kWriteLine, found.line, meant, ""};
  if (!isRightEdit(edit, found.held, found.file)) return {};
  return {(meant == digits ? "the number of contestants is written without a thousands separator"
                           : counted(found.file.contestants, "contestant") +
                                 (found.file.contestants == 1 ? " follows" : " follow")) +
              std::string(": ") + inWords(edit),
          {edit}};
}

MistakeWords describe(const ContestMistake& error) {
  const MistakeContext found = contextOf(error);
  ShownHint pasted = countWithThousands(error, found);
  if (pasted.text.empty()) pasted = linesBeforeCount(found);
  if (pasted.text.empty()) pasted = countAtEnd(error, found);
  if (pasted.text.empty()) pasted = csvWithoutCount(error, found);
  if (pasted.text.empty()) pasted = emptyRowForCount(error, found);
  if (!pasted.text.empty()) {
    return {"the number of contestants must be a whole number, not " + quotedWord(error.word),
            pasted};
  }
  Hint hint = wordHint(error.word, "", found, true);
  if (hint.empty()) hint = countLineHint(error, found);
  ShownHint shown = shownHint(hint, found.held, found.file);
  if (shown.text.empty() && looksLikeHeader(found)) {
    shown.text =
        "the first line looks like a spreadsheet's header row: replace it with the number of "
        "contestants, such as 3";
  }
  if (shown.text.empty()) shown.text = kCountAdvice;
  return {"the number of contestants must be a whole number, not " + quotedWord(error.word), shown};
}

}  // namespace

extern const MistakeRule kCountNotWholeRule = {ContestMistake::Kind::kCountNotWhole,
                                               "count-not-whole", describe};
