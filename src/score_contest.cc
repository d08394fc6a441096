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
    // The name stays where it was read, in the reader, until its line is
    // written: no string per contestant.
    if (!keepContestantName(inFile, mistake)) return inContext("", 0);
    double score1 = 0, score2 = 0, score3 = 0, score4 = 0, score5 = 0;
    double* const scores[] = {&score1, &score2, &score3, &score4, &score5};
    for (int i = 0; i < 5; ++i) {
      if (!readScore(inFile, *scores[i], mistake)) {
        // Where the name started, should the report need to point at it.
        mistake->nameOffset = inFile.kept().offset;
        return inContext(std::string(inFile.kept().text), i + 1);
      }
    }
    outFile.writeWordLine(inFile.kept().text, finalScore(score1, score2, score3, score4, score5));
  }
  return true;
}
