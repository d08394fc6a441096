#include "score_contest.h"

#include <cstdint>
#include <string>
#include <utility>

#include "final_score.h"

bool scoreContest(ContestReader& inFile, ResultsWriter& outFile, ContestError* mistake) {
  std::int32_t numContestants = 0;
  if (!readContestantCount(inFile, numContestants, mistake)) return false;

  for (std::int32_t contestant = 0; contestant < numContestants; ++contestant) {
    // What the report needs to say where a mistake is, should one come.
    auto inContext = [&](std::string name, int scoreNumber) {
      mistake->numContestants = numContestants;
      mistake->contestant = contestant;
      mistake->name = std::move(name);
      mistake->scoreNumber = scoreNumber;
      return false;
    };
    std::string name = readContestantName(inFile, mistake);
    if (name.empty()) return inContext("", 0);
    // Where the name started, should the report need to point at it.
    const std::int64_t nameOffset = inFile.offset() - static_cast<std::int64_t>(name.size());
    double score1 = 0, score2 = 0, score3 = 0, score4 = 0, score5 = 0;
    double* const scores[] = {&score1, &score2, &score3, &score4, &score5};
    for (int i = 0; i < 5; ++i) {
      if (!readScore(inFile, *scores[i], mistake)) {
        mistake->nameOffset = nameOffset;
        return inContext(std::move(name), i + 1);
      }
    }
    writeFinalScore(outFile, std::move(name), score1, score2, score3, score4, score5);
  }
  return true;
}
