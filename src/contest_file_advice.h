// What to tell an organiser whose contest file is not where the run looks,
// or sits beside other files that may be the one meant.
#ifndef CONTEST_SCORER_CONTEST_FILE_ADVICE_H_
#define CONTEST_SCORER_CONTEST_FILE_ADVICE_H_

#include <string>
#include <vector>

// What the run found where it looked (the working directory) and beside
// the program.
struct Surroundings {
  std::vector<std::string> names;  // the names of the files where it looked
  std::string programFolder;       // where the program is, or "" if unknown
  bool besideProgram = false;      // the contest file is in programFolder
  bool windows = false;            // the advice speaks of Explorer and the .exe
};

// Returns the advice for a contest file named `fileName` that is not where
// the run looked, without "hint: " and the line end: the file the user
// most likely meant and how to put it right (a name that Explorer shows
// without its .txt, another spelling, the file beside the program while the
// run looked elsewhere), or, with nothing alike, where the file must be.
std::string missingFileAdvice(const std::string& fileName, const Surroundings& around);

// After `fileName` was scored: a warning line (with its line end) if
// `names` holds another that looks like the contest meant, a copy or a
// download of it ("corvanta (1).dat", "corvanta - Copy.dat"), the name
// with a hidden .txt, or in other letters; else "".
std::string otherContestFileWarning(const std::string& fileName,
                                    const std::vector<std::string>& names);

// The longest contest that shippedSampleWarning() may take for the sample.
std::size_t longestSample();

// After `fileName` was scored: a warning line (with its line end) if it
// held `contents`, the sample that comes with the program on Windows,
// unchanged; else "".
std::string shippedSampleWarning(const std::string& fileName, const std::string& contents);

// The names of the files in `folder`, at most a few thousand; none if it
// cannot be read.
std::vector<std::string> namesIn(const std::string& folder);

#endif  // CONTEST_SCORER_CONTEST_FILE_ADVICE_H_
