#include "score_contest.h"

#include <cstdint>
#include <string_view>

bool scoreContest(ContestReader& inFile, ResultsWriter& outFile) {
  std::int32_t numContestants = 0;
  if (readContestantCount(inFile, numContestants)) {
    for (std::int32_t contestant = 0; contestant < numContestants; ++contestant) {
      const std::string_view name = readContestantName(inFile);
      double score1 = 0, score2 = 0, score3 = 0, score4 = 0, score5 = 0;
      if (!name.empty() && readScore(inFile, score1) && readScore(inFile, score2) &&
          readScore(inFile, score3) && readScore(inFile, score4) && readScore(inFile, score5)) {
        writeFinalScore(outFile, name, score1, score2, score3, score4, score5);
      } else {
        // The results are not kept; the reading goes on, for the mistakes after.
        outFile.discard();
        const AfterMistake next = inFile.resumeAfterMistake();
        if (next == AfterMistake::kReadNoFurther) break;
        if (next == AfterMistake::kNameWasAScore) --contestant;  // no contestant of its own
      }
    }
  }
  // What follows the count's last contestant is not scored, only told.
  if (inFile.mistakes().empty()) inFile.readLeftover();
  inFile.close();
  return inFile.mistakes().empty();
}
