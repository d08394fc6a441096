// The contest as it was read: a contest file that changes while the run
// reads it, or before the run replaces the results, leaves results.dat as
// it was; a run of an older contest never replaces a newer one's results.
// The runs are slowed down by strace's injected delays, and the test makes
// its change while the run is at a known step (as /proc shows it).
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"

namespace {

const char kMessage[] =
    "Calculates scores saved to results.dat, please check by opening it through a text editor "
    "(eg. Notepad)\n";
const char kOldResults[] = "Old 1.00\nresults of an earlier run\n";
const char kChanged[] =
    "contest-scorer: corvanta.dat changed while it was read: results.dat is unchanged; run "
    "again\n";

// A contest of `count` contestants who all have `score` from every judge,
// and its results: each line as long as any other score's.
std::string uniformContest(int count, char score) {
  std::string contest = std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) {
    contest += "C" + std::to_string(100000 + i) + " " + score + " " + score + " " + score + " " +
               score + " " + score + "\n";
  }
  return contest;
}
std::string uniformResults(int count, char score) {
  std::string results;
  for (int i = 0; i < count; ++i) {
    results += "C" + std::to_string(100000 + i) + " " + score + ".00\n";
  }
  return results;
}

// LeakSanitizer cannot run under strace; the other sanitizers can.
constexpr char kNoLeakCheckUnderPtrace[] = "ASAN_OPTIONS=detect_leaks=0";

bool haveStrace() { return system("strace -V > /dev/null 2>&1") == 0; }

// The process that strace (`tracer`) started: the scorer. -1 if none yet.
pid_t tracedChild(pid_t tracer) {
  const std::string children =
      readFile("/proc/" + std::to_string(tracer) + "/task/" + std::to_string(tracer) + "/children");
  return children == "<missing>" || children.empty() ? -1 : std::atoi(children.c_str());
}

// How far the process `pid` has read the file `path`: the position of its
// descriptor on it, or -1 where it has none open.
long readPosition(pid_t pid, const std::string& path) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* entries = opendir(fds.c_str());
  if (entries == nullptr) return -1;
  long position = -1;
  while (const dirent* entry = readdir(entries)) {
    char target[4096];
    const ssize_t size = readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
    if (size <= 0 || std::string(target, static_cast<std::size_t>(size)) != path) continue;
    const std::string info = readFile("/proc/" + std::to_string(pid) + "/fdinfo/" + entry->d_name);
    if (info.rfind("pos:", 0) == 0) position = std::atol(info.c_str() + 4);
  }
  closedir(entries);
  return position;
}

// The number of the system call that `pid` is in, or -1.
long currentCall(pid_t pid) {
  const std::string call = readFile("/proc/" + std::to_string(pid) + "/syscall");
  return call == "<missing>" || call.empty() || call[0] < '0' || call[0] > '9'
             ? -1
             : std::atol(call.c_str());
}

// Waits, up to a minute, until `ready` holds of the scorer that strace
// `tracer` runs; false if the run ended first or it never did.
bool waitUntil(pid_t tracer, const std::function<bool(pid_t)>& ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(tracer), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == tracer) {
      return false;
    }
    const pid_t scorer = tracedChild(tracer);
    if (scorer > 0 && ready(scorer)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// What results.dat holds, told by its first line where it is not `wanted`.
::testing::AssertionResult resultsAre(const std::string& path, const std::string& wanted) {
  const std::string results = readFile(path);
  if (results == wanted) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "results.dat starts " << results.substr(0, results.find('\n')) << ", " << results.size()
         << " bytes";
}

// Writes `contents` to `path` in place: the same file, truncated first.
void rewriteInPlace(const std::string& path, const std::string& contents) {
  FILE* file = std::fopen(path.c_str(), "r+");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(ftruncate(fileno(file), 0), 0);
  ASSERT_EQ(std::fwrite(contents.data(), 1, contents.size(), file), contents.size());
  ASSERT_EQ(std::fclose(file), 0);
}

// Puts `contents` at `path` as a new file, renamed over the old one.
void replaceByRename(const std::string& path, const std::string& contents) {
  writeFile(path + ".new", contents);
  ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
}

constexpr int kCount = 20000;  // about 390 KB: seven blocks of reading

// The contest changed while a slow run reads it (each read delayed, the
// change made once a block is in): whatever the change, the run replaces
// nothing, says so, and leaves no temporary file.
TEST(ContestAsRead, AContestThatChangesWhileItIsReadReplacesNothing) {
  if (underEmulator()) GTEST_SKIP() << "strace would trace the emulator's calls too";
  if (!haveStrace()) GTEST_SKIP() << "needs strace, to slow the reads";
  const std::string old = uniformContest(kCount, '1');
  struct Case {
    const char* what;
    std::function<void(const std::string&)> change;
  } cases[] = {
      {"rewritten in place, as long as before",
       [](const std::string& path) { rewriteInPlace(path, uniformContest(kCount, '9')); }},
      {"grown", [&old](const std::string& path) { writeFile(path, old + old.substr(2)); }},
      {"shrunk", [&old](const std::string& path) { rewriteInPlace(path, old.substr(0, 70000)); }},
      {"appended to, the count unchanged",
       [](const std::string& path) {
         FILE* file = std::fopen(path.c_str(), "a");
         ASSERT_NE(file, nullptr);
         std::fputs("Late 9 9 9 9 9\n", file);
         std::fclose(file);
       }},
      {"replaced by another file",
       [](const std::string& path) { replaceByRename(path, uniformContest(kCount, '9')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    const std::string contest = dir / "corvanta.dat";
    writeFile(contest, old);
    writeFile(dir / "results.dat", kOldResults);
    RunOptions options;
    options.wrapper = {
        "strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=read:delay_exit=100000"};
    options.environment = {kNoLeakCheckUnderPtrace};
    bool changed = false;
    options.whileRunning = [&](pid_t tracer) {
      changed = waitUntil(tracer, [&](pid_t scorer) {
        const long position = readPosition(scorer, contest);
        return position >= 65536 && position < static_cast<long>(old.size());
      });
      if (changed) c.change(contest);
    };
    const RunResult run = runScorer(dir.path(), options);
    ASSERT_TRUE(changed) << "the run was never caught reading";
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, kChanged);
    EXPECT_TRUE(resultsAre(dir / "results.dat", kOldResults));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"corvanta.dat", "results.dat"}));
  }
}

// Run A has read the whole old contest, and is slow to save (its fsync
// delayed); meanwhile the contest is replaced and run B scores the new one.
// A then finds at its last look that the contest is no longer its own, and
// leaves B's results in place.
TEST(ContestAsRead, ARunOfAnOlderContestDoesNotReplaceANewerOnesResults) {
  if (underEmulator()) GTEST_SKIP() << "strace would trace the emulator's calls too";
  if (!haveStrace()) GTEST_SKIP() << "needs strace, to slow the run";
  for (bool byRename : {true, false}) {
    SCOPED_TRACE(byRename ? "replaced by another file" : "rewritten in place");
    ScratchDirectory dir;
    const std::string contest = dir / "corvanta.dat";
    writeFile(contest, uniformContest(100, '1'));
    writeFile(dir / "results.dat", kOldResults);
    RunOptions slow;
    slow.wrapper = {
        "strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=fsync:delay_enter=1500000:when=1"};
    slow.environment = {kNoLeakCheckUnderPtrace};
    bool caught = false;
    RunResult later;
    slow.whileRunning = [&](pid_t tracer) {
      caught = waitUntil(tracer, [](pid_t scorer) { return currentCall(scorer) == SYS_fsync; });
      if (!caught) return;
      if (byRename) {
        replaceByRename(contest, uniformContest(100, '9'));
      } else {
        rewriteInPlace(contest, uniformContest(100, '9'));
      }
      later = runScorer(dir.path());
    };
    const RunResult earlier = runScorer(dir.path(), slow);
    ASSERT_TRUE(caught) << "the run was never caught saving";
    EXPECT_EQ(later.exitStatus, 0) << later.err;
    EXPECT_EQ(later.out, kMessage);
    EXPECT_EQ(earlier.exitStatus, 1);
    EXPECT_EQ(earlier.out, "");
    EXPECT_EQ(earlier.err, kChanged);
    EXPECT_TRUE(resultsAre(dir / "results.dat", uniformResults(100, '9')));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"corvanta.dat", "results.dat"}));
  }
}

// Run A has made its last look and is in the rename (delayed there); the
// contest is replaced and run B starts: B waits for A's turn to end, and so
// replaces A's results with its own, the newer contest's, not the other way.
TEST(ContestAsRead, RunsInOneFolderTakeTurnsFromTheLastLookToTheRename) {
  if (underEmulator()) GTEST_SKIP() << "strace would trace the emulator's calls too";
  if (!haveStrace()) GTEST_SKIP() << "needs strace, to slow the run";
  ScratchDirectory dir;
  const std::string contest = dir / "corvanta.dat";
  writeFile(contest, uniformContest(100, '1'));
  writeFile(dir / "results.dat", kOldResults);
  RunOptions slow;
  slow.wrapper = {"strace",
                  "-f",
                  "-qq",
                  "-o",
                  "/dev/null",
                  "-e",
                  "inject=rename,renameat,renameat2:delay_enter=1500000"};
  slow.environment = {kNoLeakCheckUnderPtrace};
  bool caught = false;
  RunResult later;
  slow.whileRunning = [&](pid_t tracer) {
    caught = waitUntil(tracer, [](pid_t scorer) {
      const long call = currentCall(scorer);
      // (Not every processor has each: aarch64 has renameat2 alone.)
#ifdef SYS_rename
      if (call == SYS_rename) return true;
#endif
#ifdef SYS_renameat
      if (call == SYS_renameat) return true;
#endif
      return call == SYS_renameat2;
    });
    if (!caught) return;
    replaceByRename(contest, uniformContest(100, '9'));
    later = runScorer(dir.path());
  };
  const RunResult earlier = runScorer(dir.path(), slow);
  ASSERT_TRUE(caught) << "the run was never caught renaming";
  EXPECT_EQ(earlier.exitStatus, 0) << earlier.err;  // its look came first
  EXPECT_EQ(later.exitStatus, 0) << later.err;
  EXPECT_EQ(later.err, "");
  EXPECT_TRUE(resultsAre(dir / "results.dat", uniformResults(100, '9')));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"corvanta.dat", "results.dat"}));
}

// A FIFO, a socket or a device named corvanta.dat that another user put in a
// folder that others may write (here a sticky one, as /tmp) is refused at
// once, said as what it is and whose: a FIFO would hold the run for as long
// as they like, and feed it a contest of theirs. The user's own FIFO is read
// as before (AContestFileThatIsNoRegularFileIsReadOnce).
TEST(ContestAsRead, WhatAnotherUserPutsUnderTheContestsNameIsRefusedAtOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant as another user";
  struct Case {
    const char* kind;
    const char* plant;  // by nobody, with the system's python3
  } cases[] = {
      {"a FIFO", "os.mkfifo('corvanta.dat', 0o666)"},
      {"a socket",
       "import socket; socket.socket(socket.AF_UNIX).bind('corvanta.dat'); "
       "os.chmod('corvanta.dat', 0o666)"},
      {"a device", nullptr},  // only root makes a device: made, then given to nobody
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ScratchDirectory dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
    writeFile(dir / "results.dat", kOldResults);
    if (c.plant != nullptr) {
      const std::string command = "cd '" + dir.path() +
                                  "' && setpriv --reuid=65534 --regid=65534 --clear-groups "
                                  "/usr/bin/python3 -c \"import os; " +
                                  c.plant + "\"";
      ASSERT_EQ(system(command.c_str()), 0) << command;
    } else {
      ASSERT_EQ(mknod((dir / "corvanta.dat").c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
      ASSERT_EQ(chown((dir / "corvanta.dat").c_str(), kNobody, kNoGroup), 0);
    }
    RunOptions options;
    options.whileRunning = [](pid_t pid) {  // a hang fails the test, not the suite
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      siginfo_t info{};
      while (std::chrono::steady_clock::now() < deadline &&
             !(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      kill(pid, SIGKILL);
    };
    const RunResult run = runScorer(dir.path(), options);  // the victim: root
    EXPECT_EQ(run.signal, 0) << "the run hung";
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "contest-scorer: corvanta.dat: cannot read it: corvanta.dat is " +
                           std::string(c.kind) +
                           " of another user (nobody) in a folder that others may write, and "
                           "is not read, so that nobody can give the run a contest of theirs or "
                           "hold it: remove it, or run in a folder of your own (looked in " +
                           dir.path() + ")\n");
    EXPECT_TRUE(resultsAre(dir / "results.dat", kOldResults));
  }
}

}  // namespace
