// The wait for a key press, on a pseudo-terminal as a user at a console sees it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "run_program.h"

namespace {

// Starts the real scorer on a pseudo-terminal and checks what a user would see: the text, the exit
// status and the terminal's modes before, during and after the wait. Every read from the master
// side is added to one buffer that the tests search. A test waits for the prompt before it types a
// key or sends a signal, then collects the wait status, and compares the modes while the master is
// still open.
const char kMessage[] =
    "Calculates scores saved to results.dat, please check by opening it through a text editor "
    "(eg. Notepad)";
const char kPrompt[] = "Press any key to continue . . . ";

// The scorer on a pseudo-terminal in `directory`.
class TerminalRun {
 public:
  explicit TerminalRun(const std::string& directory) {
    // The child gets the terminal as its standard input, output and error and sees 0 here; the
    // parent keeps the master end.
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      if (chdir(directory.c_str()) == 0) execl(CONTEST_SCORER, CONTEST_SCORER, nullptr);
      // Reached only if chdir or execl failed; _exit keeps the forked copy of the test from
      // running on.
      _exit(127);
    }
  }
  ~TerminalRun() {
    // A child already reaped by finish() is left alone, since its pid may belong to another
    // process by then.
    if (pid_ > 0 && !exited_) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
    if (master_ >= 0) close(master_);
  }

  // Reads the terminal until `text` has appeared or `seconds` have passed.
  bool waitFor(const std::string& text, int seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (screen_.find(text) == std::string::npos) {
      // A failed read may only mean 100 ms of silence, so the deadline alone gives up.
      if (std::chrono::steady_clock::now() > deadline || !readSome(100)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
      }
    }
    return true;
  }

  // True if the program is still running after `milliseconds`.
  bool stillRunningAfter(int milliseconds) {
    readSome(milliseconds);
    return waitpid(pid_, &status_, WNOHANG) == 0;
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

  // Waits for the program to end; returns its wait status.
  int finish() {
    // Output is drained first, as a program blocked on a full terminal could not end.
    while (readSome(50)) {
    }
    waitpid(pid_, &status_, 0);
    exited_ = true;
    while (readSome(0)) {
    }
    return status_;
  }

  const std::string& screen() const { return screen_; }

 private:
  // False for silence, an error or the end alike; one call takes at most 4096 bytes.
  bool readSome(int milliseconds) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, milliseconds) <= 0) return false;
    char data[4096];
    ssize_t n = read(master_, data, sizeof data);
    if (n <= 0) return false;
    screen_.append(data, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int status_ = 0;
  bool exited_ = false;
  // Never cleared, so position 0 is the first thing the program printed.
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
    // Without ICANON a key arrives with no Enter, and without ECHO it is not shown.
    EXPECT_EQ(waiting.c_lflag & (ICANON | ECHO), 0u);
    run.type(key);
    int status = run.finish();
    ASSERT_TRUE(WIFEXITED(status));
    // For Ctrl-C this also shows that the byte was read as a key and raised no SIGINT.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(sameModes(run.modes(), before));
    EXPECT_EQ(run.screen().find("^C"), std::string::npos) << "the key was echoed";
  }
}

TEST(KeyPressWait, WaitsAfterAnErrorToo) {
  ScratchDirectory dir;
  TerminalRun run(dir.path());
  ASSERT_TRUE(run.waitFor(kPrompt)) << run.screen();
  // The folder is empty, so opening the contest file fails.
  EXPECT_EQ(run.screen().find("contest-scorer: corvanta.dat: cannot open"), 0u);
  run.type("q");
  int status = run.finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(KeyPressWait, ASignalDuringTheWaitRestoresTheTerminal) {
  for (int signal : {SIGTERM, SIGHUP}) {
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", "0\n");
    TerminalRun run(dir.path());
    termios before = run.modes();
    ASSERT_TRUE(run.waitFor(kPrompt)) << run.screen();
    ASSERT_TRUE(run.stillRunningAfter(100));
    run.signal(signal);
    int status = run.finish();
    // The program must die of the signal itself, not exit with a code, after putting the modes
    // back.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(sameModes(run.modes(), before));
  }
}

}  // namespace
