// The scoring of a whole contest file, from the count to the last contestant.
#ifndef CONTEST_SCORER_SCORE_CONTEST_H_
#define CONTEST_SCORER_SCORE_CONTEST_H_

#include "contest_reader.h"
#include "results_writer.h"

// Reads the number of contestants from inFile, then each contestant's name and
// five scores, and writes each contestant's line to outFile in file order.
// Nothing after the last announced contestant is scored; it is read to tell
// what it holds (to inFile's reporter). At a mistake in the contest file (or
// a read error) reads on as far as it can, so that every mistake is handed
// to the reporter, and returns false; what outFile holds then is partial and
// must be discarded. Closes inFile.
[[nodiscard]] bool scoreContest(ContestReader& inFile, ResultsWriter& outFile);

#endif  // CONTEST_SCORER_SCORE_CONTEST_H_
