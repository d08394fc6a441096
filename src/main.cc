// contest-scorer: scores the contest in corvanta.dat into results.dat, both in
// the working directory. Arguments are ignored.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "contest_error.h"
#include "contest_stream.h"
#include "key_press_wait.h"
#include "results_stream.h"
#include "safe_replace.h"
#include "score_contest.h"

namespace {

constexpr char kProgram[] = "contest-scorer";
constexpr char kContestFile[] = "corvanta.dat";
constexpr char kResultsFile[] = "results.dat";
constexpr char kCompletionMessage[] =
    "Calculates scores saved to results.dat, please check by opening it through a text editor "
    "(eg. Notepad)";

void reportError(const char* file, const std::string& what) {
  std::cerr << kProgram << ": " << file << ": " << what << std::endl;
}

std::string contestFileProblem(int error) {
  std::error_code ignored;
  return std::string("cannot open: ") + std::strerror(error) + " (looked in " +
         std::filesystem::current_path(ignored).string() + ")";
}

// Scores the contest and replaces results.dat; returns the exit status.
int scoreContestFile() {
  // Binary, so that offsets in error reports are byte offsets; the reader
  // takes a carriage return for whitespace.
  std::ifstream contestFile(kContestFile, std::ios::in | std::ios::binary);
  if (!contestFile.is_open()) {
    reportError(kContestFile, contestFileProblem(errno));
    return 1;
  }
  std::error_code ignored;
  if (std::filesystem::is_directory(kContestFile, ignored)) {
    reportError(kContestFile, contestFileProblem(EISDIR));
    return 1;
  }

  ReplacementFile results(kResultsFile, std::string(kProgram) + ": interrupted; " + kResultsFile +
                                            " is left as it was");
  if (!results.error().empty()) {
    reportError(kResultsFile, results.error());
    return 1;
  }
  ContestStream inFile(*contestFile.rdbuf());
  ResultsStream outFile(results.buffer());
  if (std::optional<ContestError> mistake = scoreContest(inFile, outFile)) {
    inFile.clear();
    std::cerr << describeContestError(inFile, *mistake, kProgram, kContestFile) << std::flush;
    return 1;
  }
  contestFile.close();
  std::string writeProblem = results.commit();
  if (!writeProblem.empty()) {
    reportError(kResultsFile, writeProblem);
    return 1;
  }
  std::cout << kCompletionMessage << std::endl;
  return 0;
}

}  // namespace

int main() {
#ifdef SIGXFSZ
  // Past a file-size limit a write should fail with an error we report, not
  // kill the run with the temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  int status = scoreContestFile();
  waitForKeyPress();
  return status;
}
