// The scoring of a whole contest file, from the count to the last contestant.
#ifndef CONTEST_SCORER_SCORE_CONTEST_H_
#define CONTEST_SCORER_SCORE_CONTEST_H_

#include "contest_error.h"
#include "contest_reader.h"
#include "results_writer.h"

// Reads the number of contestants from inFile, then each contestant's name and
// five scores, and writes each contestant's line to outFile in file order.
// Nothing after the last announced contestant is read. Returns false at the
// first mistake in the contest file (or read error), with `*mistake` set; what
// outFile holds then is partial and must be discarded.
[[nodiscard]] bool scoreContest(ContestReader& inFile, ResultsWriter& outFile,
                                ContestError* mistake);

#endif  // CONTEST_SCORER_SCORE_CONTEST_H_
