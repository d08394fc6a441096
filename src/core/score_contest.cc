#include "score_contest.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace {

// readScore for each of a contestant's scores in turn, as far as they read:
// one call after another, each index a constant, so that the scores can
// stay in registers.
template <std::size_t... kScore>
bool readScoresInTurn(ContestReader& inFile, Scores& scores, std::index_sequence<kScore...>) {
  return (readScore(inFile, scores[kScore]) && ...);
}

bool readScores(ContestReader& inFile, Scores& scores) {
  return readScoresInTurn(inFile, scores, std::make_index_sequence<kScoresPerContestant>());
}

}  // namespace

bool scoreContest(ContestReader& inFile, ResultsWriter& outFile) {
  std::int32_t numContestants = 0;
  std::string_view name;  // the last read, valid until the next is
  if (readContestantCount(inFile, numContestants)) {
    for (std::int32_t contestant = 0; contestant < numContestants; ++contestant) {
      if (const Scores* ahead = inFile.readLineAhead(&name)) {
        outFile.writeLineOfPaddedName(name, finalScore(*ahead));
        continue;
      }
      name = readContestantName(inFile);
      Scores scores{};
      if (!name.empty() && readScores(inFile, scores)) {
        writeFinalScore(outFile, name, scores);
      } else {
        // The results are not kept; the reading goes on, for the mistakes after.
        outFile.discard();
        const AfterMistake next = inFile.resumeAfterMistake();
        if (next == AfterMistake::kReadNoFurther) break;
        if (next == AfterMistake::kNameWasAScore) --contestant;  // no contestant of its own
      }
    }
  }
  // A row of totals, where a spreadsheet puts it: last.
  if (!inFile.foundMistake() && !name.empty()) inFile.noteLastName(name);
  // What follows the count's last contestant is not scored, only told.
  if (!inFile.foundMistake()) inFile.readLeftover();
  inFile.close();
  return !inFile.foundMistake();
}
