/*
 * Checks an edit before a hint may show it. heldLines() or lineHeld() gives the numbered lines,
 * FileMeant adds what is known of the count, and isRightEdit() tests the edit against both. A
 * rewritten contestant line is read back through the contest reader by readsAsContestants().
 * shownHint() then words the edit if it passed, or falls back to the hint's plain advice.
 */
#include "proposed_edit.h"

#include <algorithm>

#include "byte_stream.h"
#include "contest_format.h"
#include "contest_reader.h"
#include "meant_line.h"
#include "shown_text.h"
#include "unicode_text.h"

const std::string_view* HeldLines::line(long number) const {
  if (first == 0 || number < first || number - first >= static_cast<long>(lines.size())) {
    return nullptr;
  }
  return &lines[static_cast<std::size_t>(number - first)];
}

HeldLines heldLines(const ContestMistake& mistake) {
  HeldLines held;
  if (mistake.line <= 0 || mistake.offset < mistake.bytesStart) return held;
  const std::string_view bytes = mistake.bytes;
  // The mistake's place within the kept bytes, held to their size because its offset may lie past
  // them.
  const std::size_t mistakeAt =
      std::min(bytes.size(), static_cast<std::size_t>(mistake.offset - mistake.bytesStart));
  // The lines as the reader counts them: a carriage return and the line feed
  // after it end one.
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // start, end
  long linesBeforeMistake = 0;
  std::size_t start = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (!isLineEnd(bytes[at])) continue;
    spans.emplace_back(start, at);
    // Steps onto the line feed before the count and the next start are taken, so the pair ends one
    // line and leaves no empty one between.
    if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
    if (at < mistakeAt) ++linesBeforeMistake;
    start = at + 1;
  }
  const bool lastEnded = start == bytes.size();
  // Text after the last line end is a line too, and empty bytes still give one empty line.
  if (!lastEnded || spans.empty()) spans.emplace_back(start, bytes.size());
  long number = mistake.line - linesBeforeMistake;
  std::size_t from = 0, to = spans.size();
  held.fromStart = mistake.bytesStart == 0;
  if (!held.fromStart) {  // its first line starts before the bytes
    ++from;
    ++number;
  }
  held.toEnd = mistake.bytesToEnd;
  // When the bytes are one piece cut at both ends, `from` is 1 and `to` is 0: the loop adds
  // nothing and `first` becomes 0.
  if (!held.toEnd && !lastEnded) --to;  // its last line runs past them
  for (std::size_t i = from; i < to; ++i) {
    held.lines.push_back(bytes.substr(spans[i].first, spans[i].second - spans[i].first));
  }
  if (held.fromStart && !held.lines.empty() && held.lines[0].substr(0, 3) == kByteOrderMark) {
    held.lines[0].remove_prefix(kByteOrderMark.size());
  }
  held.first = held.lines.empty() ? 0 : number;
  return held;
}

HeldLines lineHeld(long line, std::string_view text) {
  HeldLines held;
  if (text.empty()) return held;
  held.first = line;
  held.lines.push_back(text);
  return held;
}

bool isProposableName(std::string_view name) {
  // A proposed name has to survive being typed in and read back: a number would pass for a score,
  // and white space would split it into two words.
  if (name.empty() || !showsAsWritten(name) || invisibleIn(name) != 0 || isDecimalNumber(name) ||
      isTotalsWord(name) || isSpreadsheetError(name)) {
    return false;
  }
  if (name.find_first_of(",;\"'`") != std::string_view::npos) return false;
  auto holds = [&name](std::string_view quote) {
    return name.find(quote) != std::string_view::npos;
  };
  if (std::any_of(std::begin(kDoubleQuoteMarks), std::end(kDoubleQuoteMarks), holds) ||
      std::any_of(std::begin(kSingleQuoteMarks), std::end(kSingleQuoteMarks), holds)) {
    return false;
  }
  return std::none_of(name.begin(), name.end(), isWhitespace) && !holdsNoBreakSpace(name);
}

bool readsAsContestants(std::string_view text, int contestants, std::vector<std::string>* names) {
  // Builds a small contest file around the text, so that the reader's own rules decide: one
  // contestant with "Ann 9 8 7 6 5" becomes "1", a line end, then that line. `names` is appended
  // to as reading goes, so after a false result it may hold some of them.
  const std::string file = std::to_string(contestants) + "\n" + std::string(text) + "\n";
  StringSource source(file);
  ContestRecords records;
  ContestReader inFile(source, records);
  std::int32_t count = 0;
  if (!readContestantCount(inFile, count)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string_view name = readContestantName(inFile);
    if (name.empty()) return false;
    names->emplace_back(name);
    for (std::size_t s = 0; s < kScoresPerContestant; ++s) {
      double score = 0;
      if (!readScore(inFile, score)) return false;
    }
  }
  // A word left after the last score means the text holds more than the contestants asked for.
  Word rest;
  const bool more = inFile.readWord(&rest) && !rest.text.empty();
  return !more && !inFile.foundMistake();
}

namespace {

bool isWholeNumber(std::string_view text) {
  // Ten digits at most keep std::stoll, called on such texts, from overflowing.
  return !text.empty() && text.size() <= 10 && std::all_of(text.begin(), text.end(), isDigit);
}

// True if `text` is the count the file was meant to have.
bool isCountMeant(std::string_view text, const FileMeant& file) {
  // An unknown number of contestants, -1, matches no count.
  return isWholeNumber(text) && file.contestants >= 0 &&
         std::stoll(std::string(text)) == file.contestants;
}

// True if line `number` is the first of the file that holds a word.
bool isFirstLine(const HeldLines& held, long number) {
  // Without the file's start, a word could stand above the lines held, so the answer is no. Blank
  // lines before `number` do not matter.
  if (!held.fromStart || held.line(number) == nullptr) return false;
  for (long before = held.first; before < number; ++before) {
    if (!looseFields(*held.line(before)).empty()) return false;
  }
  return true;
}

}  // namespace

bool isRightEdit(const ProposedEdit& edit, const HeldLines& held, const FileMeant& file) {
  using Kind = ProposedEdit::Kind;
  const std::string_view* line = held.line(edit.line);
  switch (edit.kind) {
    case Kind::kWriteLine: {
      if (line == nullptr) return false;
      // The count written in place of a line that holds no contestant: the
      // number meant, or the one written there already.
      if (edit.line == file.countLine ||
          (file.countLine == 0 && isFirstLine(held, edit.line) && isWholeNumber(edit.text))) {
        // Or a heading that holds the count as its one number ("Contestants: 3").
        const std::vector<std::string> fields = looseFields(*line);
        // Counts the fields that can be taken for a number; a heading must have exactly one, and
        // the edit must repeat the line's last field.
        const auto numbers = std::count_if(fields.begin(), fields.end(), [](const std::string& f) {
          return !numberMeant(f).empty();
        });
        const bool heading = numbers == 1 && fields.size() > 1 && fields.back() == edit.text;
        // A line that seems to hold contestants is replaced by a count if it is such a heading and
        // the count is the one meant. Otherwise the number must be the one meant, or the line's
        // own and no smaller than the contestants known: "1 054" may become "1054" when 1054 or
        // fewer are meant. isWholeNumber() comes before std::stoll, which throws on text without
        // digits.
        return (contestantsMeant(*line) == 0 || (heading && isCountMeant(edit.text, file))) &&
               (isCountMeant(edit.text, file) ||
                (isWholeNumber(edit.text) && !fields.empty() &&
                 (fields[0] == edit.text ||
                  // "1 054": the organiser's own number, its thousands parted by a space
                  (fields.size() == 2 && fields[1].size() == 3 && fields[0].size() <= 3 &&
                   fields[0] + fields[1] == edit.text)) &&
                 std::stoll(edit.text) >= file.contestants));  // never one that leaves some out
      }
      // The old line sets how many contestants the new text must read as, so a rewrite can neither
      // drop one nor add one.
      const int meant = contestantsMeant(*line);
      std::vector<std::string> names;
      return meant > 0 && readsAsContestants(edit.text, meant, &names) &&
             std::all_of(names.begin(), names.end(),
                         [](const std::string& name) { return isProposableName(name); });
    }
    case Kind::kInsertLine: {
      // The count, before the first line that holds anything.
      return file.countLine == 0 && isFirstLine(held, edit.line) && isCountMeant(edit.text, file);
    }
    case Kind::kDeleteLine:
      // Deleting a line that is not held is refused, since nothing shows what would be lost. The
      // count's line stays as well.
      return line != nullptr && contestantsMeant(*line) == 0 &&
             (edit.line != file.countLine || file.countLine == 0);
    case Kind::kWriteCount:
      return file.countLine != 0 && isCountMeant(edit.text, file);
    case Kind::kRename:
      return isProposableName(edit.text);
  }
  return false;
}

ShownHint shownHint(const Hint& hint, const HeldLines& held, const FileMeant& file) {
  const std::string condition = hint.condition.empty() ? "" : hint.condition + ", ";
  // An edit that fails the check is left out of both the words and the list, so what a person
  // reads and what is applied as data stay the same. `alongside` goes with the edit, while
  // `condition` stands before either form.
  if (hint.edit && isRightEdit(*hint.edit, held, file)) {
    return {hint.why + ": " + condition + inWords(*hint.edit) +
                (hint.alongside.empty() ? "" : ", " + hint.alongside),
            {*hint.edit}};
  }
  return {hint.otherwise.empty() ? hint.why : hint.why + ": " + condition + hint.otherwise, {}};
}

std::string hintText(const Hint& hint, const HeldLines& held, const FileMeant& file) {
  return shownHint(hint, held, file).text;
}
