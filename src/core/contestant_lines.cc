#include "contestant_lines.h"

#include <algorithm>
#include <string>
#include <vector>

#include "meant_line.h"
#include "text_chars.h"

namespace {

// The next word: false at the end, on a read error or for a word too long
// (the reading ends).
bool readLeftWord(WordScanner& scanner, Word* word) {
  if (!scanner.readWord(word) || word->text.empty()) return false;
  return word->text.size() <= kLongestWord;
}

// Counts the lines from `word`, the first of its line, on that each hold a
// contestant, into `*lines`, and the contestants meant on all of them, as
// far as kReadPastFirstMistake.
void readContestantLines(WordScanner& scanner, Word word, ContestantLines* lines) {
  const std::int64_t until = word.offset + kReadPastFirstMistake;
  const long firstLine = scanner.lineOf(word.offset);
  bool wordsLeft = true;
  while (wordsLeft) {
    const long line = scanner.lineOf(word.offset);
    std::vector<std::string> words{std::string(word.text.substr(0, kLongestWord + 1))};
    std::string text = words[0];
    bool tooLong = word.text.size() > kLongestWord;
    for (;;) {
      wordsLeft = !tooLong && readLeftWord(scanner, &word);
      if (!wordsLeft) {
        tooLong = tooLong || !word.text.empty();
        break;
      }
      if (scanner.startsLine(word.offset)) break;
      words.emplace_back(word.text);
      text += " " + words.back();
    }
    if (tooLong) {
      lines->otherWords = true;
      return;
    }
    if (line == firstLine) {
      lines->firstLineWords = text.substr(0, kMistakeContext);
      lines->firstWordsLine = line;
    }
    const int meant = contestantsMeant(text);
    lines->meant += meant;
    lines->lastLine = line;
    if (lines->numberLine != 0) {
      lines->meantAfterNumber += meant;
    } else if (words.size() == 1 && words[0].size() <= 9 &&
               std::all_of(words[0].begin(), words[0].end(), isDigit)) {
      lines->numberLine = line;
      lines->number = std::stoll(words[0]);
    }
    const bool contestant = words.size() == kScoresPerContestant + 1 &&
                            std::all_of(words.begin() + 1, words.end(),
                                        [](const std::string& w) { return isDecimalNumber(w); });
    if (!contestant) lines->otherWords = true;
    if (contestant && !lines->otherWords && lines->contestants++ == 0) {
      lines->firstName = words[0];
      lines->firstLine = line;
    }
    if (wordsLeft && word.offset > until) return;
  }
  lines->meantToEnd = scanner.firstUnreadLine() == 0;  // not stopped at the limit
}

}  // namespace

void readPastCount(WordScanner& scanner, ContestMistake* mistake) {
  Word word;
  do {
    if (!readLeftWord(scanner, &word)) {
      // Nothing after the line: no contestant more, if it is the file's end.
      mistake->linesAfter.meantToEnd = word.text.empty() && scanner.firstUnreadLine() == 0;
      return;
    }
  } while (!scanner.startsLine(word.offset));
  // Column titles before the count: a whole number alone on its line.
  if (!word.text.empty() && std::all_of(word.text.begin(), word.text.end(), isDigit)) {
    Word after;
    const bool alone = !readLeftWord(scanner, &after) || scanner.startsLine(after.offset);
    if (!alone) {
      mistake->linesAfter.otherWords = true;
      return;
    }
    mistake->countAfter = true;
    if (after.text.empty() || after.text.size() > kLongestWord) return;
    word = after;
  }
  readContestantLines(scanner, word, &mistake->linesAfter);
}

void readLeftover(WordScanner& scanner, ContestLeftover* leftover) {
  Word word;
  if (!readLeftWord(scanner, &word)) return;
  leftover->line = scanner.lineOf(word.offset);
  leftover->word.assign(word.text.substr(0, kLongestWord + 1));
  leftover->onLastLine = !scanner.startsLine(word.offset);
  if (leftover->onLastLine) {
    leftover->lastLine.assign(scanner.lineAt(word.offset).substr(0, kMistakeContext));
  }
  while (!scanner.startsLine(word.offset)) {
    if (!readLeftWord(scanner, &word)) {
      leftover->after.otherWords = !word.text.empty();  // a word too long
      return;
    }
  }
  readContestantLines(scanner, word, &leftover->after);
}
