#include "contest_report.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "contest_format.h"
#include "diagnostic.h"
#include "meant_line.h"
#include "mistake_point.h"
#include "rules.h"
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

// The finding for one mistake, in the words of its rule; its hint (and its
// edits) left out where the mistake before had the same on the same line,
// as for the mistakes that one proposed line mends. `*lastHint` holds that
// line and hint, and is set to this one's.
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
  const MistakeRule& rule = mistakeRule(mistake.kind);
  MistakeWords words = rule.describe(mistake);
  Diagnostic finding;
  finding.file = fileName;
  finding.rule = rule.name;
  finding.line =
      mistake.kind == Kind::kSavedAsUtf16 || mistake.kind == Kind::kNotText ? 1 : point.line;
  finding.what = std::move(words.what);
  const bool shown = mistake.kind != Kind::kCannotRead && mistake.kind != Kind::kSavedAsUtf16 &&
                     mistake.kind != Kind::kNotText && mistake.kind != Kind::kEmpty;
  if (finding.line > 0 && shown && point.lineHeld) {
    const bool startKept = point.lineStart > mistake.bytesStart || mistake.bytesStart == 0;
    finding.excerpt =
        excerpt(point.lineText, point.lineStart, startKept ? point.lineStart : point.lineStart - 1,
                finding.line, point.offset, spanLength);
  }
  if (shown && point.line > 0) finding.offset = point.offset;
  const std::string hintHere = std::to_string(finding.line) + ":" + words.hint.text;
  if (hintHere != *lastHint) {
    finding.hint = std::move(words.hint.text);
    finding.edits = std::move(words.hint.edits);
  }
  *lastHint = hintHere;
  return finding;
}

}  // namespace

void reportContestMistakes(const ContestMistakes& mistakes, std::string_view fileName,
                           Diagnostics* findings) {
  std::string lastHint;
  for (const ContestMistake& mistake : mistakes.recorded) {
    findings->add(findingOf(mistake, fileName, &lastHint));
  }
  if (mistakes.notRecorded > 0) {
    const CountedMistakesRule& rule = countedMistakesRule();
    MistakeWords words = rule.describe(mistakes);
    findings->add({Diagnostic::Kind::kError, std::string(fileName), 0, std::move(words.what), "",
                   std::move(words.hint.text), std::move(words.hint.edits), rule.name, -1});
  }
  if (mistakes.firstUnreadLine != 0) {
    findings->add({Diagnostic::Kind::kError,
                   std::string(fileName),
                   mistakes.firstUnreadLine,
                   "the file was read no further, 64 MiB past the first mistake: mend those "
                   "above, then run again for any after",
                   "",
                   "",
                   {},
                   "",
                   -1});
  }
}

namespace {

// The warnings of the rules let in (the typos' where `typosToo`, theirs alone
// where `typosOnly`), in the table's order, each marked with its rule.
void warnOf(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings,
            bool typosToo, bool typosOnly) {
  for (const WarningRule* rule : warningRules()) {
    if ((rule->typo && !typosToo) || (!rule->typo && typosOnly)) continue;
    Diagnostics told;
    rule->warn(read, fileName, &told);
    for (Diagnostic finding : told.all()) {
      finding.rule = rule->name;
      findings->add(std::move(finding));
    }
  }
}

}  // namespace

void warnOfTypos(const ContestTypos& typos, std::int32_t numContestants, std::string_view fileName,
                 Diagnostics* findings, std::vector<NamesHolding> names) {
  WhatWasRead read;
  read.numContestants = numContestants;
  read.typos = typos;
  read.names = std::move(names);
  warnOf(read, fileName, findings, true, true);
}

void warnOfWhatWasRead(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings,
                       bool typosToo) {
  warnOf(read, fileName, findings, typosToo, false);
}
