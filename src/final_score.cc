#include "final_score.h"

double lowestOfFive(double score1, double score2, double score3, double score4, double score5) {
  double lowest = score1;
  for (double score : {score2, score3, score4, score5}) {
    if (lowest > score) lowest = score;
  }
  return lowest;
}

double highestOfFive(double score1, double score2, double score3, double score4, double score5) {
  double highest = score1;
  for (double score : {score2, score3, score4, score5}) {
    if (score > highest) highest = score;
  }
  return highest;
}

double finalScore(double score1, double score2, double score3, double score4, double score5) {
  // The order of the operations is part of the result: floating-point
  // arithmetic is not associative.
  double total = score1 + score2 + score3 + score4 + score5;
  total -= lowestOfFive(score1, score2, score3, score4, score5);
  total -= highestOfFive(score1, score2, score3, score4, score5);
  total /= 3.0;
  return total;
}

// The name comes by value, as the caller has no more use for it.
void writeFinalScore(ResultsWriter& outFile,
                     // cppcheck-suppress passedByValue
                     std::string name,  // NOLINT(performance-unnecessary-value-param)
                     double score1, double score2, double score3, double score4, double score5) {
  outFile.writeLine(name, finalScore(score1, score2, score3, score4, score5));
}
