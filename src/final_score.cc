#include "final_score.h"

#include "results_writer.h"

// The name comes by value, as the caller has no more use for it.
void writeFinalScore(ResultsWriter& outFile,
                     // cppcheck-suppress passedByValue
                     std::string name,  // NOLINT(performance-unnecessary-value-param)
                     double score1, double score2, double score3, double score4, double score5) {
  outFile.writeLine(name, finalScore(score1, score2, score3, score4, score5));
}
