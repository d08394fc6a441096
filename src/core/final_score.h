// The final score: a trimmed mean of the judges' scores, one lowest and one
// highest dropped. Arithmetic alone.
#ifndef CONTEST_SCORER_FINAL_SCORE_H_
#define CONTEST_SCORER_FINAL_SCORE_H_

#include <array>
#include <cstddef>

#include "scores_per_contestant.h"

static_assert(kScoresPerContestant >= 3, "a score must be left when the extremes are dropped");

// One contestant's scores, in reading order.
using Scores = std::array<double, kScoresPerContestant>;

// Returns the lowest of the scores.
inline double lowestScore(const Scores& scores) {
  double lowest = scores[0];
  for (std::size_t i = 1; i < scores.size(); ++i) {
    if (lowest > scores[i]) lowest = scores[i];
  }
  return lowest;
}

// Returns the highest of the scores.
inline double highestScore(const Scores& scores) {
  double highest = scores[0];
  for (std::size_t i = 1; i < scores.size(); ++i) {
    if (scores[i] > highest) highest = scores[i];
  }
  return highest;
}

// Returns the final score: (the sum in reading order, less the lowest, less
// the highest) / (kScoresPerContestant - 2). Inline, with the two above, as
// the run calls it for every contestant.
inline double finalScore(const Scores& scores) {
  // The order of the operations is part of the result: floating-point
  // arithmetic is not associative, and the mean of the middle scores would
  // differ in the last digit now and then.
  double total = scores[0];
  for (std::size_t i = 1; i < scores.size(); ++i) total += scores[i];
  total -= lowestScore(scores);
  total -= highestScore(scores);
  total /= static_cast<double>(kScoresPerContestant - 2);
  return total;
}

#endif  // CONTEST_SCORER_FINAL_SCORE_H_
