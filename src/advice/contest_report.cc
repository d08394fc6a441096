#include "contest_report.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "contest_format.h"
#include "contest_hint.h"
#include "diagnostic.h"
#include "meant_line.h"
#include "proposed_edit.h"
#include "shown_text.h"
#include "unicode_text.h"

namespace {

// How much of a long line is shown on each side of the offending word, and
// how much of a long word.
constexpr std::int64_t kContext = 40;
constexpr std::int64_t kLongestShownWord = 40;

// The excerpt: the line of the span, shortened around it, and a caret line
// under the span, each with the line number's gutter. `shown` holds the
// line's bytes from `shownStart`; the line itself starts at `lineStart`
// (before `shownStart` if it starts before the bytes kept).
std::string excerpt(std::string_view shown, std::int64_t shownStart, std::int64_t lineStart,
                    long line, std::int64_t spanStart, std::int64_t spanLength) {
  std::int64_t from = std::max({lineStart, spanStart - kContext, shownStart});
  const std::int64_t to = spanStart + spanLength + kContext;
  const std::int64_t shownEnd = shownStart + static_cast<std::int64_t>(shown.size());
  auto at = [&](std::int64_t p) { return static_cast<std::size_t>(p - shownStart); };
  // A shortened line starts at a whole character.
  while (from > lineStart && from < spanStart && isContinuationByte(shown[at(from)])) ++from;

  std::string text = from > lineStart ? "..." : "";
  // What goes before the caret: a space for each column, and a tab for each
  // tab, shown as a tab so that a tab-separated export reads as it does in
  // an editor, the caret under the word wherever the tabs stop.
  std::string before(text.size(), ' ');
  int caretWidth = 0;
  bool caretPlaced = false;
  std::int64_t p = from;
  while (p < to && p < shownEnd) {
    if (p == spanStart) caretPlaced = true;
    Shown character{1, 0};
    if (shown[at(p)] == '\t') {
      text += '\t';
    } else {
      character = appendShown(shown, at(p), &text);
    }
    if (!caretPlaced) {
      before.append(shown[at(p)] == '\t'
                        ? std::string(1, '\t')
                        : std::string(static_cast<std::size_t>(character.columns), ' '));
    }
    if (p >= spanStart && p < spanStart + spanLength) caretWidth += character.columns;
    p += static_cast<std::int64_t>(character.bytes);
  }
  if (p >= to && p < shownEnd) text += "...";
  std::string caret = before;
  caret += '^';
  if (caretWidth > 1) caret.append(static_cast<std::size_t>(caretWidth - 1), '~');

  std::string number = std::to_string(line);
  std::string gutter(std::max<std::size_t>(number.size(), 5) - number.size(), ' ');
  return gutter + number + " | " + text + "\n" + gutter + std::string(number.size(), ' ') + " | " +
         caret + "\n";
}

// The finding for one mistake; its hint left out where the mistake before
// had the same on the same line, as for the mistakes that one proposed line
// mends. `*lastHint` holds that line and hint, and is set to this one's.
Diagnostic findingOf(const ContestMistake& mistake, std::string_view fileName,
                     std::string* lastHint) {
  using Kind = ContestMistake::Kind;
  // Where the caret goes: the offending word, or the name where the name is
  // the cause (see pointsAtName).
  const MistakePoint point = pointOf(mistake);
  // A missing word is shown as one column just past the last word.
  const std::int64_t spanLength =
      point.word.empty()
          ? 1
          : std::min<std::int64_t>(static_cast<std::int64_t>(point.word.size()), kLongestShownWord);
  Diagnostic finding;
  finding.file = fileName;
  finding.line =
      mistake.kind == Kind::kSavedAsUtf16 || mistake.kind == Kind::kNotText ? 1 : point.line;
  std::string advice;
  describeMistake(mistake, &finding.what, &advice);
  const bool shown = mistake.kind != Kind::kCannotRead && mistake.kind != Kind::kSavedAsUtf16 &&
                     mistake.kind != Kind::kNotText && mistake.kind != Kind::kEmpty;
  if (finding.line > 0 && shown && point.lineHeld) {
    const bool startKept = point.lineStart > mistake.bytesStart || mistake.bytesStart == 0;
    finding.excerpt =
        excerpt(point.lineText, point.lineStart, startKept ? point.lineStart : point.lineStart - 1,
                finding.line, point.offset, spanLength);
  }
  const std::string hintHere = std::to_string(finding.line) + ":" + advice;
  if (hintHere != *lastHint) finding.hint = advice;
  *lastHint = hintHere;
  return finding;
}

// " (1 more name is, on line 7)", " (3 more names are, the next on line 7)".
std::string more(std::int64_t n, const char* what, long nextLine) {
  if (n == 0) return "";
  return " (" + std::to_string(n) + " more " + what +
         (nextLine == 0
              ? std::string()
              : (n == 1 ? ", on line " : ", the next on line ") + std::to_string(nextLine)) +
         ")";
}

// Line `line`, `text`, held alone, for the check of an edit to it; none
// where the text is not known.
HeldLines lineHeld(long line, std::string_view text) {
  HeldLines held;
  if (text.empty()) return held;
  held.first = line;
  held.lines.push_back(text);
  return held;
}

}  // namespace

void reportContestMistakes(const ContestMistakes& mistakes, std::string_view fileName,
                           Diagnostics* findings) {
  std::string lastHint;
  for (const ContestMistake& mistake : mistakes.recorded) {
    findings->add(findingOf(mistake, fileName, &lastHint));
  }
  if (mistakes.more > 0) {
    findings->error(std::string(fileName), "and " + std::to_string(mistakes.more) +
                                               " more mistake" + (mistakes.more == 1 ? "" : "s"));
  }
  if (mistakes.firstUnreadLine != 0) {
    findings->add({Diagnostic::Kind::kError,
                   std::string(fileName),
                   mistakes.firstUnreadLine,
                   "the file was read no further, 64 MiB past the first mistake: mend those "
                   "above, then run again for any after",
                   "",
                   "",
                   {}});
  }
}

void warnOfLeftover(const ContestLeftover& leftover, std::int32_t numContestants,
                    std::string_view fileName, Diagnostics* findings) {
  if (leftover.line == 0) return;
  const std::string file(fileName);
  const std::string announced = std::to_string(numContestants) + " that the count announces";
  if (leftover.onLastLine) {
    // A column of totals, say: the line as meant, where that is plain.
    const Hint mended = mendedLineHint(leftover.lastLine, leftover.line);
    const HeldLines held = lineHeld(leftover.line, leftover.lastLine);
    findings->add({Diagnostic::Kind::kWarning,
                   file,
                   leftover.line,
                   "the last contestant's line holds more than its " + std::string(kScoresInWords) +
                       " scores: " + quotedWord(leftover.word) +
                       " and what follows on the line was not scored",
                   "",
                   !mended.empty() && mended.edit && isRightEdit(*mended.edit, held, FileMeant{})
                       ? mended.why + ": " + inWords(*mended.edit)
                       : "",
                   {}});
  }
  const ContestantLines& after = leftover.after;
  // The count that takes in every contestant meant after it, where that is
  // known to the file's end.
  const std::string countMeant = std::to_string(static_cast<std::int64_t>(numContestants) +
                                                (after.meantToEnd ? after.meant : after.count));
  const bool countKnown = after.meantToEnd || !after.otherWords;
  if (after.count > 0) {
    const bool one = after.count == 1;
    std::string what = std::to_string(after.count) + " more contestant" + (one ? "" : "s") +
                       " after the " + announced + " (" + quotedWord(after.firstName) +
                       (one ? ") was" : " first) were") + " not scored";
    if (countKnown) {
      what += std::string(": to score ") + (one && after.meant <= 1 ? "it" : "them") +
              ", write the count as " + countMeant;
    }
    findings->warning(file, after.firstLine, what);
  }
  const bool meantAfter = after.meantToEnd && after.meant > 0;
  if (after.otherWords && after.count == 0 && (!leftover.onLastLine || meantAfter)) {
    std::string what = "what follows the " + std::to_string(numContestants) + " contestant" +
                       (numContestants == 1 ? "" : "s") +
                       " that the count announces was not scored: " + quotedWord(leftover.word) +
                       " is no contestant's name and " + kScoresInWords + " scores";
    // Contestants meant, with a mistake: the count, and the first one's fault.
    std::string hint;
    const long line = leftover.onLastLine ? after.firstWordsLine : leftover.line;
    if (meantAfter) {
      const Hint fault = mendedLineHint(after.firstLineWords, line);
      const bool one = after.meant == 1;
      what = "what follows the " + announced + " was not scored: line " + std::to_string(line) +
             " looks like " +
             (one ? std::string("another contestant's")
                  : "the first of " + std::to_string(after.meant) + " more contestants'") +
             ", with a mistake";
      hint = (fault.empty() ? "" : fault.why + "; ") + "to score " + (one ? "it" : "them") +
             ", write the count as " + countMeant + ", then mend " +
             (one ? "its line" : "their lines") + " as the next run says";
    }
    findings->add({Diagnostic::Kind::kWarning, file, line, what, "", hint, {}});
  }
}

void warnOfInvisible(const ContestInvisible& invisible, std::string_view fileName,
                     Diagnostics* findings) {
  if (invisible.line == 0) return;
  const std::uint32_t c = invisibleIn(invisible.name);
  char codePoint[16];
  std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(c));
  const std::string what = c == 0xFEFF ? std::string("a byte order mark (U+FEFF)")
                                       : std::string("an invisible character (") + codePoint + ")";
  std::string text = "the name of contestant " + std::to_string(invisible.contestant) + ", " +
                     quotedWord(invisible.name) + ", holds " + what +
                     ", which results.dat holds unseen too: delete it from the name";
  text += more(invisible.more, invisible.more == 1 ? "name holds one" : "names hold one",
               invisible.nextLine);
  findings->warning(std::string(fileName), invisible.line, text);
}

namespace {

// "if 8.5 is meant, write line 7 as ..." for a score of two digits, which
// may be a score with its point left out; "" otherwise.
std::string pointLeftOutHint(const TypoSeen& typo) {
  const std::string& word = typo.word;
  if (word.size() != 2 || !isDigit(word[0]) || !isDigit(word[1]) || typo.lineText.empty()) {
    return "";
  }
  const std::string meant = word.substr(0, 1) + "." + word.substr(1);
  // The score's word on its line: the name, then the scores in turn.
  std::vector<std::string> words = wordsOf(typo.lineText);
  if (words.size() != kScoresPerContestant + 1 || words[0] != typo.name ||
      words[static_cast<std::size_t>(typo.scoreNumber)] != word) {
    return "";
  }
  words[static_cast<std::size_t>(typo.scoreNumber)] = meant;
  std::string line = words[0];
  for (std::size_t i = 1; i < words.size(); ++i) line += " " + words[i];
  const ProposedEdit edit{ProposedEdit::Kind::kWriteLine, typo.line, line, ""};
  if (!isRightEdit(edit, lineHeld(typo.line, typo.lineText), FileMeant{})) return "";
  return "if " + meant + " is meant, " + inWords(edit);
}

// The hint that mends a name's line, or `otherwise`.
std::string nameHint(const TypoSeen& typo, const std::string& otherwise) {
  const Hint mended = mendedLineHint(typo.lineText, typo.line);
  if (mended.empty() || !mended.edit ||
      !isRightEdit(*mended.edit, lineHeld(typo.line, typo.lineText), FileMeant{})) {
    return otherwise;
  }
  return inWords(*mended.edit);
}

}  // namespace

void warnOfTypos(const ContestTypos& typos, std::int32_t numContestants, std::string_view fileName,
                 Diagnostics* findings) {
  const std::string file(fileName);
  auto onTotalsRow = [&](const TypoSeen& score) {
    return std::any_of(typos.totals.begin(), typos.totals.end(),
                       [&](const TypoSeen& row) { return row.line == score.line; });
  };
  for (const TypoSeen& score : typos.outOfRange) {
    if (onTotalsRow(score)) continue;  // told below
    findings->add({Diagnostic::Kind::kWarning,
                   file,
                   score.line,
                   "contestant " + std::to_string(score.contestant) + " (" +
                       quotedWord(score.name) + "): score " + std::to_string(score.scoreNumber) +
                       " of " + std::to_string(kScoresPerContestant) + ", " +
                       quotedWord(score.word) + ", is outside 0 to 10, so it counts as 0",
                   "",
                   pointLeftOutHint(score),
                   {}});
  }
  const std::int64_t beyond =
      typos.outOfRangeCount - static_cast<std::int64_t>(typos.outOfRange.size());
  if (beyond > 0 && typos.totals.empty()) {
    findings->warning(file, 0,
                      "and " + std::to_string(beyond) + " more score" + (beyond == 1 ? "" : "s") +
                          " outside 0 to 10, each counted as 0");
  }
  if (typos.quoted.line != 0) {
    findings->add({Diagnostic::Kind::kWarning,
                   file,
                   typos.quoted.line,
                   "the name of contestant " + std::to_string(typos.quoted.contestant) + ", " +
                       quotedWord(typos.quoted.name) +
                       ", is in quotes, which results.dat keeps as part of the name" +
                       more(typos.quotedMore, typos.quotedMore == 1 ? "name is" : "names are",
                            typos.quotedNextLine),
                   "",
                   nameHint(typos.quoted, "write the name without its quotes"),
                   {}});
  }
  if (typos.noBreakSpace.line != 0) {
    const TypoSeen& name = typos.noBreakSpace;
    findings->add({Diagnostic::Kind::kWarning,
                   file,
                   name.line,
                   "the name of contestant " + std::to_string(name.contestant) + ", " +
                       quotedWord(name.name) + ", holds " + noBreakSpaceIn(name.name) +
                       ", which results.dat shows as a space, as if the name were two words" +
                       more(typos.noBreakSpaceMore,
                            typos.noBreakSpaceMore == 1 ? "name holds one" : "names hold one",
                            typos.noBreakSpaceNextLine),
                   "",
                   nameHint(name, "join the name's words with \"_\""),
                   {}});
  }
  if (!typos.totals.empty()) {
    const TypoSeen& first = typos.totals.front();
    std::string edits;
    for (auto row = typos.totals.rbegin(); row != typos.totals.rend(); ++row) {
      edits += "delete line " + std::to_string(row->line) + ", ";
    }
    findings->add(
        {Diagnostic::Kind::kWarning,
         file,
         first.line,
         "contestant " + std::to_string(first.contestant) + ", " + quotedWord(first.name) +
             ", reads as a row of " + (typos.totals.size() == 1 ? "totals" : "totals or means") +
             ", not a contestant, but was scored as one",
         "",
         "if it is none, " + edits + "then write the count as " +
             std::to_string(numContestants - static_cast<std::int32_t>(typos.totals.size())),
         {}});
  }
}

void warnOfWhatWasRead(const ContestReader& inFile, std::string_view fileName,
                       Diagnostics* findings, bool typosToo) {
  warnOfLeftover(inFile.leftover(), inFile.numContestants(), fileName, findings);
  warnOfInvisible(inFile.invisible(), fileName, findings);
  if (typosToo) warnOfTypos(inFile.typos(), inFile.numContestants(), fileName, findings);
}
