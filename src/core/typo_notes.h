// What the reader hands its reporter of what is valid input but likely a
// typo, with where it is: a score outside 0 to 10, a row of totals. Each
// looks up the line only where the reporter wants it.
#ifndef CONTEST_SCORER_TYPO_NOTES_H_
#define CONTEST_SCORER_TYPO_NOTES_H_

#include <cstdint>
#include <string_view>

#include "contest_reporter.h"
#include "line_scorer.h"
#include "word_scanner.h"

// Where the scores outside 0 to 10 are: a word of the block, `text`, at
// `offset`, read as score `scoreNumber` (from 1) of contestant `contestant`
// (from 1), named `name`; handed to `reporter` while it wants one.
struct ScoreAt {
  std::string_view text;
  std::int64_t offset = 0;
  std::int32_t contestant = 0;
  std::string_view name;
  int scoreNumber = 0;
};
void noteScoreOutOfRange(const WordScanner& scanner, ContestReporter& reporter,
                         const ScoreAt& score);

// The scores outside 0 to 10 of `line`, a batch's line of contestant
// `contestant` whose words the scanner's block still holds (the line scorer
// took them as 0): each handed to `reporter` while it wants one.
void noteScoresOutOfRangeIn(const WordScanner& scanner, ContestReporter& reporter,
                            const BatchLine& line, std::int32_t contestant);

// Hands `name`, contestant `contestant`'s, at `nameOffset`, to `reporter`
// as a row of totals if it is named such as Total or Average.
void noteTotalsRow(const WordScanner& scanner, ContestReporter& reporter, std::string_view name,
                   std::int64_t nameOffset, std::int32_t contestant);

#endif  // CONTEST_SCORER_TYPO_NOTES_H_
