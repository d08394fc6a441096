#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "replacement_file.h"
#include "scratch_directory.h"
#include "temporary_files_posix.h"

namespace {

bool handled(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler != SIG_DFL;
}

// The handlers are in place while any guard lives, and only then.
TEST(SignalGuard, HandlesTheEndingSignalsWhileAnyGuardLives) {
  ASSERT_FALSE(handled(SIGTERM));
  {
    SignalGuard first("contest-scorer", "a.dat");
    EXPECT_TRUE(handled(SIGTERM));
    EXPECT_TRUE(handled(SIGHUP));
    {
      SignalGuard second("contest-scorer", "b.dat");
      EXPECT_TRUE(handled(SIGINT));
    }
    EXPECT_TRUE(handled(SIGTERM));
  }
  EXPECT_FALSE(handled(SIGTERM));
  EXPECT_FALSE(handled(SIGINT));
}

// Two files at once: a signal removes both temporary files, says so for
// each, and ends the process as the signal would.
TEST(SignalGuard, PutsRightEveryFileAtOnce) {
  ScratchDirectory dir;
  int said[2];
  ASSERT_EQ(pipe(said), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(said[1], STDERR_FILENO);
    SignalGuard a("contest-scorer", "a.dat"), b("contest-scorer", "b.dat"),
        c("contest-scorer", "c.dat");
    int fd = -1;
    std::string left;
    int leftError = 0;
    if (createTemporaryFile(dir / "a.dat", 0600, &a, &fd, &left, &leftError) != 0 ||
        createTemporaryFile(dir / "b.dat", 0600, &b, &fd, &left, &leftError) != 0) {
      _exit(2);
    }
    c.set(SignalGuard::State::kSaved);
    raise(SIGTERM);
    _exit(3);
  }
  close(said[1]);
  std::string text;
  char block[512];
  for (ssize_t n; (n = read(said[0], block, sizeof block)) > 0;) {
    text.append(block, static_cast<std::size_t>(n));
  }
  close(said[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(dir.names(), std::vector<std::string>{});
  // The newest guard first.
  EXPECT_EQ(text,
            "contest-scorer: interrupted, after the results were saved in c.dat\n"
            "contest-scorer: interrupted; b.dat is left as it was\n"
            "contest-scorer: interrupted; a.dat is left as it was\n");
}

// A guard that is gone has no say when the signal comes: only those still
// living are told, whichever went first.
TEST(SignalGuard, ForgetsAGuardThatIsGone) {
  for (const bool newestGoes : {true, false}) {
    SCOPED_TRACE(newestGoes ? "the newest goes" : "the oldest goes");
    int said[2];
    ASSERT_EQ(pipe(said), 0);
    const pid_t child = fork();
    if (child == 0) {
      dup2(said[1], STDERR_FILENO);
      auto a = std::make_unique<SignalGuard>("contest-scorer", "a.dat");
      auto b = std::make_unique<SignalGuard>("contest-scorer", "b.dat");
      (newestGoes ? b : a).reset();
      raise(SIGTERM);
      _exit(3);
    }
    close(said[1]);
    std::string text;
    char block[512];
    for (ssize_t n; (n = read(said[0], block, sizeof block)) > 0;) {
      text.append(block, static_cast<std::size_t>(n));
    }
    close(said[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(text, std::string("contest-scorer: interrupted; ") + (newestGoes ? "a" : "b") +
                        ".dat is left as it was\n");
  }
}

// Deeper and deeper, until the stack runs out.
int descend(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return depth > 0 ? descend(depth + 1) + frame[0] : 0;
}

// A run whose own stack overflows (a SIGSEGV) still removes its temporary
// file and says so: the handler runs on a stack of its own.
TEST(SignalGuard, PutsRightAfterTheStackOverflows) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer takes the overflow for its own";
#endif
  ScratchDirectory dir;
  int said[2];
  ASSERT_EQ(pipe(said), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(said[1], STDERR_FILENO);
    const rlimit stack{1 << 20, 1 << 20};  // soon reached
    setrlimit(RLIMIT_STACK, &stack);
    SignalGuard guard("contest-scorer", "results.dat");
    int fd = -1;
    std::string left;
    int leftError = 0;
    if (createTemporaryFile(dir / "results.dat", 0600, &guard, &fd, &left, &leftError) != 0) {
      _exit(2);
    }
    _exit(descend(1));
  }
  close(said[1]);
  std::string text;
  char block[512];
  for (ssize_t n; (n = read(said[0], block, sizeof block)) > 0;) {
    text.append(block, static_cast<std::size_t>(n));
  }
  close(said[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_EQ(dir.names(), std::vector<std::string>{});
  EXPECT_NE(text.find("results.dat"), std::string::npos) << text;
}

// The temporary file is locked as this run's, so that no other run removes
// it, and goes when asked.
TEST(CreateTemporaryFile, MakesALockedFileOfTheRunsNamesAndRemovesIt) {
  ScratchDirectory dir;
  SignalGuard guard("contest-scorer", "results.dat");
  int fd = -1;
  std::string left;
  int leftError = 0;
  ASSERT_EQ(createTemporaryFile(dir / "results.dat", 0600, &guard, &fd, &left, &leftError), 0);
  ASSERT_EQ(guard.state(), SignalGuard::State::kTemporary);
  const std::string path = guard.path();
  EXPECT_TRUE(isTemporaryNameOf(path.substr(path.rfind('/') + 1), "results.dat")) << path;
  const int other = open(path.c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
  close(fd);
  EXPECT_EQ(removeTemporaryFile(&guard), 0);
  EXPECT_EQ(guard.state(), SignalGuard::State::kUntouched);
  EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

// A run whose standard input is closed is given descriptor 0 for its
// temporary file, which is a descriptor like any other, whatever error an
// earlier call left behind.
TEST(CreateTemporaryFile, TakesDescriptorZeroWhereItIsFree) {
  ScratchDirectory dir;
  SignalGuard guard("contest-scorer", "results.dat");
  const int input = dup(STDIN_FILENO);
  ASSERT_GE(input, 0);
  close(STDIN_FILENO);
  int fd = -1;
  std::string left;
  int leftError = 0;
  errno = EEXIST;
  const int error = createTemporaryFile(dir / "results.dat", 0600, &guard, &fd, &left, &leftError);
  const int closed = fd;
  if (fd >= 0) close(fd);
  dup2(input, STDIN_FILENO);
  close(input);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(closed, STDIN_FILENO);
  EXPECT_EQ(dir.names().size(), 1u);
  EXPECT_EQ(removeTemporaryFile(&guard), 0);
  EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

// A replacement left uncommitted closes its temporary file, descriptor 0
// too, as it removes it.
TEST(ReplacementFile, ClosesDescriptorZeroWhenLeft) {
  ScratchDirectory dir;
  const int input = dup(STDIN_FILENO);
  ASSERT_GE(input, 0);
  close(STDIN_FILENO);
  bool created = false;
  std::string err;
  {
    ReplacementFile file;
    created = file.create(dir / "results.dat", "contest-scorer", &err);
  }
  const bool stillOpen = fcntl(STDIN_FILENO, F_GETFD) != -1;
  if (stillOpen) close(STDIN_FILENO);
  dup2(input, STDIN_FILENO);
  close(input);
  EXPECT_TRUE(created) << err;
  EXPECT_FALSE(stillOpen);
  EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

// Where the folder cannot be looked in because it is not there, there is
// nothing to remove: no error.
TEST(RemoveLeftovers, FindsNothingWhereTheFolderIsNone) {
  ScratchDirectory dir;
  writeFile(dir / "file", "x");
  for (const std::string& target : {dir / "gone/results.dat", dir / "file/results.dat"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(removeLeftovers(target), 0);
  }
}

}  // namespace
