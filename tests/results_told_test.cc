// Nothing said nowhere: what becomes of results.dat that the user would not
// expect (other names that keep the old results, a new file closed to its
// owner, a temporary file left) is said, a look that fails is never taken
// for "no results.dat yet", and a link loop or a mount of its own is
// described as what it is.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "sample_contest.h"

namespace {

const char kMessage[] =
    "Calculates scores saved to results.dat, please check by opening it through a text editor "
    "(eg. Notepad)\n";
const char kOldResults[] = "Old 1.00\nresults of an earlier run\n";

using Names = std::vector<std::string>;

bool haveStrace() { return system("strace -V > /dev/null 2>&1") == 0; }

// A replaced results.dat with other hard links: those names keep the old
// results, and the run says so, in the singular and the plural.
TEST(ResultsTold, OtherHardLinksKeepTheOldResultsAndAreSaid) {
  struct Case {
    Names others;
    const char* said;
  } cases[] = {
      {{"backup.dat"},
       "warning: results.dat: it has 1 other name (a hard link to the same file), which keeps the "
       "old results: only results.dat holds the new ones\n"},
      {{"a.dat", "b.dat"},
       "warning: results.dat: it has 2 other names (hard links to the same file), which keep the "
       "old results: only results.dat holds the new ones\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.others.size());
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    writeFile(dir / "results.dat", kOldResults);
    for (const std::string& other : c.others) {
      ASSERT_EQ(link((dir / "results.dat").c_str(), (dir / other).c_str()), 0);
    }
    const RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, kMessage);
    EXPECT_EQ(run.err, c.said);
    EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
    for (const std::string& other : c.others) EXPECT_EQ(readFile(dir / other), kOldResults);
  }
}

// Under umask 777 the new results.dat has mode 000: the run says so with
// the command that mends it, and the next run's hint names the file's mode
// (not its folder); the command followed, the run replaces it.
TEST(ResultsTold, ANewResultsFileClosedToItsOwnerIsSaidWithTheCommandThatMendsIt) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);  // for nobody, where root runs the tests
  RunOptions closed;
  closed.unprivileged = true;  // root could read and write it regardless
  closed.inChild = [] { umask(0777); };
  RunResult run = runScorer(dir.path(), closed);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, kMessage);
  EXPECT_EQ(run.err,
            "warning: results.dat: the new file has mode 000 (from the umask, or the folder's "
            "default ACL), which lets not even its owner, you, read it: chmod u+rw results.dat\n");
  struct stat info {};
  ASSERT_EQ(stat((dir / "results.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0u);

  run = runScorer(dir.path(), closed);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "contest-scorer: results.dat: cannot replace it: Permission denied\n"
            "hint: results.dat has mode 000, which lets not even its owner, you, write it: run "
            "this, then run again:\n"
            "hint: chmod u+rw results.dat\n");

  RunOptions mend = closed;  // the command, as the hint and the warning give it
  mend.wrapper = {"/bin/sh", "-c", "chmod u+rw results.dat #", "sh"};
  EXPECT_EQ(runScorer(dir.path(), mend).exitStatus, 0);
  writeFile(dir / "corvanta.dat", "1\nLee 5 5 5 5 5\n");
  run = runScorer(dir.path(), closed);  // the umask still 777
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(stat((dir / "results.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0600, 0600u);
  EXPECT_EQ(readFile(dir / "results.dat"), "Lee 5.00\n");
}

// An ACL as Linux keeps it in system.posix_acl_access: user::rw-,
// user:nobody:rw-, group::rw-, mask::rw-, other::---.
std::string sharedAcl() {
  std::string bytes = {2, 0, 0, 0};
  const std::uint32_t entries[][3] = {{0x01, 6, 0xFFFFFFFF},
                                      {0x02, 6, kNobody},
                                      {0x04, 6, 0xFFFFFFFF},
                                      {0x10, 6, 0xFFFFFFFF},
                                      {0x20, 0, 0xFFFFFFFF}};
  for (const auto& entry : entries) {
    for (std::uint32_t value : {entry[0], entry[1]}) {
      bytes += static_cast<char>(value & 0xFF);
      bytes += static_cast<char>(value >> 8);
    }
    for (int shift = 0; shift < 32; shift += 8) {
      bytes += static_cast<char>((entry[2] >> shift) & 0xFF);
    }
  }
  return bytes;
}

std::string attribute(const std::string& path, const char* name) {
  std::string value(4096, '\0');
  const ssize_t size = lgetxattr(path.c_str(), name, value.data(), value.size());
  return size < 0 ? "<none>" : value.substr(0, static_cast<std::size_t>(size));
}

// Every look at results.dat before the temporary file is made fails as if
// it were not there (ENOENT from strace): the run does not take it for a
// new file, and the new results.dat keeps its owner, mode, ACL and
// attribute all the same.
TEST(ResultsTold, LooksAtResultsThatFailAreNotTakenForNoFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to keep another user's ownership";
  if (underEmulator()) GTEST_SKIP() << "strace would trace the emulator's calls too";
  if (!haveStrace()) GTEST_SKIP() << "needs strace, to fail the looks";
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  const std::string results = dir / "results.dat";
  writeFile(results, kOldResults);
  const std::string acl = sharedAcl();
  if (lsetxattr(results.c_str(), "user.note", "judged", 6, 0) != 0 ||
      lsetxattr(results.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "the scratch file system keeps no ACLs or user attributes";
  }
  ASSERT_EQ(chown(results.c_str(), kNobody, kNoGroup), 0);
  RunOptions options;
  // The name as the run gives it, relative: strace matches the calls by it.
  options.wrapper = {"strace",      "-f",        "-qq",
                     "-o",          "/dev/null", "-P",
                     "results.dat", "-e",        "inject=newfstatat:error=ENOENT:when=1..3"};
  options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
  const RunResult run = runScorer(dir.path(), options);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const std::string strace = "strace: Requested path \"results.dat\" resolved into \"" +
                             std::filesystem::canonical(results).string() + "\"\n";
  EXPECT_EQ(run.err, strace);  // and nothing of the run's own
  EXPECT_EQ(readFile(results), kSampleResults);
  struct stat info {};
  ASSERT_EQ(stat(results.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kNoGroup);
  EXPECT_EQ(info.st_mode & 07777, 0660u);
  EXPECT_EQ(attribute(results, "user.note"), "judged");
  EXPECT_EQ(attribute(results, "system.posix_acl_access"), acl);
}

// The number, from 1, of the first newfstatat call of a run in `dir` that
// looks at a temporary file of results.dat, as strace traces it; 0 if none.
int firstLookAtTheTemporaryFile(const ScratchDirectory& dir) {
  ScratchDirectory traces;
  RunOptions traced;
  traced.wrapper = {"strace", "-f", "-qq", "-o", traces / "trace", "-e", "trace=newfstatat"};
  traced.environment = {"ASAN_OPTIONS=detect_leaks=0"};
  runScorer(dir.path(), traced);
  std::istringstream trace(readFile(traces / "trace"));
  int number = 0;
  for (std::string line; std::getline(trace, line);) {
    if (line.find("newfstatat(") == std::string::npos) continue;
    ++number;
    if (line.find("\"results.dat.") != std::string::npos) return number;
  }
  return 0;
}

// A temporary file that the run made but could not remove, or could not
// tell from another file of that name, is named in an error of its own.
TEST(ResultsTold, ATemporaryFileLeftBehindIsNamed) {
  if (underEmulator()) GTEST_SKIP() << "strace would trace the emulator's calls too";
  if (!haveStrace()) GTEST_SKIP() << "needs strace, to fail the calls";
  ScratchDirectory probe;
  writeFile(probe / "corvanta.dat", kSample);
  writeFile(probe / "results.dat", kOldResults);
  const int look = firstLookAtTheTemporaryFile(probe);
  ASSERT_GT(look, 0);
  struct Case {
    const char* what;
    std::vector<std::string> injected;
  } cases[] = {
      {"the lock fails, and so does the removal",
       {"-e", "inject=flock:error=EIO:when=1", "-e", "inject=unlink:error=EIO"}},
      {"the looks of the lock check and after it fail",
       {"-e", "inject=newfstatat:error=EIO:when=" + std::to_string(look) + ".." +
                  std::to_string(look + 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    writeFile(dir / "results.dat", kOldResults);
    RunOptions options;
    options.wrapper = {"strace", "-f", "-qq", "-o", "/dev/null"};
    options.wrapper.insert(options.wrapper.end(), c.injected.begin(), c.injected.end());
    options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
    const RunResult run = runScorer(dir.path(), options);
    const Names names = dir.names();
    ASSERT_EQ(names.size(), 3u) << run.err;
    const std::string& left = names[2];
    EXPECT_EQ(left.rfind("results.dat.", 0), 0u) << left;
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err,
              "contest-scorer: results.dat: cannot create a temporary file in " + dir.path() +
                  ": Input/output error (results.dat is never written in place: the new results "
                  "go to a new file beside it, which then takes its place)\n"
                  "contest-scorer: results.dat: cannot remove the temporary file " +
                  left + ": Input/output error\n");
    EXPECT_EQ(readFile(dir / "results.dat"), kOldResults);
  }
}

// A link that leads back to itself, alone or through another, is said to be
// a loop, not a link to a file that does not exist.
TEST(ResultsTold, ALinkLoopIsSaidToBeOne) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, target
    const char* target;
  } cases[] = {
      {"to itself", {{"corvanta.dat", "corvanta.dat"}}, "corvanta.dat"},
      {"through another", {{"corvanta.dat", "old.dat"}, {"old.dat", "corvanta.dat"}}, "old.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    for (const auto& [name, target] : c.links) {
      std::filesystem::create_symlink(target, dir / name);
    }
    const RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err,
              "contest-scorer: corvanta.dat: cannot open: Too many levels of symbolic "
              "links (it is a link to " +
                  std::string(c.target) +
                  ", in a loop of links that never reaches a file) (looked in " + dir.path() +
                  ")\n");
  }
}

// A results.dat that is itself a read-only bind mount, in a writable
// folder: the mount is said to be the cause, not the folder, and the hint,
// followed, lets the run replace it.
TEST(ResultsTold, AResultsFileThatIsAReadOnlyMountOfItsOwnIsSaidToBeOne) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount";
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  writeFile(dir / "results.dat", kOldResults);
  writeFile(dir / "elsewhere.dat", "mounted over results.dat\n");
  // In a mount namespace of the run's own (as unshare -m makes), so that
  // nothing else sees it; `unmount` follows the hint there first.
  auto mounted = [&dir](bool unmount) {
    return [&dir, unmount] {
      const std::string results = dir / "results.dat";
      if (unshare(CLONE_NEWNS) != 0 ||
          mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount((dir / "elsewhere.dat").c_str(), results.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
          mount(nullptr, results.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
              0) {
        _exit(77);
      }
      if (unmount && system("umount results.dat") != 0) _exit(78);
    };
  };
  RunOptions options;
  options.inChild = mounted(false);
  RunResult run = runScorer(dir.path(), options);
  if (run.exitStatus == 77) GTEST_SKIP() << "cannot mount here";
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "contest-scorer: results.dat: cannot replace it: Read-only file system\n"
            "hint: results.dat is a read-only mount of its own (a bind mount), which no file of "
            "the folder can replace: unmount it (or mount it read-write), then run again:\n"
            "hint: umount results.dat\n");
  EXPECT_EQ(readFile(dir / "results.dat"), kOldResults);
  options.inChild = mounted(true);
  run = runScorer(dir.path(), options);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
  EXPECT_EQ(readFile(dir / "elsewhere.dat"), "mounted over results.dat\n");
}

}  // namespace
