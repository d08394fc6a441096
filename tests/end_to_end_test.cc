// Runs the built contest-scorer in scratch directories and checks everything
// it leaves: results.dat, stdout, stderr, the exit status and stray files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "run_program.h"
#include "sample_contest.h"

namespace {

const char kMessage[] =
    "Calculates scores saved to results.dat, please check by opening it through a text editor "
    "(eg. Notepad)\n";

const char kOldResults[] = "Old 1.00\nresults of an earlier run\n";

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

// The error line expected in `dir`: DIR in `error` stands for its path.
std::string errorLine(const char* error, const ScratchDirectory& dir) {
  std::string expected = error;
  std::string::size_type at = expected.find("DIR");
  if (at != std::string::npos) expected.replace(at, 3, dir.path());
  return expected + "\n";
}

using Names = std::vector<std::string>;

TEST(EndToEnd, ScoresTheContest) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
  } cases[] = {
      {"plain", {}, {}},
      {"arguments are ignored", {"--help", "other.dat", "-x"}, {}},
      {"a German locale changes nothing", {}, {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.arguments = c.arguments;
    options.environment = c.environment;
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    writeFile(dir / "results.dat", kOldResults);
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, kMessage);
    EXPECT_EQ(run.err, "");  // and so no advice either
    EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
}

TEST(EndToEnd, ACountOfZeroGivesAnEmptyResultsFile) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", "0\nDana 1 2 3 4 5\n");
  writeFile(dir / "results.dat", kOldResults);
  RunResult run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, kMessage);
  EXPECT_EQ(readFile(dir / "results.dat"), "");
}

TEST(EndToEnd, NewResultsFileHonoursTheUmask) {
  for (mode_t mask : {022, 027, 077}) {
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    mode_t saved = umask(mask);
    RunResult run = runScorer(dir.path());
    umask(saved);
    struct stat info {};
    ASSERT_EQ(stat((dir / "results.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
  }
}

// Each error: exit 1, nothing on stdout, one line saying what is wrong, and the
// directory exactly as it was, whether or not results.dat was there.
TEST(EndToEnd, ErrorsLoseNothing) {
  struct Case {
    const char* contest;  // nullptr: no contest file
    const char* error;    // the first line of stderr; DIR stands for the directory
  } cases[] = {
      {nullptr,
       "contest-scorer: corvanta.dat: cannot open: No such file or directory (looked in DIR)"},
      {"abc 1",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole "
       "number, not \"abc\""},
      {"3.0",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, "
       "not \"3.0\""},
      {"3x",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, "
       "not \"3x\""},
      {"\n\n2147483648",
       "contest-scorer: corvanta.dat:3: the number of contestants \"2147483648\" is too large (at "
       "most 2147483647)"},
      {"-1\n",
       "contest-scorer: corvanta.dat:1: the number of contestants cannot be negative, as "
       "in \"-1\""},
      {"", "contest-scorer: corvanta.dat:1: the file is empty"},
      {"3\nDana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\n",
       "contest-scorer: corvanta.dat:3: the file ends after 2 of the 3 contestants it announces"},
      {"2\nDana 9.5 8 7 6.5 10\nLee 5 5\n",
       "contest-scorer: corvanta.dat:3: the file ends at contestant 2 (\"Lee\"): score 3 of 5"},
      {"2\nMary Ann 9 8 7 6 5\nLee 5 5 5 5 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Mary\"): score 1 of 5 is \"Ann\", which is "
       "not a number"},
      {"1\r\nDana 9 8,5 7 6 5\r\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is \"8,5\", which is "
       "not a number"},
  };
  for (const Case& c : cases) {
    for (bool hadResults : {true, false}) {
      SCOPED_TRACE(std::string(c.contest ? c.contest : "no contest file") +
                   (hadResults ? ", with results.dat" : ", without results.dat"));
      ScratchDirectory dir;
      if (c.contest) writeFile(dir / "corvanta.dat", c.contest);
      if (hadResults) writeFile(dir / "results.dat", kOldResults);
      Names before = dir.names();
      RunResult run = runScorer(dir.path());
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(firstLine(run.err), errorLine(c.error, dir));
      EXPECT_EQ(readFile(dir / "results.dat"), hadResults ? kOldResults : "<missing>");
      EXPECT_EQ(dir.names(), before);
    }
  }
}

TEST(EndToEnd, AMistakeShowsItsLineAndAHintOnStderrOnly) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", "2\r\nMary Ann 9 8 7 6 5\r\nLee 5 5 5 5 5\r\n");
  RunResult run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "contest-scorer: corvanta.dat:2: contestant 1 (\"Mary\"): score 1 of 5 is \"Ann\", "
            "which is not a number\n"
            "    2 | Mary Ann 9 8 7 6 5\n"
            "      |      ^~~\n"
            "hint: a name is one word: if \"Mary Ann\" is one name, write it without the space, "
            "as \"Mary_Ann\"\n");
}

TEST(EndToEnd, EveryMalformedScoreIsAnError) {
  for (const char* token : {"Ann", "8,5", "5e", "--5", ".", "nan", "inf", "0x1p3", "5B"}) {
    SCOPED_TRACE(token);
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", std::string("2\nLee 5 5 5 5 5\nDana 9 8 7 ") + token + " 5\n");
    writeFile(dir / "results.dat", kOldResults);
    RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(firstLine(run.err), std::string("contest-scorer: corvanta.dat:3: contestant 2 "
                                              "(\"Dana\"): score 4 of 5 is \"") +
                                      token + "\", which is not a number\n");
    EXPECT_EQ(readFile(dir / "results.dat"), kOldResults);
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
}

TEST(EndToEnd, UnusableFilesAreErrors) {
  struct Case {
    const char* what;
    std::function<void(const ScratchDirectory&)> setUp;
    const char* error;
    bool needsNonRoot;  // root reads and writes regardless of permissions
  } cases[] = {
      {"contest file is a directory",
       [](const ScratchDirectory& dir) { std::filesystem::create_directory(dir / "corvanta.dat"); },
       "contest-scorer: corvanta.dat: cannot open: Is a directory (looked in DIR)", false},
      {"contest file is unreadable",
       [](const ScratchDirectory& dir) {
         writeFile(dir / "corvanta.dat", kSample);
         chmod((dir / "corvanta.dat").c_str(), 0);
       },
       "contest-scorer: corvanta.dat: cannot open: Permission denied (looked in DIR)", true},
      {"results.dat is a directory",
       [](const ScratchDirectory& dir) {
         writeFile(dir / "corvanta.dat", kSample);
         std::filesystem::create_directory(dir / "results.dat");
         writeFile(dir / "results.dat/keep", "x");
       },
       "contest-scorer: results.dat: cannot replace it: Is a directory", false},
      {"directory is read-only",
       [](const ScratchDirectory& dir) {
         writeFile(dir / "corvanta.dat", kSample);
         writeFile(dir / "results.dat", kOldResults);
         chmod(dir.path().c_str(), 0555);
       },
       "contest-scorer: results.dat: cannot create a temporary file: Permission denied", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsNonRoot && geteuid() == 0) continue;
    ScratchDirectory dir;
    c.setUp(dir);
    Names before = dir.names();
    std::string oldResults = readFile(dir / "results.dat");
    RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, errorLine(c.error, dir));
    EXPECT_EQ(readFile(dir / "results.dat"), oldResults);
    EXPECT_EQ(dir.names(), before);
  }
}

TEST(EndToEnd, AWriteThatFailsPartWayLosesNothing) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", largeContest(100000));
  writeFile(dir / "results.dat", kOldResults);
  RunOptions options;
  options.fileSizeLimit = 64 * 1024;
  RunResult run = runScorer(dir.path(), options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "contest-scorer: results.dat: cannot write: File too large\n");
  EXPECT_EQ(readFile(dir / "results.dat"), kOldResults);
  EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
}

// Waits until the run has created its temporary file, then sends the signal.
void signalMidWrite(const ScratchDirectory& dir, pid_t pid, int signal) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && dir.names().size() < 3) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(pid, signal);
}

TEST(EndToEnd, AnInterruptedRunLosesNothing) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", largeContest(1000000));
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    writeFile(dir / "results.dat", kOldResults);
    RunOptions options;
    options.whileRunning = [&](pid_t pid) { signalMidWrite(dir, pid, signal); };
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(run.signal, signal);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "contest-scorer: interrupted; results.dat is left as it was\n");
    EXPECT_EQ(readFile(dir / "results.dat"), kOldResults);
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
}

TEST(EndToEnd, RunsAtOnceLeaveOneCompleteResultsFile) {
  ScratchDirectory dir;
  std::string contest = largeContest(50000);
  writeFile(dir / "corvanta.dat", contest);
  std::vector<std::thread> runs;
  std::vector<RunResult> results(8);
  for (RunResult& result : results) {
    runs.emplace_back([&dir, &result] { result = runScorer(dir.path()); });
  }
  for (std::thread& run : runs) run.join();
  for (const RunResult& result : results) {
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, kMessage);
  }
  std::string expected;
  for (int i = 0; i < 50000; ++i) expected += "Contestant" + std::to_string(i) + " 8.25\n";
  EXPECT_EQ(readFile(dir / "results.dat"), expected);
  EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
}

}  // namespace
