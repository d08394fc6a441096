// The rule for what follows the count's last contestant, which is not
// scored: more on that contestant's line (a column of totals, say), more
// contestants (the count to write), other words (contestants with a mistake).
#include "contest_format.h"
#include "contest_hint.h"
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"

namespace {

ProposedEdit countAs(const std::string& count) {
  return {ProposedEdit::Kind::kWriteCount, 0, count, ""};
}

void warn(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings) {
  const ContestLeftover& leftover = read.leftover;
  const std::int32_t numContestants = read.numContestants;
  if (leftover.line == 0) return;
  const std::string file(fileName);
  const std::string announced = std::to_string(numContestants) + " that the count announces";
  if (leftover.onLastLine) {
    // A column of totals, say: the line as meant, where that is plain.
    const Hint mended = mendedLineHint(leftover.lastLine, leftover.line);
    const HeldLines held = lineHeld(leftover.line, leftover.lastLine);
    const bool right =
        !mended.empty() && mended.edit && isRightEdit(*mended.edit, held, FileMeant{});
    std::vector<ProposedEdit> edits;
    if (right) edits.push_back(*mended.edit);
    findings->warning(file, leftover.line,
                      "the last contestant's line holds more than its " +
                          std::string(kScoresInWords) + " scores: " + quotedWord(leftover.word) +
                          " and what follows on the line was not scored",
                      right ? mended.why + ": " + inWords(*mended.edit) : "", std::move(edits));
  }
  const ContestantLines& after = leftover.after;
  // A second contest: its count alone on a line (after a heading, perhaps),
  // then as many contestants, to the file's end; the first was scored.
  if (!leftover.onLastLine && after.meantToEnd && after.numberLine != 0 && after.number > 0 &&
      after.meantAfterNumber == after.number && after.meant == after.number) {
    const long first = leftover.line, last = after.lastLine;
    auto lines = [](long from, long to) {
      return from == to ? "line " + std::to_string(from)
                        : "lines " + std::to_string(from) + " to " + std::to_string(to);
    };
    std::vector<ProposedEdit> edits;
    std::string deletes;
    if (last - first < 6) {
      for (long line = first; line <= last; ++line) {
        edits.push_back({ProposedEdit::Kind::kDeleteLine, line, "", ""});
        deletes += (deletes.empty() ? "" : ", ") + inWords(edits.back());
      }
    } else {
      deletes = "delete " + lines(first, last);
    }
    findings->warning(
        file, after.numberLine,
        "the file holds a second contest after the " + announced + ": line " +
            std::to_string(after.numberLine) + " counts " + counted(after.number, "contestant") +
            ", on " + lines(after.numberLine + 1, last) + ", which " +
            (after.number == 1 ? "was" : "were") + " not scored",
        "to score the first alone, as this run did, " + deletes + "; or, to score the second, " +
            "delete " + lines(1, after.numberLine - 1) + "; or, to score each, put " +
            lines(first, last) + " in a file of their own",
        std::move(edits));
    return;
  }
  // The count that takes in every contestant meant after it, where that is
  // known to the file's end.
  const std::string countMeant =
      std::to_string(static_cast<std::int64_t>(numContestants) +
                     (after.meantToEnd ? after.meant : after.contestants));
  const bool countKnown = after.meantToEnd || !after.otherWords;
  if (after.contestants > 0) {
    const bool one = after.contestants == 1;
    std::string what = std::to_string(after.contestants) + " more contestant" + (one ? "" : "s") +
                       " after the " + announced + " (" + quotedWord(after.firstName) +
                       (one ? ") was" : " first) were") + " not scored";
    std::vector<ProposedEdit> edits;
    if (countKnown) {
      what += std::string(": to score ") + (one && after.meant <= 1 ? "it" : "them") + ", " +
              inWords(countAs(countMeant));
      edits.push_back(countAs(countMeant));
    }
    findings->warning(file, after.firstLine, what, "", std::move(edits));
  }
  const bool meantAfter = after.meantToEnd && after.meant > 0;
  if (after.otherWords && after.contestants == 0 && (!leftover.onLastLine || meantAfter)) {
    std::string what = "what follows the " + std::to_string(numContestants) + " contestant" +
                       (numContestants == 1 ? "" : "s") +
                       " that the count announces was not scored: " + quotedWord(leftover.word) +
                       " is no contestant's name and " + kScoresInWords + " scores";
    // Contestants meant, with a mistake: the count, and the first one's fault.
    std::string hint;
    std::vector<ProposedEdit> edits;
    const long line = leftover.onLastLine ? after.firstWordsLine : leftover.line;
    if (meantAfter) {
      const Hint fault = mendedLineHint(after.firstLineWords, line);
      const bool one = after.meant == 1;
      what = "what follows the " + announced + " was not scored: line " + std::to_string(line) +
             " looks like " +
             (one ? std::string("another contestant's")
                  : "the first of " + std::to_string(after.meant) + " more contestants'") +
             ", with a mistake";
      hint = (fault.empty() ? "" : fault.why + "; ") + "to score " + (one ? "it" : "them") + ", " +
             inWords(countAs(countMeant)) + ", then mend " + (one ? "its line" : "their lines") +
             " as the next run says";
      edits.push_back(countAs(countMeant));
    }
    findings->warning(file, line, what, hint, std::move(edits));
  }
}

}  // namespace

extern const WarningRule kLeftoverRule = {"leftover", false, warn};
