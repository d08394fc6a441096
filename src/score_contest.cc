#include "score_contest.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "final_score.h"

bool scoreContest(ContestReader& inFile, ResultsWriter& outFile, ContestError* mistake) {
  std::int32_t numContestants = 0;
  if (!readContestantCount(inFile, numContestants, mistake)) return false;

  for (std::int32_t contestant = 0; contestant < numContestants; ++contestant) {
    ScoredLine line;
    if (inFile.readScoredLine(&line)) {  // the usual line, all at once
      outFile.writeWordLine(line.name, line.finalScore);
      continue;
    }
    // What the report needs to say where a mistake is, should one come.
    auto inContext = [&](std::string name, int scoreNumber) {
      mistake->numContestants = numContestants;
      mistake->contestant = contestant;
      mistake->name = std::move(name);
      mistake->scoreNumber = scoreNumber;
      return false;
    };
    double score1 = 0, score2 = 0, score3 = 0, score4 = 0, score5 = 0;
    // Most often the name and the five scores lie in the next 52 bytes, and
    // one look at the word bounds finds all six. Otherwise the name is kept
    // in the reader, no string made, and each score is read as it is taken.
    std::string_view words[6];
    const bool inWindow = inFile.readWordsInWindow(words, 6);
    if (!inWindow) {
      if (!keepContestantName(inFile, mistake)) return inContext("", 0);
      std::fill(words + 1, words + 6, std::string_view());
    }
    // Written out, not a loop over pointers, so that the scores stay in
    // registers; the first that fails is the one reported.
    const int failed = !takeScore(inFile, words[1], score1, mistake)   ? 1
                       : !takeScore(inFile, words[2], score2, mistake) ? 2
                       : !takeScore(inFile, words[3], score3, mistake) ? 3
                       : !takeScore(inFile, words[4], score4, mistake) ? 4
                       : !takeScore(inFile, words[5], score5, mistake) ? 5
                                                                       : 0;
    // A kept name is read only now: reading the scores may have moved it.
    const std::string_view name = inWindow ? words[0] : inFile.kept().text;
    if (failed != 0) {
      // Where the name started, should the report need to point at it.
      mistake->nameOffset = inWindow ? inFile.wordOf(name).offset : inFile.kept().offset;
      return inContext(std::string(name), failed);
    }
    outFile.writeWordLine(name, finalScore(score1, score2, score3, score4, score5));
  }
  return true;
}
