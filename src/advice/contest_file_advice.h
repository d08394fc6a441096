// What to tell an organiser whose contest file is not where the run looks,
// or sits beside other files that may be the one meant.
#ifndef CONTEST_SCORER_CONTEST_FILE_ADVICE_H_
#define CONTEST_SCORER_CONTEST_FILE_ADVICE_H_

#include <functional>
#include <string>
#include <vector>

#include "diagnostic.h"

// How the program was started, for a hint's command that starts it again.
struct ProgramStart {
  std::string folder;                   // where the program is, or "" if unknown
  std::string name = "contest-scorer";  // its file name in `folder`
  // What starts it from any folder: the name the PATH found it by, or an
  // absolute path (POSIX).
  std::string anywhere = "contest-scorer";
};

// What the run found where it looked (the working directory) and beside
// the program.
struct WhereLooked {
  std::vector<std::string> names;  // the names of the files where it looked
  ProgramStart program;            // the program, as it was started
  bool besideProgram = false;      // the contest file is in program.folder
  bool windows = false;            // the advice speaks of Explorer and the .exe
  // The folders where it looked that hold a file of the contest's name.
  std::vector<std::string> foldersHolding;
};

// Returns the advice for a contest file named `fileName` that is not where
// the run looked, without "hint: " and the line end: the file the user
// most likely meant and how to put it right (a name that Explorer shows
// without its .txt, another spelling, the file beside the program while the
// run looked elsewhere), or, with nothing alike, where the file must be.
std::string missingFileAdvice(const std::string& fileName, const WhereLooked& around);

// After `fileName` was scored: a warning if `names` holds another that
// looks like the contest meant, a copy or a download of it ("corvanta
// (1).dat", "corvanta - Copy.dat"), the name with a hidden .txt, or in other
// letters; a name for which `isContestFile` is true is the contest file
// itself (on Windows, any spelling is), and is not named. On Windows
// (`windows`), a name with a hidden .txt comes with how Explorer shows it.
void warnOfOtherContestFile(const std::string& fileName, const std::vector<std::string>& names,
                            const std::function<bool(const std::string&)>& isContestFile,
                            bool windows, Diagnostics* findings);

// The longest contest that warnOfShippedSample() may take for the sample.
std::size_t longestSample();

// True if `contents` are the sample that comes with the program, unchanged:
// as the Windows ZIP ships it, with CR LF, or (`anyLineEnds`) with line
// feeds too, as the sources hold it.
bool isShippedSample(const std::string& contents, bool anyLineEnds);

// The advice for a contest file named `fileName` that could not be opened:
// one the user may not read (`denied`), or a folder of that name (whether
// it holds a file of that name inside, `fileInside`, with the command that
// runs `program` in it); on Windows (`windows`) in Explorer's words.
std::string accessAdvice(const std::string& fileName, bool denied, bool fileInside,
                         const ProgramStart& program, bool windows);

// The advice for a results file that cannot be written where the folder
// may not be written by this user: to score a copy in a folder of theirs,
// with the command that runs `program` there.
std::string copyElsewhereAdvice(const std::string& fileName, const ProgramStart& program,
                                bool windows);

// After `fileName` was scored: a warning if it held `contents`, the sample
// that comes with the program on Windows, unchanged.
void warnOfShippedSample(const std::string& fileName, const std::string& contents,
                         Diagnostics* findings);

// The names of the files in `folder`, at most a few thousand; none if it
// cannot be read.
std::vector<std::string> namesIn(const std::string& folder);

// The folders in `folder` that hold a file named `fileName`, in the order
// of their names, a few at most; none if it cannot be read.
std::vector<std::string> foldersHolding(const std::string& folder, const std::string& fileName);

#endif  // CONTEST_SCORER_CONTEST_FILE_ADVICE_H_
