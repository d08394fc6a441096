// The one run of the program, from a contest file's bytes to what the run
// makes of them: the results, what it tells of the file, the exit status.
// The console program, the page, the fuzz target and the tests call it; the
// files, the console and the signals stay with the caller.
#ifndef CONTEST_SCORER_CONTEST_RUN_H_
#define CONTEST_SCORER_CONTEST_RUN_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"
#include "diagnostic.h"
#include "line_scorer.h"
#include "whitespace_map.h"

inline constexpr char kContestFile[] = "corvanta.dat";
inline constexpr char kResultsFile[] = "results.dat";

// The one line on standard output, once the results are saved.
inline constexpr char kCompletionMessage[] =
    "Calculates scores saved to results.dat, please check by opening it through a text editor "
    "(eg. Notepad)\n";

// What a caller tells the run beyond the bytes.
struct RunSettings {
  std::string fileName = kContestFile;  // as the report calls the contest file
  std::string lineEnd = "\n";           // of each results line
  bool windows = false;                 // advice in the words of Windows' Explorer
  // The names in the contest file's folder, and whether a name is the
  // contest file itself, for a warning of a second contest beside it: asked
  // once the contest is scored; none where the caller has no folder.
  std::function<std::vector<std::string>()> namesBeside;
  std::function<bool(const std::string&)> isContestFile;
  // How the file is read and the results buffered: the fastest by default;
  // tests and the fuzz target pick others, which must give the same run.
  std::size_t blockSize = 1 << 16;
  WhitespaceMapper mapWhitespace = fastestWhitespaceMapper();
  LineScorer scoreLines = fastestLineScorer();
  std::size_t resultsBufferSize = 1 << 17;
};

// What one run made of the contest file.
struct RunOutcome {
  int status = 0;       // the exit status: 0 where every contestant was scored
  bool scored = false;  // `results` holds every results line, flushed to it
  // Where `results` did not take every byte: why (the sink's words), for
  // the caller to tell with what it knows of the file. "" otherwise.
  std::string resultsError;
  // The errors of the contest file, in file order, where it could not be
  // scored; the warnings of what was read, where it was.
  Diagnostics findings;
};

// Reads the contest from `contest`, scores it into `results` and says what
// it found. On a mistake in the file, or a read error, `results` holds part
// of the results, which the caller must discard. REQUIRES: `contest` is
// read through this call alone.
RunOutcome runContest(ByteSource& contest, ByteSink& results, const RunSettings& settings);

#endif  // CONTEST_SCORER_CONTEST_RUN_H_
