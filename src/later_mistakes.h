// The mistakes after the first, so that one run names them all: found in a
// file laid out one contestant a line, as nearly all are.
#ifndef CONTEST_SCORER_LATER_MISTAKES_H_
#define CONTEST_SCORER_LATER_MISTAKES_H_

#include <cstddef>
#include <string>
#include <vector>

#include "contest_error.h"

class ByteSource;

// The most mistakes a run reports; the rest are counted.
inline constexpr std::size_t kMostMistakes = 20;

// A mistake after the first, with the piece of the file it lies in.
struct LaterMistake {
  ContestError error;   // its offsets counted from the start of `lines`
  std::string lines;    // the contestant's line, and the line after it
  long lineNumber = 0;  // of the contestant's line
};

// Reads `contest` from its start and returns the mistakes after `first`, the
// first mistake the run found, in file order: after a mistake on a line,
// reading resumes at the next line, which starts the next contestant. At
// most `most` are returned; `*more` is set to how many more there are.
// Returns none where that cannot be sure: the file is not laid out one
// contestant a line up to `first` (the count alone on its line, then each
// contestant's name and five scores on a line of their own), `first` is no
// score that is not a number, or the file cannot be read. Stops, with what
// it found, where the layout changes after `first`. Nothing after the
// count's last contestant is read.
std::vector<LaterMistake> laterMistakes(ByteSource& contest, const ContestError& first,
                                        std::size_t most, std::size_t* more);

#endif  // CONTEST_SCORER_LATER_MISTAKES_H_
