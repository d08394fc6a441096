// How many judges score each contestant: the one constant a contest of
// another number of judges changes.
#ifndef CONTEST_SCORER_SCORES_PER_CONTESTANT_H_
#define CONTEST_SCORER_SCORES_PER_CONTESTANT_H_

#include <cstddef>

// Each contestant has one name and this many scores, the judges'. (A build
// for another number of judges defines CONTEST_SCORER_SCORES.)
#ifndef CONTEST_SCORER_SCORES
#define CONTEST_SCORER_SCORES 5
#endif
inline constexpr std::size_t kScoresPerContestant = CONTEST_SCORER_SCORES;
static_assert(kScoresPerContestant <= 10, "the reports say the number in words");

#endif  // CONTEST_SCORER_SCORES_PER_CONTESTANT_H_
