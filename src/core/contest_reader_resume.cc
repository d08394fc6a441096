// Where the reading goes on after a contestant with a mistake, so that the
// mistakes after it are found too: ContestReader's resumeAfterMistake().
#include "contest_reader.h"
#include "meant_line.h"

void ContestReader::skipRestOfLine(bool unlessAName) {
  // The next word, read again as the next name where it starts a line.
  Word word;
  if (!readCheckedWord(Part::kName, &word)) return;
  if (word.text.empty() || scanner_.startsLine(word.offset) ||
      (unlessAName && !isDecimalNumber(word.text))) {
    scanner_.pushBack(word);
    return;
  }
  scanner_.skipToLineEnd();  // a word follows on the line
}

// A word that is no number leaves the words in step: the next word is the
// next score. Where the contestant's name begins a line, as in a file of one
// contestant a line, a word that is no number and begins the next line is
// the next contestant's name (this one is short of scores), and after the
// contestant's scores what is left of its line is skipped where the words
// may not be in step: its first score was no number (a name of two words
// moves them on), or a number follows (a score too many). A number at the
// end of a line taken for the name, where the next line begins with a word
// that is no number, was a score too many of the contestant before: it is
// no contestant (kNameWasAScore).
AfterMistake ContestReader::resumeAfterMistake() {
  if (stopped()) return AfterMistake::kReadNoFurther;
  if (batch_.holdsAny()) abandonBatch();
  // The name begins a line, or the first follows the count on its.
  const bool nameStartsLine = scanner_.startsLine(nameOffset()) ||
                              (namesRead() == 1 && scanner_.lineOf(nameOffset()) == countLine_);
  // A number at the end of a line, taken for a name: the contestant before
  // had a score too many.
  // Or a spreadsheet's row of column titles or error values, read as one
  // word: no contestant either.
  const bool nameIsAScore =
      failed_.number == 1 && scanner_.startsLine(failed_.word.offset) &&
      (nameStartsLine ? isRowOfNoContestant(nameHandedOut()) : isDecimalNumber(nameHandedOut()));
  const int firstFailed = failed_.number;
  for (;;) {
    // A score that is no number at the start of the next line, in a file of
    // one contestant a line: the next contestant's name.
    if ((nameStartsLine || nameIsAScore) && scanner_.startsLine(failed_.word.offset)) {
      scanner_.pushBack(failed_.word);
      if (!nameIsAScore) return AfterMistake::kNextContestant;
      --names_;
      return AfterMistake::kNameWasAScore;
    }
    // In step: the word was the score, the next word is the next score.
    const int failed = failed_.number;
    double score = 0;
    while (scoreNumber_ < static_cast<int>(kWordsInLine - 1) && readScore(score)) {
    }
    if (stopped()) return AfterMistake::kReadNoFurther;
    if (failed_.number == failed) break;  // no other score that is no number
  }
  // A name of several words leaves its last scores on the line, and so does
  // a score too many; another name on the line is the next contestant.
  if (nameStartsLine) skipRestOfLine(firstFailed > 1);
  return stopped() ? AfterMistake::kReadNoFurther : AfterMistake::kNextContestant;
}
