/*
 * Chooses whether a mistake is shown at the offending word or at the contestant's name, then finds
 * the line around that place in the mistake's record. pointsAtName() makes the choice once, and
 * pointOf() takes offset, word and line from the same side, so the three agree.
 */
#include "mistake_point.h"

#include "contest_format.h"
#include "meant_line.h"
#include "unicode_text.h"

bool nameIsASixthScore(const ContestMistake& error) {
  return error.kind == ContestMistake::Kind::kScoreNotNumber && error.scoreNumber == 1 &&
         error.contestantsBefore > 0 && isDecimalNumber(error.name);
}

MistakePoint pointOf(const ContestMistake& mistake) {
  MistakePoint point;
  point.atName = pointsAtName(mistake);
  point.offset = point.atName ? mistake.nameOffset : mistake.offset;
  point.word = point.atName ? mistake.name : mistake.word;
  point.line = point.atName ? mistake.nameLine : mistake.line;
  // An offset below bytesStart lies ahead of the bytes kept; the point then returns without its
  // line text.
  point.lineHeld = point.line > 0 && point.offset >= mistake.bytesStart;
  if (!point.lineHeld) return point;
  point.lineText = lineAround(mistake, point.offset, &point.lineStart, &point.whole);
  // lineStart moves with the text, so offset minus lineStart still indexes lineText.
  if (point.lineStart == 0 && point.lineText.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    point.lineText.remove_prefix(kByteOrderMark.size());
    point.lineStart = static_cast<std::int64_t>(kByteOrderMark.size());
  }
  return point;
}

bool pointsAtName(const ContestMistake& error) {
  using Kind = ContestMistake::Kind;
  if (error.kind != Kind::kScoreNotNumber && error.kind != Kind::kScoreMissing) return false;
  if (holdsNoBreakSpace(error.name) && !holdsNoBreakSpace(error.word)) return true;
  // A CSV row read as a name, or a row of titles or error values: its line
  // comes first.
  if (looksLikeCsv(error.name)) return true;
  if (error.nameLine != error.line && isRowOfNoContestant(error.name)) return true;
  return nameIsASixthScore(error);
}
