// The wait for a key press, on a pseudo-terminal as a user at a console sees it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"

namespace {

const char kMessage[] =
    "Calculates scores saved to results.dat, please check by opening it through a text editor "
    "(eg. Notepad)";
const char kPrompt[] = "Press any key to continue . . . ";

// How the scorer is started on the terminal.
struct Start {
  // Standard output to this file instead of the terminal.
  std::string outputFile;
  // In a process group of its own, as a shell with job control starts a job,
  // in the foreground or not. Otherwise it leads the terminal's session.
  enum { kSessionLeader, kForegroundJob, kBackgroundJob } group = kSessionLeader;
  // Shell commands run after the scorer, on the same terminal.
  std::string thenShell;
  // A signal the scorer starts with ignored, as under nohup; 0 for none.
  int ignored = 0;
  // The terminal set non-blocking, as a program run before may leave it.
  bool nonBlocking = false;
};

// Runs the scorer in place of this process, under its emulator in a cross
// build (CONTEST_SCORER_EMULATOR, as run_program.cc takes it).
[[noreturn]] void execScorer() {
  std::vector<std::string> words;
  std::istringstream emulator(CONTEST_SCORER_EMULATOR);
  for (std::string word; emulator >> word;) words.push_back(word);
  words.push_back(CONTEST_SCORER);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// The scorer on a pseudo-terminal in `directory`.
class TerminalRun {
 public:
  explicit TerminalRun(const std::string& directory, const Start& start = {}) {
    int pidPipe[2];
    if (pipe(pidPipe) != 0) return;
    child_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (child_ == 0) {
      close(pidPipe[0]);
      if (chdir(directory.c_str()) != 0) _exit(127);
      if (start.ignored != 0) ::signal(start.ignored, SIG_IGN);
      if (start.nonBlocking) fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
      if (start.group == Start::kSessionLeader) {
        if (!start.outputFile.empty()) {
          int out = open(start.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
          dup2(out, 1);
        }
        if (!start.thenShell.empty()) {
          const std::string command =
              std::string(CONTEST_SCORER_EMULATOR) + " \"$0\"; " + start.thenShell;
          execl("/bin/sh", "sh", "-c", command.c_str(), CONTEST_SCORER, nullptr);
        }
        execScorer();
      }
      // The session leader stays as the job's parent, as a shell does, so
      // that the job's process group is not orphaned and can be stopped.
      pid_t job = fork();
      if (job == 0) {
        setpgid(0, 0);
        if (start.group == Start::kForegroundJob) {
          ::signal(SIGTTOU, SIG_IGN);
          tcsetpgrp(0, getpgrp());
          ::signal(SIGTTOU, SIG_DFL);
        }
        execScorer();
      }
      setpgid(job, job);
      ssize_t ignored = write(pidPipe[1], &job, sizeof job);
      (void)ignored;
      int status = 0;
      waitpid(job, &status, 0);
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    close(pidPipe[1]);
    pid_ = child_;
    if (start.group != Start::kSessionLeader &&
        read(pidPipe[0], &pid_, sizeof pid_) != static_cast<ssize_t>(sizeof pid_)) {
      pid_ = -1;
    }
    close(pidPipe[0]);
  }
  ~TerminalRun() {
    if (child_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Reads the terminal until `text` has appeared or `seconds` have passed.
  bool waitFor(const std::string& text, int seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (screen_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      readSome(100);
    }
    return true;
  }

  // True if the program is still running after `milliseconds`.
  bool stillRunningAfter(int milliseconds) {
    readSome(milliseconds);
    return waitpid(child_, &status_, WNOHANG) == 0;
  }

  // The state letter of the scorer in /proc: 'T' when stopped.
  char state() const {
    std::string stat = readFile("/proc/" + std::to_string(pid_) + "/stat");
    std::string::size_type close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
  }

  // Waits up to `seconds` for the scorer to reach `wanted` state.
  bool reachesState(char wanted, int seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (state() != wanted) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      readSome(20);
    }
    return true;
  }

  // The terminal's modes, as the program sees them.
  termios modes() const {
    termios modes{};
    tcgetattr(master_, &modes);
    return modes;
  }

  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  void signal(int number) { kill(pid_, number); }

  // Waits up to `seconds` for the program to end; returns its wait status,
  // or -1 if it did not end (it is then killed).
  int finish(int seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (waitpid(child_, &status_, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      readSome(20);
    }
    exited_ = true;
    while (readSome(0)) {
    }
    return status_;
  }

  const std::string& screen() const { return screen_; }

 private:
  bool readSome(int milliseconds) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, milliseconds) <= 0) return false;
    char data[4096];
    ssize_t n = read(master_, data, sizeof data);
    if (n <= 0) return false;
    screen_.append(data, static_cast<std::size_t>(n));
    return true;
  }

  pid_t child_ = -1;  // the process forkpty started
  pid_t pid_ = -1;    // the scorer: the child itself, or the job it started
  int master_ = -1;
  int status_ = 0;
  bool exited_ = false;
  std::string screen_;
};

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

TEST(KeyPressWait, WaitsForOneKeyThenRestoresTheTerminal) {
  // Ctrl-C is a key like any other here: it must not leave the terminal raw.
  for (const char* key : {"x", "\x03", "\x1b[A"}) {
    SCOPED_TRACE(key);
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", "1\nLee 5 5 5 5 5\n");
    TerminalRun run(dir.path());
    termios before = run.modes();
    ASSERT_TRUE(run.waitFor(kPrompt)) << run.screen();
    EXPECT_EQ(run.screen().find(kMessage), 0u) << run.screen();
    EXPECT_LT(run.screen().find(kMessage), run.screen().find(kPrompt));
    EXPECT_EQ(readFile(dir / "results.dat"), "Lee 5.00\n");  // complete before the wait

    ASSERT_TRUE(run.stillRunningAfter(300));
    termios waiting = run.modes();
    EXPECT_EQ(waiting.c_lflag & (ICANON | ECHO), 0u);
    run.type(key);
    int status = run.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(sameModes(run.modes(), before));
    EXPECT_EQ(run.screen().find("^C"), std::string::npos) << "the key was echoed";
  }
}

// A window opened just for the run stays open after an error, whichever
// step failed.
TEST(KeyPressWait, WaitsAfterAnErrorToo) {
  struct Case {
    const char* what;
    std::function<void(const ScratchDirectory&)> setUp;
    const char* error;
  } cases[] = {
      {"no contest file", [](const ScratchDirectory&) {},
       "contest-scorer: corvanta.dat: cannot open"},
      {"results.dat cannot be replaced",
       [](const ScratchDirectory& dir) {
         writeFile(dir / "corvanta.dat", "0\n");
         ASSERT_EQ(symlink("gone/results.dat", (dir / "results.dat").c_str()), 0);
       },
       "contest-scorer: results.dat: cannot replace it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    c.setUp(dir);
    TerminalRun run(dir.path());
    ASSERT_TRUE(run.waitFor(kPrompt)) << run.screen();
    EXPECT_EQ(run.screen().find(c.error), 0u) << run.screen();
    ASSERT_TRUE(run.stillRunningAfter(100));
    run.type("q");
    int status = run.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
}

// A terminal left non-blocking answers a read at once with EAGAIN: the
// wait still waits for the key, and leaves the flag as it found it.
TEST(KeyPressWait, WaitsOnANonBlockingTerminalToo) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", "1\nLee 5 5 5 5 5\n");
  Start start;
  start.nonBlocking = true;
  start.thenShell =
      "f=$(sed -n 's/^flags:[[:space:]]*//p' /proc/self/fdinfo/0); "
      "[ $((0$f & 04000)) -ne 0 ] && echo STILL-NONBLOCKING";
  TerminalRun run(dir.path(), start);
  ASSERT_TRUE(run.waitFor(kPrompt)) << run.screen();
  // The prompt's line is ended once the wait is over: not before the key.
  EXPECT_FALSE(run.waitFor(std::string(kPrompt) + "\r\n", 1)) << run.screen();
  run.type("k");
  int status = run.finish();
  ASSERT_TRUE(WIFEXITED(status)) << run.screen();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(run.screen().find("STILL-NONBLOCKING"), std::string::npos) << run.screen();
}

TEST(KeyPressWait, ASignalIgnoredByTheCallerStaysIgnored) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", "0\n");
  Start start;
  start.ignored = SIGHUP;
  TerminalRun run(dir.path(), start);
  ASSERT_TRUE(run.waitFor(kPrompt)) << run.screen();
  run.signal(SIGHUP);
  ASSERT_TRUE(run.stillRunningAfter(300));
  run.type("k");
  int status = run.finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(KeyPressWait, ASignalThatEndsTheWaitRestoresTheTerminal) {
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", "0\n");
    TerminalRun run(dir.path());
    termios before = run.modes();
    ASSERT_TRUE(run.waitFor(kPrompt)) << run.screen();
    ASSERT_TRUE(run.stillRunningAfter(100));
    run.signal(signal);
    int status = run.finish();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(sameModes(run.modes(), before));
  }
}

// Ctrl-Z, then fg: the shell gets a sane terminal while the job is stopped,
// and the wait its raw mode back once the job goes on.
TEST(KeyPressWait, ASuspendedWaitGivesTheTerminalBackUntilContinued) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", "0\n");
  Start start;
  start.group = Start::kForegroundJob;
  TerminalRun run(dir.path(), start);
  termios before = run.modes();
  ASSERT_TRUE(run.waitFor(kPrompt)) << run.screen();
  ASSERT_TRUE(run.stillRunningAfter(100));
  EXPECT_EQ(run.modes().c_lflag & ICANON, 0u);

  for (int round = 1; round <= 2; ++round) {  // and again: the handler stays
    SCOPED_TRACE(round);
    run.signal(SIGTSTP);
    ASSERT_TRUE(run.reachesState('T'));
    EXPECT_TRUE(sameModes(run.modes(), before));

    run.signal(SIGCONT);
    ASSERT_TRUE(run.reachesState('S'));
    ASSERT_TRUE(run.stillRunningAfter(100));
    // The handler sets raw mode again once the job runs, which on a busy
    // machine may be a while after it is seen sleeping.
    for (int tries = 0; tries < 500 && (run.modes().c_lflag & (ICANON | ECHO)) != 0; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(run.modes().c_lflag & (ICANON | ECHO), 0u);
  }
  run.type("k");
  int status = run.finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(sameModes(run.modes(), before));
}

// No prompt and no wait where nobody could answer it: the prompt would go
// to a file, or the job runs in the background, where reading the terminal
// would stop it.
TEST(KeyPressWait, DoesNotWaitWhereNobodyCanAnswer) {
  ScratchDirectory captures;
  Start toFile;
  toFile.outputFile = captures / "log.txt";
  Start background;
  background.group = Start::kBackgroundJob;
  for (const Start& start : {toFile, background}) {
    SCOPED_TRACE(start.outputFile.empty() ? "in the background" : "output to a file");
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", "1\nLee 5 5 5 5 5\n");
    TerminalRun run(dir.path(), start);
    int status = run.finish();
    ASSERT_TRUE(WIFEXITED(status)) << run.screen();
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string shown = start.outputFile.empty() ? run.screen() : readFile(start.outputFile);
    EXPECT_NE(shown.find(kMessage), std::string::npos) << shown;
    EXPECT_EQ(shown.find(kPrompt), std::string::npos) << shown;
    EXPECT_EQ(readFile(dir / "results.dat"), "Lee 5.00\n");
  }
}

// What is typed while the program waits, beyond the one key (the rest of a
// paste), must not reach the shell as a command: a paste larger than the
// terminal's buffer too, which arrives in pieces after the first of them has
// ended the wait.
TEST(KeyPressWait, DiscardsWhatWasTypedDuringTheWait) {
  std::string paste;
  while (paste.size() < 1000) paste += "echo LEAKED\n";
  struct Case {
    const char* what;
    std::vector<std::string> typed;  // piece by piece
    int quietMilliseconds;           // after the wait, before the shell is tried
  } cases[] = {
      {"a line", {"echo HI; rm -rf some-folder-of-yours\n"}, 300},
      {"16 KB, as a terminal hands it on", std::vector<std::string>(16, paste), 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", "0\n");
    Start start;
    start.thenShell = "read -r line; echo \"GOT[$line]\"";
    TerminalRun run(dir.path(), start);
    ASSERT_TRUE(run.waitFor(kPrompt)) << run.screen();
    ASSERT_TRUE(run.stillRunningAfter(100));
    for (const std::string& piece : c.typed) {
      run.type(piece);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(run.waitFor(std::string(kPrompt) + "\r\n")) << run.screen();
    ASSERT_TRUE(run.stillRunningAfter(c.quietMilliseconds));
    run.type("clean\n");
    ASSERT_TRUE(run.waitFor("GOT[")) << run.screen();
    run.finish();
    EXPECT_NE(run.screen().find("GOT[clean]"), std::string::npos) << run.screen();
  }
}

}  // namespace
