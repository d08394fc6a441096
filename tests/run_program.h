// Running the built program in a scratch directory, for end-to-end tests.
#ifndef CONTEST_SCORER_TESTS_RUN_PROGRAM_H_
#define CONTEST_SCORER_TESTS_RUN_PROGRAM_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "scratch_directory.h"

struct RunOptions {
  std::vector<std::string> arguments;
  std::vector<std::string> environment;  // NAME=value, added to the test's own
  // A program that runs the scorer, with its arguments before the scorer's
  // path: strace with a fault to inject, say.
  std::vector<std::string> wrapper;
  long fileSizeLimit = -1;    // RLIMIT_FSIZE in bytes
  long memoryLimit = -1;      // RLIMIT_AS in bytes
  bool unprivileged = false;  // run as nobody when the tests run as root
  // Called in the child just before it runs the scorer: to ignore a signal,
  // to point a standard stream elsewhere.
  std::function<void()> inChild;
  // Called in the parent once the child runs; may signal it.
  std::function<void(pid_t)> whileRunning;
};

struct RunResult {
  int exitStatus = -1;  // -1 if ended by a signal
  int signal = 0;       // the signal that ended it, or 0
  std::string out;
  std::string err;
};

// The user and group the unprivileged runs use: nobody.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// True in a cross build, whose tests run the scorer under an emulator
// (qemu-user): what the emulator does of its own (signals it keeps, the
// memory it needs, a program started by its path alone) is not tested there.
inline bool underEmulator() { return CONTEST_SCORER_EMULATOR[0] != '\0'; }

// Runs the scorer in `directory` with standard input from /dev/null.
RunResult runScorer(const std::string& directory, const RunOptions& options = {});

// A contest of `count` contestants, about 26 bytes each, and its results.
std::string largeContest(int count);
std::string largeResults(int count);

#endif  // CONTEST_SCORER_TESTS_RUN_PROGRAM_H_
