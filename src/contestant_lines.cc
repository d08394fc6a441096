#include "contestant_lines.h"

#include <algorithm>
#include <string>

#include "mistake_log.h"

namespace {

// The next word: false at the end, on a read error or for a word too long
// (the reading ends).
bool readLeftWord(WordScanner& scanner, Word* word) {
  if (!scanner.readWord(word) || word->text.empty()) return false;
  return word->text.size() <= kLongestWord;
}

// Counts the lines from `word`, the first of its line, on that each hold a
// contestant, into `*lines`, as far as kReadPastFirstMistake.
void readContestantLines(WordScanner& scanner, Word word, ContestantLines* lines) {
  const std::int64_t until = word.offset + kReadPastFirstMistake;
  for (;;) {
    const long line = scanner.lineOf(word.offset);
    const std::string name(word.text.substr(0, kLongestWord + 1));
    bool whole = true;
    for (std::size_t score = 0; score < kScoresPerContestant && whole; ++score) {
      whole = readLeftWord(scanner, &word) && !scanner.startsLine(word.offset) &&
              isDecimalNumber(word.text);
    }
    if (!whole) {
      lines->otherWords = true;
      return;
    }
    if (lines->count++ == 0) {
      lines->firstName = name;
      lines->firstLine = line;
    }
    if (!scanner.readWord(&word) || word.text.empty() || word.offset > until) return;
    if (word.text.size() > kLongestWord || !scanner.startsLine(word.offset)) {
      lines->otherWords = true;
      return;
    }
  }
}

}  // namespace

void readPastCount(WordScanner& scanner, ContestMistake* mistake) {
  Word word;
  do {
    if (!readLeftWord(scanner, &word)) return;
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
  while (!scanner.startsLine(word.offset)) {
    if (!readLeftWord(scanner, &word)) {
      leftover->after.otherWords = !word.text.empty();  // a word too long
      return;
    }
  }
  readContestantLines(scanner, word, &leftover->after);
}
