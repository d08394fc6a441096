// The final score, a trimmed mean of five judges' scores, and its line in
// results.dat.
#ifndef CONTEST_SCORER_FINAL_SCORE_H_
#define CONTEST_SCORER_FINAL_SCORE_H_

#include <string>

#include "results_writer.h"

// Returns the lowest of the five scores.
double lowestOfFive(double score1, double score2, double score3, double score4, double score5);

// Returns the highest of the five scores.
double highestOfFive(double score1, double score2, double score3, double score4, double score5);

// Returns the final score: the mean of the five scores less one lowest and
// one highest.
double finalScore(double score1, double score2, double score3, double score4, double score5);

// Writes the line "name final-score" to outFile, where the final score is the
// mean of the five scores less one lowest and one highest, in fixed notation
// with two decimals (see ResultsWriter::writeLine).
// REQUIRES: the scores are finite (readScore's are 0 to 10).
void writeFinalScore(ResultsWriter& outFile, std::string name, double score1, double score2,
                     double score3, double score4, double score5);

#endif  // CONTEST_SCORER_FINAL_SCORE_H_
