/*
 * Builds the record of a likely typo, with its line number, contestant and the start of the line's
 * text, and moves it to the reporter. A score comes to noteScoreOutOfRange() directly or through
 * noteScoresOutOfRangeIn(), which finds the words of a batch's line again; noteTotalsRow() needs
 * only a name.
 */
#include "typo_notes.h"

#include <utility>

#include "contest_format.h"
#include "meant_line.h"

void noteScoreOutOfRange(const WordScanner& scanner, ContestReporter& reporter,
                         const ScoreAt& score) {
  if (!reporter.wantsScoreOutOfRange()) return;
  TypoSeen seen;
  seen.line = scanner.lineOf(score.offset);
  seen.contestant = score.contestant;
  seen.name = score.name;
  seen.word = score.text;
  seen.scoreNumber = score.scoreNumber;
  seen.lineText = scanner.lineAt(score.offset).substr(0, kMistakeContext);
  reporter.scoreOutOfRange(std::move(seen));
}

void noteScoresOutOfRangeIn(const WordScanner& scanner, ContestReporter& reporter,
                            const BatchLine& line, std::int32_t contestant) {
  // A score of 0 may have been one outside 0 to 10: its word, from the
  // name on as the bounds have them, tells.
  std::size_t at = line.nameAt;
  for (std::size_t word = 0; word < kWordsInLine; ++word) {
    const std::size_t start = scanner.boundFrom(at);
    // Searched from one past the start, or the start itself would be found again.
    const std::size_t end = scanner.boundFrom(start + 1);
    double value = 0;
    const std::string_view text(scanner.text() + start, end - start);
    // Word 0 is the name, so word 3 goes with scores[2]. Only a score stored as 0 is parsed again,
    // and one whose value validScore() leaves unchanged was written as 0, no typo.
    if (word > 0 && line.scores[word - 1] == 0.0 && parseDecimal(text, value) &&
        validScore(value) != value) {
      noteScoreOutOfRange(
          scanner, reporter,
          {text, scanner.offsetOf(text.data()), contestant, line.name(), static_cast<int>(word)});
    }
    at = end + 1;
  }
}

void noteTotalsRow(const WordScanner& scanner, ContestReporter& reporter, std::string_view name,
                   std::int64_t nameOffset, std::int32_t contestant) {
  if (!isTotalsWord(name)) return;
  TypoSeen seen;
  seen.line = scanner.lineOf(nameOffset);
  seen.contestant = contestant;
  seen.name = name;
  seen.lineText = scanner.lineAt(nameOffset).substr(0, kMistakeContext);
  reporter.totalsRowFound(std::move(seen));
}
