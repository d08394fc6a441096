// The final score: a trimmed mean of five judges' scores.
#ifndef CONTEST_SCORER_FINAL_SCORE_H_
#define CONTEST_SCORER_FINAL_SCORE_H_

#include <initializer_list>

// Returns the lowest of the five scores.
inline double lowestOfFive(double score1, double score2, double score3, double score4,
                           double score5) {
  double lowest = score1;
  for (double score : {score2, score3, score4, score5}) {
    if (lowest > score) lowest = score;
  }
  return lowest;
}

// Returns the highest of the five scores.
inline double highestOfFive(double score1, double score2, double score3, double score4,
                            double score5) {
  double highest = score1;
  for (double score : {score2, score3, score4, score5}) {
    if (score > highest) highest = score;
  }
  return highest;
}

// Returns the final score: the mean of the five scores less one lowest and
// one highest. (Inline, with the two above, as the run calls it for every
// contestant.)
inline double finalScore(double score1, double score2, double score3, double score4,
                         double score5) {
  // The order of the operations is part of the result: floating-point
  // arithmetic is not associative.
  double total = score1 + score2 + score3 + score4 + score5;
  total -= lowestOfFive(score1, score2, score3, score4, score5);
  total -= highestOfFive(score1, score2, score3, score4, score5);
  total /= 3.0;
  return total;
}

#endif  // CONTEST_SCORER_FINAL_SCORE_H_
