#include "score_contest.h"

#include <cstdint>
#include <string>
#include <string_view>

bool scoreContest(ContestReader& inFile, ResultsWriter& outFile, ContestError* mistake) {
  std::int32_t numContestants = 0;
  if (!readContestantCount(inFile, numContestants, mistake)) return false;
  for (std::int32_t contestant = 0; contestant < numContestants; ++contestant) {
    const std::string_view name = readContestantName(inFile, mistake);
    double score1 = 0, score2 = 0, score3 = 0, score4 = 0, score5 = 0;
    // The first score that cannot be read is the one reported; 0 for the name.
    const int failed = name.empty()                          ? 0
                       : !readScore(inFile, score1, mistake) ? 1
                       : !readScore(inFile, score2, mistake) ? 2
                       : !readScore(inFile, score3, mistake) ? 3
                       : !readScore(inFile, score4, mistake) ? 4
                       : !readScore(inFile, score5, mistake) ? 5
                                                             : -1;
    if (__builtin_expect(failed >= 0, 0)) {
      mistake->numContestants = numContestants;
      mistake->contestant = contestant;
      mistake->scoreNumber = failed;
      mistake->name = std::string(name);  // empty if it is the name that is missing
      if (failed > 0) mistake->nameOffset = inFile.nameOffset();
      return false;
    }
    writeFinalScore(outFile, name, score1, score2, score3, score4, score5);
  }
  return true;
}
