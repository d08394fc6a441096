// The rule for the mistakes a run only counted, beyond those it told: how
// many, and, told once for the file, the edit of each of their lines that
// mends on that line alone as a hint of one of its mistakes would mend it.
// So one run proposes the whole edit of a file written one way throughout
// (every score "65%", or "6/10", or the fields parted by ", ").
#include <string>
#include <vector>

#include "contest_hint.h"
#include "csv_hint.h"
#include "meant_line.h"
#include "proposed_edit.h"
#include "rules.h"

namespace {

bool holdsCsvWord(const std::string& text) {
  for (const std::string& word : wordsOf(text)) {
    if (looksLikeCsv(word)) return true;
  }
  return false;
}

// "of those, lines 6 to 51 each mend on their own: write line 6 as "...";
// write line 7 as "..."", each edit a line written, in file order; empty
// where no line mends alone.
ShownHint linesHint(const std::vector<HeldLine>& lines, long countLine) {
  std::vector<ProposedEdit> edits;
  bool conditional = false;
  for (const HeldLine& held : lines) {
    // The hints of a score that is no number that read its line alone.
    Hint hint = mendedLineHint(held.text, held.line);
    if (hint.empty() && holdsCsvWord(held.text)) hint = csvHint(true, held.text, held.line, false);
    // Lines written keep every other line's number, in whatever order made.
    if (!hint.edit || hint.edit->kind != ProposedEdit::Kind::kWriteLine ||
        hint.edit->line != held.line ||
        !isRightEdit(*hint.edit, lineHeld(held.line, held.text), FileMeant{countLine, -1})) {
      continue;
    }
    conditional = conditional || !hint.condition.empty();
    edits.push_back(*hint.edit);
  }
  if (edits.empty()) return {};
  const std::string first = std::to_string(edits.front().line);
  const std::string last = std::to_string(edits.back().line);
  const bool consecutive =
      edits.size() == lines.size() &&
      edits.back().line - edits.front().line + 1 == static_cast<long>(edits.size());
  std::string text = "of those, ";
  if (edits.size() == 1) {
    text += "line " + first + " mends on its own";
  } else if (consecutive) {
    text += "lines " + first + (edits.size() == 2 ? " and " : " to ") + last +
            " each mend on their own";
  } else {
    text += counted(static_cast<std::int64_t>(edits.size()), "line") + " from line " + first +
            " each mend on their own";
  }
  text += conditional ? ": if the numbers these write are meant, " : ": ";
  for (std::size_t i = 0; i < edits.size(); ++i) text += (i == 0 ? "" : "; ") + inWords(edits[i]);
  return {text, edits};
}

MistakeWords describe(const ContestMistakes& mistakes) {
  const long countLine = mistakes.recorded.empty() ? 0 : mistakes.recorded.back().countLine;
  const std::size_t n = mistakes.notRecorded;
  return {"and " + std::to_string(n) + " more mistake" + (n == 1 ? "" : "s"),
          linesHint(mistakes.countedLines, countLine)};
}

}  // namespace

extern const CountedMistakesRule kMoreMistakesRule = {"more-mistakes", describe};
