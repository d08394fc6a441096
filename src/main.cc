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
#include <vector>

#include "contest_error.h"
#include "key_press_wait.h"
#include "safe_replace.h"
#include "score_contest.h"

namespace {

constexpr char kProgram[] = "contest-scorer";
constexpr char kContestFile[] = "corvanta.dat";
constexpr char kResultsFile[] = "results.dat";
constexpr char kCompletionMessage[] =
    "Calculates scores saved to results.dat, please check by opening it through a text editor "
    "(eg. Notepad)";

// Large reads: the contest file is read once, front to back.
constexpr std::size_t kReadBufferSize = 1 << 18;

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
  std::vector<char> readBuffer(kReadBufferSize);
  std::ifstream inFile;
  inFile.rdbuf()->pubsetbuf(readBuffer.data(), static_cast<std::streamsize>(readBuffer.size()));
  // Binary, so that offsets in error reports are byte offsets; the reader
  // takes a carriage return for whitespace.
  inFile.open(kContestFile, std::ios::in | std::ios::binary);
  if (!inFile.is_open()) {
    reportError(kContestFile, contestFileProblem(errno));
    return 1;
  }
  std::error_code ignored;
  if (std::filesystem::is_directory(kContestFile, ignored)) {
    reportError(kContestFile, contestFileProblem(EISDIR));
    return 1;
  }

  ReplacementFile outFile(kResultsFile);
  if (!outFile.error().empty()) {
    reportError(kResultsFile, outFile.error());
    return 1;
  }
  if (std::optional<ContestError> mistake = scoreContest(inFile, outFile.stream())) {
    inFile.clear();
    std::cerr << describeContestError(inFile, *mistake, kProgram, kContestFile) << std::flush;
    return 1;
  }
  inFile.close();
  std::string writeProblem = outFile.commit();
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
