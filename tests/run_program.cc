#include "run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// A copy of the scorer that any user may run: the build tree may lie in a
// folder only its owner can enter (a clone made in `mktemp -d`), and some
// runs are made as nobody.
class ScorerForAnyone {
 public:
  ScorerForAnyone() {
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::group_exec |
                                                     std::filesystem::perms::others_read |
                                                     std::filesystem::perms::others_exec);
    std::filesystem::copy_file(CONTEST_SCORER, path());
  }
  std::string path() const { return folder_ / "contest-scorer"; }

 private:
  ScratchDirectory folder_;
};

// The words of CONTEST_SCORER_EMULATOR ("qemu-aarch64 -L /usr/aarch64-linux-gnu"),
// which a cross build's tests run the scorer under; none for a native one.
std::vector<std::string> emulatorWords() {
  std::vector<std::string> words;
  std::string word;
  for (const char* c = CONTEST_SCORER_EMULATOR;; ++c) {
    if (*c == ' ' || *c == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*c == '\0') break;
    } else {
      word += *c;
    }
  }
  return words;
}

}  // namespace

RunResult runScorer(const std::string& directory, const RunOptions& options) {
  static const ScorerForAnyone forAnyone;
  const std::string scorer = options.unprivileged ? forAnyone.path() : CONTEST_SCORER;
  ScratchDirectory captures;
  std::string outPath = captures / "out", errPath = captures / "err";
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(directory.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const std::string& setting : options.environment) putenv(strdup(setting.c_str()));
    rlimit noCore{0, 0};  // SIGQUIT would dump core in the scratch directory
    setrlimit(RLIMIT_CORE, &noCore);
    if (options.unprivileged && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0) _exit(126);
    }
    if (options.inChild) options.inChild();
    // The run gets the three streams alone, nothing the test or its caller
    // left open.
    close_range(3, ~0U, 0);
    if (options.memoryLimit >= 0) {
      rlimit limit{static_cast<rlim_t>(options.memoryLimit),
                   static_cast<rlim_t>(options.memoryLimit)};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (options.fileSizeLimit >= 0) {
      rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                   static_cast<rlim_t>(options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    for (const std::string& word : options.wrapper) argv.push_back(const_cast<char*>(word.c_str()));
    // A scorer built for another processor runs under its emulator.
    static std::vector<std::string> emulator = emulatorWords();
    for (const std::string& word : emulator) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(const_cast<char*>(scorer.c_str()));
    for (const std::string& argument : options.arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (options.whileRunning) options.whileRunning(pid);
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult result;
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

std::string largeContest(int count) {
  std::string contest = std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) {
    contest += "Contestant" + std::to_string(i) + " 9.5 8 7.25 6.5 10\n";
  }
  return contest;
}

std::string largeResults(int count) {
  std::string results;
  for (int i = 0; i < count; ++i) results += "Contestant" + std::to_string(i) + " 8.25\n";
  return results;
}
