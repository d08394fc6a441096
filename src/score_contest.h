// The scoring of a whole contest file, from the count to the last contestant.
#ifndef CONTEST_SCORER_SCORE_CONTEST_H_
#define CONTEST_SCORER_SCORE_CONTEST_H_

#include <optional>

#include "contest_error.h"
#include "contest_stream.h"
#include "results_stream.h"

// Reads the number of contestants from inFile, then each contestant's name and
// five scores, and writes each contestant's line to outFile in file order.
// Nothing after the last announced contestant is read. Returns the first
// mistake in the contest file, or nothing when every contestant was scored;
// after a mistake, outFile holds a partial result that must be discarded.
std::optional<ContestError> scoreContest(ContestStream& inFile, ResultsStream& outFile);

#endif  // CONTEST_SCORER_SCORE_CONTEST_H_
