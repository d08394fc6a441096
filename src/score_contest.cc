#include "score_contest.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "final_score.h"

namespace {

// Reads and writes one contestant word by word: a line the line scorer does
// not take. Returns 0, or the number of the score that is missing or no
// number (-1 for the name), with `*mistake` set but for its context.
int scoreWordByWord(ContestReader& inFile, ResultsWriter& outFile, ContestError* mistake) {
  double score1 = 0, score2 = 0, score3 = 0, score4 = 0, score5 = 0;
  // Most often the name and the five scores lie in the next kLineReach bytes, and
  // one look at the word bounds finds all six. Otherwise the name is kept
  // in the reader, no string made, and each score is read as it is taken.
  std::string_view words[kWordsInLine];
  const bool inWindow = inFile.readWordsInWindow(words, static_cast<int>(kWordsInLine));
  if (!inWindow) {
    if (!keepContestantName(inFile, mistake)) {
      mistake->name.clear();
      return -1;
    }
    std::fill(words + 1, words + kWordsInLine, std::string_view());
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
    mistake->name = std::string(name);
    return failed;
  }
  outFile.writeWordLine(name, finalScore(score1, score2, score3, score4, score5));
  return 0;
}

}  // namespace

bool scoreContest(ContestReader& inFile, ResultsWriter& outFile, ContestError* mistake) {
  std::int32_t numContestants = 0;
  if (!readContestantCount(inFile, numContestants, mistake)) return false;

  constexpr std::size_t kLinesAtOnce = 64;
  ScoredLine lines[kLinesAtOnce];
  std::int32_t contestant = 0;
  while (contestant < numContestants) {
    // The usual lines, many at a time, as far as they go.
    const std::size_t wanted =
        std::min(kLinesAtOnce, static_cast<std::size_t>(numContestants - contestant));
    const std::size_t taken = inFile.readScoredLines(lines, wanted);
    outFile.writeScoredLines(lines, taken);
    contestant += static_cast<std::int32_t>(taken);
    if (taken == wanted) continue;
    // Then one the line scorer does not take.
    const int failed = scoreWordByWord(inFile, outFile, mistake);
    if (failed != 0) {
      mistake->numContestants = numContestants;
      mistake->contestant = contestant;
      mistake->scoreNumber = std::max(failed, 0);
      return false;
    }
    ++contestant;
  }
  return true;
}
