// Runs the built contest-scorer in scratch directories and checks everything
// it leaves: results.dat, stdout, stderr, the exit status and stray files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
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

// The command on the last hint line of `err`, as it is to be pasted.
std::string lastHintCommand(const std::string& err) {
  const std::string::size_type at = ("\n" + err).rfind("\nhint: ");
  if (at == std::string::npos) return "";
  return err.substr(at + 6, err.find('\n', at) - at - 6);
}

TEST(EndToEnd, ScoresTheContest) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
  } cases[] = {
      {"plain", {}, {}},
      {"arguments are ignored", {"--help", "other.dat", "-x"}, {}},
      // As the docs say first: these too are a run like any other.
      {"--version is ignored", {"--version"}, {}},
      {"/? is ignored", {"/?"}, {}},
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
      {"-99999999999\n",
       "contest-scorer: corvanta.dat:1: the number of contestants cannot be negative, as "
       "in \"-99999999999\""},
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

// A contest file under a name the user did not mean: the hint says which,
// and following it (the rename) gives the results.
TEST(EndToEnd, AMissingContestFileNamesTheOneMeant) {
  for (const char* name : {"corvanta.dat.txt", "Corvanta.DAT", "corvanta.txt"}) {
    SCOPED_TRACE(name);
    ScratchDirectory dir;
    writeFile(dir / name, kSample);
    RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(firstLine(run.err),
              errorLine("contest-scorer: corvanta.dat: cannot open: No such file or directory "
                        "(looked in DIR)",
                        dir));
    EXPECT_NE(run.err.find(std::string("\nhint: this folder holds \"") + name + "\""),
              std::string::npos)
        << run.err;
    std::filesystem::rename(dir / name, dir / "corvanta.dat");
    run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
  }
}

// A name that holds a character that shows as nothing (a byte order mark
// from a file pasted in, a zero-width space from a web page) is named in a
// warning; results.dat is as it was always written. Followed, the warning
// gives the names alone.
TEST(EndToEnd, ANameThatHoldsAnInvisibleCharacterIsNamed) {
  ScratchDirectory dir;
  std::string contest = "3\nDana 9 8 7 6 5\n\xEF\xBB\xBFLee 5 5 5 5 5\nKai\xE2\x80\x8B 1 2 3 4 5\n";
  writeFile(dir / "corvanta.dat", contest);
  RunResult run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, kMessage);
  EXPECT_EQ(
      run.err,
      "warning: corvanta.dat:3: the name of contestant 2, \"\\xef\\xbb\\xbfLee\", holds a byte "
      "order mark (U+FEFF), which results.dat holds unseen too: delete it from the name (1 "
      "more name holds one, on line 4)\n");
  EXPECT_EQ(readFile(dir / "results.dat"),
            "Dana 7.00\n\xEF\xBB\xBFLee 5.00\nKai\xE2\x80\x8B 3.00\n");
  for (const char* invisible : {"\xEF\xBB\xBF", "\xE2\x80\x8B"}) {
    contest.erase(contest.find(invisible), 3);
  }
  writeFile(dir / "corvanta.dat", contest);
  run = runScorer(dir.path());
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(readFile(dir / "results.dat"), "Dana 7.00\nLee 5.00\nKai 3.00\n");
}

// Of the names that hold a no-break space, the first is named, and how many
// more, in words for one and for several.
TEST(EndToEnd, NamesWithANoBreakSpaceAreCounted) {
  const struct {
    const char* contest;
    const char* more;
  } cases[] = {
      {"3\nA\xC2\xA0"
       "B 1 2 3 4 5\nC\xC2\xA0"
       "D 1 2 3 4 5\nE 1 1 1 1 1\n",
       "1 more name holds one, on line 3"},
      {"3\nA\xC2\xA0"
       "B 1 2 3 4 5\nC\xC2\xA0"
       "D 1 2 3 4 5\nE\xC2\xA0"
       "F 1 1 1 1 1\n",
       "2 more names hold one, the next on line 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.more);
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", c.contest);
    RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err,
              std::string("warning: corvanta.dat:2: the name of contestant 1, "
                          "\"A\\xc2\\xa0B\", holds a no-break space (U+00A0), which "
                          "results.dat shows as a space, as if the name were two words (") +
                  c.more + ")\nhint: write line 2 as \"A_B 1 2 3 4 5\"\n");
  }
}

// The contest file under another spelling that is the very same file (as
// any name in other letters is on Windows; here a hard link) is no other
// contest: no advice that would remove it.
TEST(EndToEnd, TheContestFileUnderOtherLettersIsNoOtherFile) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  std::filesystem::create_hard_link(dir / "corvanta.dat", dir / "Corvanta.DAT");
  RunResult run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
  // Another file of that spelling is still named.
  std::filesystem::remove(dir / "Corvanta.DAT");
  writeFile(dir / "Corvanta.DAT", "1\nLee 5 5 5 5 5\n");
  run = runScorer(dir.path());
  EXPECT_NE(run.err.find("this folder also holds \"Corvanta.DAT\""), std::string::npos) << run.err;
}

// A copy or a download of the contest file beside it is named in a warning;
// followed, the warning scores the one meant.
TEST(EndToEnd, ACopyOfTheContestFileBesideItIsNamed) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  writeFile(dir / "corvanta (1).dat", "1\nLee 5 5 5 5 5\n");
  RunResult run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, kMessage);
  EXPECT_EQ(run.err,
            "warning: corvanta.dat was scored, and this folder also holds \"corvanta (1).dat\": if "
            "that is the contest meant, remove this corvanta.dat, rename that one to corvanta.dat, "
            "then run again\n");
  EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
  std::filesystem::remove(dir / "corvanta.dat");
  std::filesystem::rename(dir / "corvanta (1).dat", dir / "corvanta.dat");
  run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(readFile(dir / "results.dat"), "Lee 5.00\n");
}

// With no contest file, a copy's or a download's name, or one a letter off,
// is named in the hint, and renaming it as the hint says scores it.
// The contest in a folder of the one run in: the hint names the folder,
// and its command, run as printed, scores the contest there.
TEST(EndToEnd, TheContestInAFolderOfThisOneIsScoredByTheHintsCommand) {
  if (underEmulator()) GTEST_SKIP() << "the hint's command starts the program by its path";
  for (const char* folder : {"contest", "Corvanta 2026"}) {
    SCOPED_TRACE(folder);
    ScratchDirectory dir;
    std::filesystem::create_directory(dir / folder);
    writeFile(dir / (std::string(folder) + "/corvanta.dat"), kSample);
    writeFile(dir / "notes.txt", "not the contest\n");
    RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    const std::string words = "hint: the folder \"" + std::string(folder) +
                              "\" here holds corvanta.dat: run contest-scorer in it:\nhint: ";
    const std::string::size_type at = run.err.find(words);
    ASSERT_NE(at, std::string::npos) << run.err;
    // The command, as printed on its line, pasted into a shell.
    const std::string::size_type start = at + words.size();
    const std::string command = run.err.substr(start, run.err.find('\n', start) - start);
    RunOptions options;
    options.wrapper = {"/bin/bash", "-c", command + " #", "bash"};
    const std::string scorer = CONTEST_SCORER;
    options.environment = {"PATH=" + scorer.substr(0, scorer.rfind('/')) + ":/usr/bin:/bin"};
    run = runScorer(dir.path(), options);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(dir / (std::string(folder) + "/results.dat")), kSampleResults);
  }
}

TEST(EndToEnd, WithNoContestFileACopyOfItIsNamed) {
  for (const char* name : {"corvanta (1).dat", "corvanta - Copy.dat", "corvant.dat"}) {
    SCOPED_TRACE(name);
    ScratchDirectory dir;
    writeFile(dir / name, "1\nLee 5 5 5 5 5\n");
    RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    const std::string hint = "hint: this folder holds \"" + std::string(name) +
                             "\": if it is the contest file, rename \"" + std::string(name) +
                             "\" to \"corvanta.dat\"\n";
    ASSERT_NE(run.err.find(hint), std::string::npos) << run.err;
    std::filesystem::rename(dir / name, dir / "corvanta.dat");
    run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(dir / "results.dat"), "Lee 5.00\n");
  }
}

// The sample as the Windows ZIP ships it (CR LF), scored unchanged, is said
// to be that; a contest that differs from it in one byte is not.
TEST(EndToEnd, TheShippedSampleScoredUnchangedIsSaidToBeIt) {
  std::string shipped;
  for (const char* c = kSample; *c != '\0'; ++c)
    shipped += *c == '\n' ? "\r\n" : std::string(1, *c);
  for (const std::string& contest : {shipped, shipped + " ", "8" + shipped.substr(1)}) {
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", contest);
    RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, contest[0] == '8' ? 1 : 0);
    if (contest != shipped) {
      EXPECT_EQ(run.err.find("is the sample"), std::string::npos) << run.err;
      continue;
    }
    EXPECT_EQ(
        run.err,
        "warning: corvanta.dat is the sample that comes with the program, unchanged: to score "
        "your contest, put it in corvanta.dat in place of the sample\n");
    EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
  }
}

// A contest file that is a link to nothing is named so.
TEST(EndToEnd, AContestFileLinkingToNothingIsNamedSo) {
  ScratchDirectory dir;
  std::filesystem::create_symlink("contest-2026.dat", dir / "corvanta.dat");
  RunResult run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, errorLine("contest-scorer: corvanta.dat: cannot open: No such file or "
                               "directory (it is a link to contest-2026.dat, which does not "
                               "exist) (looked in DIR)",
                               dir));
}

// The names under `folder`, at any depth.
Names namesUnder(const std::string& folder) {
  Names names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// A contest file beside the program, where the run looked elsewhere: the
// hint's command, on a line of its own, run through /bin/sh exactly as
// printed, scores it and runs nothing else, whatever the folder's name; a
// name that no command can hold safely is told in words instead.
TEST(EndToEnd, TheContestBesideTheProgramIsScoredByTheHintsCommand) {
  if (underEmulator()) GTEST_SKIP() << "the hint's command starts the program by its path";
  for (const std::string name :
       {"Ann's contest $1", "Regional Championship 2026; finals; judges copy",
        "evil dir'; touch PWNED; echo 'x $(id)", "it's \"quoted\" $(touch PWNED)",
        "back`touch PWNED`quote", "back\\slash\\n", "  spaces  ", "a & b | touch PWNED > x",
        "new\nline; touch PWNED"}) {
    SCOPED_TRACE(name);
    ScratchDirectory dir;
    const std::string folder = dir / name;
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(dir / "elsewhere");
    std::filesystem::copy_file(CONTEST_SCORER, folder + "/contest-scorer");
    writeFile(folder + "/corvanta.dat", kSample);
    RunOptions copy;
    copy.wrapper = {"/bin/sh", "-c", "exec \"$COPY\"", "sh"};
    copy.environment = {"COPY=" + folder + "/contest-scorer"};
    RunResult run = runScorer(dir / "elsewhere", copy);
    EXPECT_EQ(run.exitStatus, 1);
    const std::string words = "\nhint: corvanta.dat is in the program's folder, ";
    ASSERT_NE(run.err.find(words), std::string::npos) << run.err;
    if (name.find('\n') != std::string::npos) {
      EXPECT_NE(run.err.find("in that folder (no command is given: its name holds a line break"),
                std::string::npos)
          << run.err;
      EXPECT_EQ(run.err.find("\nhint: cd "), std::string::npos) << run.err;
      continue;
    }
    // The words, then the command whole on the line after.
    EXPECT_EQ(run.err.substr(run.err.find(words) + 1).find("\nhint: cd "),
              run.err.substr(run.err.find(words) + 1).find('\n'))
        << run.err;
    RunOptions pasted;
    pasted.wrapper = {"/bin/sh", "-c", lastHintCommand(run.err), "sh"};
    run = runScorer(dir / "elsewhere", pasted);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(folder + "/results.dat"), kSampleResults);
    const Names names = namesUnder(dir.path());
    EXPECT_EQ(std::count(names.begin(), names.end(), "PWNED"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "x"), 0);
  }
}

// The text between the first `before` and the next `after` in `text`, or ""
// (with `*found` false) if they are not there.
std::string between(const std::string& text, const std::string& before, const std::string& after,
                    bool* found) {
  std::string::size_type start = text.find(before);
  std::string::size_type end =
      start == std::string::npos ? start : text.find(after, start + before.size());
  *found = end != std::string::npos;
  return *found ? text.substr(start + before.size(), end - start - before.size()) : "";
}

// Does what the first hint in `err` says to the contest, literally, in one
// of its fixed forms: "write line N as "TEXT"", "write "TEXT" as a line of
// its own before line N", "delete line N", "write the count as K", "rename
// "A" to "B""; false if it proposes none of them.
bool followHint(const std::string& err, std::string* contest) {
  bool found = false;
  // The first hint, of one line or more.
  std::string hint;
  for (std::string::size_type at = ("\n" + err).find("\nhint: ");
       at != std::string::npos && err.compare(at, 6, "hint: ") == 0; at = err.find('\n', at) + 1) {
    hint += err.substr(at + 6, err.find('\n', at) - at - 6) + "\n";
  }
  std::vector<std::string> lines;
  for (std::string::size_type start = 0; start <= contest->size();) {
    std::string::size_type end = std::min(contest->find('\n', start), contest->size());
    lines.push_back(contest->substr(start, end - start));
    start = end + 1;
  }
  auto edited = [&] {
    contest->clear();
    for (std::size_t i = 0; i < lines.size(); ++i) *contest += (i ? "\n" : "") + lines[i];
    return true;
  };
  auto lineAt = [&](const std::string& number) {
    return lines.begin() + static_cast<long>(std::stoul(number)) - 1;
  };
  std::string number = between(hint, "write line ", " as \"", &found);
  if (found) {
    *lineAt(number) = between(hint, "write line " + number + " as \"", "\"", &found);
    return edited();
  }
  std::string added = between(hint, "write \"", "\" as a line of its own before line ", &found);
  if (found) {
    lines.insert(lineAt(between(hint, "of its own before line ", "\n", &found)), added);
    return edited();
  }
  number = between(hint, "delete line ", "\n", &found);
  if (found) {
    lines.erase(lineAt(number));
    return edited();
  }
  const std::string count = between(hint, "write the count as ", ",", &found);
  if (found) {
    const std::string::size_type start = contest->find_first_not_of(" \t\r\n");
    contest->replace(start, contest->find_first_of(" \t\r\n", start) - start, count);
    return true;
  }
  const std::string from = between(hint, "rename \"", "\" to \"", &found);
  if (found) {
    const std::string to = between(hint, "rename \"" + from + "\" to \"", "\"", &found);
    contest->replace(contest->find(from), from.size(), to);
    return true;
  }
  return false;
}

// Every hint that proposes a change gives, once followed, the results the
// organiser meant: spreadsheets' CSV exports of every kind, words after the
// count, the spaces that do not separate words, a name in two words, a
// decimal comma.
TEST(EndToEnd, EveryHintGivesTheMeantResultsWhenFollowed) {
  struct Case {
    const char* what;
    std::string contest;
    const char* results;  // nullptr: the hint must propose nothing
    int mostHints = 3;    // to follow before the results are meant
  } cases[] = {
      {"semicolons and decimal commas", "1\nDana;9,5;8;7;6,5;10\n", "Dana 8.17\n"},
      {"LibreOffice's quoted fields", "1\nDana,\"9,5\",8,7,\"6,5\",10\n", "Dana 8.17\n"},
      {"every line a CSV row", "2\nDana,9.5,8,7,6.5,10\r\nLee,5,5,5,5,5\r\n",
       "Dana 8.17\nLee 5.00\n"},
      {"a comma and a space", "1\nDana, 9.5, 8, 7, 6.5, 10\n", "Dana 8.17\n"},
      {"a space and a comma", "1\nDana ,9.5 ,8 ,7 ,6.5 ,10\n", "Dana 8.17\n"},
      {"spaces around each comma", "1\nDana , 9.5 , 8 , 7 , 6.5 , 10\n", "Dana 8.17\n"},
      {"a semicolon inside quotes", "1\n\"Dana;Lee\",9,8,7,6,5\n", "Dana_Lee 7.00\n"},
      {"the count's cell and its row", "1,,,,,\nDana 9.5 8 7 6.5 10\n", "Dana 8.17\n"},
      {"a quoted name of two words", "1\n\"Mary Ann\",9,8,7,6,5\n", "Mary_Ann 7.00\n"},
      {"words after the count", "1 contestant\nDana 9.5 8 7 6.5 10\n", "Dana 8.17\n"},
      {"a no-break space",
       "1\nDana\xC2\xA0"
       "9.5 8 7 6.5 10\n",
       "Dana 8.17\n"},
      {"a no-break space in ANSI",
       "1\nDana\xA0"
       "9.5 8 7 6.5 10\n",
       "Dana 8.17\n"},
      {"an ideographic space",
       "1\nDana 9.5\xE3\x80\x80"
       "8 7 6.5 10\n",
       "Dana 8.17\n"},
      {"a name in two words", "1\nMary Ann 9 8 7 6 5\n", "Mary_Ann 7.00\n"},
      {"a decimal comma", "1\nDana 9,5 8 7 6,5 10\n", "Dana 8.17\n"},
      {"a byte order mark in the middle",
       "\xEF\xBB\xBF"
       "1\nDana 9.5 8\xEF\xBB\xBF 7 6.5 10\n",
       "Dana 8.17\n"},
      {"a count too high", "4\nDana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\n", "Dana 8.17\nLee 5.00\n"},
      // Several mistakes of one line, mended by one proposed line.
      {"decimal commas", "1\nDana 9,5 8 7 6,5 10\n", "Dana 8.17\n", 1},
      {"a name in two words and a decimal comma", "1\nMary Ann 9,5 8 7 6 5\n", "Mary_Ann 7.00\n",
       1},
      {"a name in three words", "2\nMary Ann Lee 9 8 7 6 5\nKai 1 1 1 1 1\n",
       "Mary_Ann_Lee 7.00\nKai 1.00\n", 1},
      // Column titles, and a count missing.
      {"column titles for the count",
       "Name\tJudge 1\tJudge 2\tJudge 3\tJudge 4\tJudge 5\r\n"
       "Dana\t9.5\t8\t7\t6.5\t10\r\nLee\t5\t5\t5\t5\t5\r\n",
       "Dana 8.17\nLee 5.00\n", 1},
      {"column titles before the count",
       "Name J1 J2 J3 J4 J5\n2\nDana 9.5 8 7 6.5 10\n"
       "Lee 5 5 5 5 5\n",
       "Dana 8.17\nLee 5.00\n", 1},
      {"column titles after the count",
       "2\nName Judge1 Judge2 Judge3 Judge4 Judge5\n"
       "Dana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\n",
       "Dana 8.17\nLee 5.00\n", 1},
      {"no count", "Dana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\n", "Dana 8.17\nLee 5.00\n", 1},
      // Where what is meant cannot be known, nothing is proposed; never a
      // count or a line that leaves out a contestant the file holds.
      {"an empty field", "1\nDana,9.5,,7,6.5,10\n", nullptr},
      {"a mistake on the count's line", "3 Dana 9.5 8 x 6.5 10\nLee 5 5 5 5 5\nKai 11 9 9 9 9\n",
       nullptr},
      {"the last contestant short of a score",
       "3\nDana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\nKai 11 9 9 9\n", nullptr},
      {"a row of seven fields", "1\nDana,9.5,8,7,6.5,10,3\n", nullptr},
      {"a comma after a score", "1\nDana 9.5 8, 7 6.5 10\n", nullptr},
      {"two points in a score", "1\nDana 9.5 8.5.5 7 6.5 10\n", nullptr},
      {"a sixth score", "2\nA 1 2 3 4 5 6\nB 1 2 3 4 5\n", nullptr},
      {"titles with a contestant further on the line than is held",
       "2\nName J1 J2 J3 J4 J5" + std::string(600, ' ') + "Dana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\n",
       nullptr},
      // As organisers made them, each followed to the results meant: no
      // contestant lost, no name made of titles or error values, no
      // quotes kept, no score silently wrong.
      {"no count, tabs, a quoted name of two words",
       "\"Ann Lee\"\t9\t8\t7\t6\t5\nBob\t5\t5\t5\t5\t5\n", "Ann_Lee 7.00\nBob 5.00\n"},
      {"a count one too low, the last record broken",
       "2\nA 1 2 3 4 5\nB 1 2 3 4 5\nHana 0\xC2\xA0"
       "4 9 3 7.5\n",
       "A 3.00\nB 3.00\nHana 4.83\n"},
      {"a spreadsheet's row of error values",
       "1\n#VALUE!,#VALUE!,#DIV/0!,#DIV/0!,#DIV/0!,#DIV/0!\nAnn 9 8 7 6 5\n", "Ann 7.00\n"},
      {"a count, column titles, CSV rows",
       "2\nName,J1,J2,J3,J4,J5\nDana,9.5,8,7,6.5,10\nLee,5,5,5,5,5\n", "Dana 8.17\nLee 5.00\n"},
      {"a quoted name in a tab-separated file", "1\n\"Ann Lee\"\t9\t8\t7\t6\t5\n",
       "Ann_Lee 7.00\n"},
      {"a doubled point", "1\nDana 9 8..5 7 6 5\n", "Dana 7.17\n"},
      {"the letters O and l", "1\nDana 1O 9 l 8 7\n", "Dana 8.00\n"},
      {"a Unicode minus and an en dash",
       "1\nDana \xE2\x88\x92"
       "1 \xE2\x80\x93"
       "2 7 8 9\n",
       "Dana 5.00\n"},
      {"full-width digits", "1\nDana \xEF\xBC\x99 8 7 6 5\n", "Dana 7.00\n"},
      {"a zero-width space after a score", "1\nDana 9\xE2\x80\x8B 8 7 6 5\n", "Dana 7.00\n"},
      {"a column of totals", "2\nDana 9 8 7 6 5 35\nLee 5 5 5 5 5 25\n", "Dana 7.00\nLee 5.00\n"},
      {"a column of totals, the count one too low",
       "1\nLee 7.5 6.5 9.5 7.5 8 39\nIvo 8.5 8 7.5 7 8 39\n", "Lee 7.67\nIvo 7.83\n", 4},
      {"one contestant, no count", "Noor 8 10 5 9.5 7\n", "Noor 8.17\n"},
      {"titles with spaces, commas",
       "Name,Judge 1,Judge 2,Judge 3,Judge 4,Judge 5\nDana,9,8,7,6,5\n", "Dana 7.00\n"},
      {"titles with spaces, semicolons",
       "Name;Judge 1;Judge 2;Judge 3;Judge 4;Judge 5\nDana;9,5;8;7;6;5\nLee;5;5;5;5;5\n",
       "Dana 7.00\nLee 5.00\n"},
      {"titles with spaces, tabs",
       "Name\tJudge 1\tJudge 2\tJudge 3\tJudge 4\tJudge 5\nDana\t9\t8\t7\t6\t5\n", "Dana 7.00\n"},
      // Habits of lists and of other scales, and text pasted in.
      {"a list number before each name", "2\n1. Lee 9 8 7 6 5\n2) Ann 5 5 5 5 5\n",
       "Lee 7.00\nAnn 5.00\n"},
      {"a label before the name", "1\nName: Ruth 9 1 4 5 7\n", "Ruth 5.33\n"},
      {"a list number and a dash", "1\n1 - Mary Ann 9 8 7 6 5\n", "Mary_Ann 7.00\n"},
      {"scores in percent", "1\nLee 85% 80% 70% 60% 95%\n", "Lee 7.83\n", 1},
      {"a mark out of 10", "1\nLee 8.5/10 8 7 6 9\n", "Lee 7.83\n"},
      {"a score in words", "1\nAnn eight 8 7 6 5\n", "Ann 7.00\n"},
      {"a CSV export without its count", "Dana,9.5,8,7,6.5,10\nLee,5,5,5,5,5\n",
       "Dana 8.17\nLee 5.00\n", 3},
      {"scores parted by slashes", "1\nLee 9/8/7/6/5\n", "Lee 7.00\n"},
      {"scores parted by spaced slashes", "1\nLee 9 / 8 / 7 / 6 / 5\n", "Lee 7.00\n"},
      {"a contestant who did not start, scored 0", "2\nLee 9 8 7 6 5\nAnn DNS\n",
       "Lee 7.00\nAnn 0.00\n", 1},
      {"a score not given", "1\nLee N/A 8 7 6 9\n", nullptr},
      {"a count below zero", "-2\nLee 9 8 7 6 5\nAnn 5 5 5 5 5\n", "Lee 7.00\nAnn 5.00\n", 1},
      {"a count beyond 32 bits", "99999999999\nLee 9 8 7 6 5\n", "Lee 7.00\n", 1},
      {"the count at the end", "Lee 9 8 7 6 5\nCount 1\n", "Lee 7.00\n", 1},
      {"n=1 for the count", "N = 1\nLee 9 8 7 6 5\n", "Lee 7.00\n", 1},
      {"an e-mail's header",
       "From: Ann <ann@example.org>\nTo: Bob\nSubject: scores\n\n1\nLee 9 8 7 6 5\n", "Lee 7.00\n",
       3},
      {"a title with its year", "Corvanta 2026 final\n1\nLee 9 8 7 6 5\n", "Lee 7.00\n", 1},
      // Valid input, but a slip: the warning's edit followed.
      {"85 for 8.5", "1\nDana 9 85 7 6 5\n", "Dana 7.17\n"},
      {"scores out of 100", "2\nLee 85 80 70 60 95\nAnn 90 80 70 60 50\n", "Lee 7.83\nAnn 7.00\n",
       2},
      {"a name in quotes", "1\n\"Dana\" 9 8 7 6 5\n", "Dana 7.00\n"},
      {"a name in curly quotes",
       "1\n\xE2\x80\x9C"
       "Dana\xE2\x80\x9D 9 8 7 6 5\n",
       "Dana 7.00\n"},
      {"a no-break space in a name",
       "1\nMary\xC2\xA0"
       "Jane 9 8 7 6 5\n",
       "Mary_Jane 7.00\n"},
      {"a row of totals, counted", "2\nDana 9 8 7 6 5\nTotal 9 8 7 6 5\n", "Dana 7.00\n"},
      {"list numbers joined to the names", "2\n1.Ivan 9 8 7 6 5\n2)Ann 5 5 5 5 5\n",
       "Ivan 7.00\nAnn 5.00\n", 2},
      {"labels joined to the names", "2\nName=Pia 9 8 7 6 5\nVera: 5 5 5 5 5\n",
       "Pia 7.00\nVera 5.00\n", 2},
      {"a name in single quotes", "2\nLee 5 5 5 5 5\n'Ruth' 9 8 7 6 5\n", "Lee 5.00\nRuth 7.00\n"},
      {"a name in low and high quotes",
       "1\n\xE2\x80\x9A"
       "Ruth\xE2\x80\x98 9 8 7 6 5\n",
       "Ruth 7.00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    std::string contest = c.contest;
    RunResult run;
    for (int followed = 0; followed <= c.mostHints; ++followed) {
      writeFile(dir / "corvanta.dat", contest);
      run = runScorer(dir.path());
      // A warning's edit is followed too, until the results are those meant.
      if (c.results != nullptr && run.exitStatus == 0 &&
          readFile(dir / "results.dat") == c.results) {
        break;
      }
      if (followed == c.mostHints || !followHint(run.err, &contest)) break;
    }
    if (c.results == nullptr) {
      EXPECT_EQ(run.exitStatus, 1) << contest;
      EXPECT_EQ(contest, c.contest) << "a proposal where none can be sure:\n" << run.err;
    } else {
      EXPECT_EQ(run.exitStatus, 0) << run.err << contest;
      EXPECT_EQ(readFile(dir / "results.dat"), c.results) << contest;
    }
  }
}

// What follows the count's last contestant is not scored, as the file's
// rules say, but said on stderr, with the count that would score it; the
// results and the exit status are those of the contestants counted.
TEST(EndToEnd, WhatTheCountLeavesOutIsSaid) {
  struct Case {
    const char* what;
    std::string contest;
    std::string warning;
    std::string results;  // once the count the warning proposes is written, if any
  } cases[] = {
      {"a contestant more", "2\nDana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\nKai 1 9 9 9 9\n",
       "warning: corvanta.dat:4: 1 more contestant after the 2 that the count announces "
       "(\"Kai\") was not scored: to score it, write the count as 3\n",
       "Dana 8.17\nLee 5.00\nKai 9.00\n"},
      {"two more, on Windows' line ends", "0\r\nDana 9.5 8 7 6.5 10\r\nLee 5 5 5 5 5\r\n",
       "warning: corvanta.dat:2: 2 more contestants after the 0 that the count announces "
       "(\"Dana\" first) were not scored: to score them, write the count as 2\n",
       "Dana 8.17\nLee 5.00\n"},
      {"a sixth score", "1\nTeam 7 9 8 7 6 5\n",
       "warning: corvanta.dat:2: the last contestant's line holds more than its five scores: \"5\" "
       "and what follows on the line was not scored\n",
       ""},
      {"words that are no contestant", "1\nLee 5 5 5 5 5\nnot a contestant at all\n",
       "warning: corvanta.dat:3: what follows the 1 contestant that the count announces was not "
       "scored: \"not\" is no contestant's name and five scores\n",
       ""},
      {"a contestant more, then words that are none", "1\nLee 5 5 5 5 5\nKai 1 2 3 4 5\nnot one\n",
       "warning: corvanta.dat:3: 1 more contestant after the 1 that the count announces "
       "(\"Kai\") was not scored: to score it, write the count as 2\n",
       ""},
      // Contestants meant after the count's, with a mistake: the count, and
      // the mistake left to the next run.
      {"a contestant more, with a mistake", "1\nLee 5 5 5 5 5\nKai 1 2 x 4 5\n",
       "warning: corvanta.dat:3: what follows the 1 that the count announces was not scored: "
       "line 3 looks like another contestant's, with a mistake\n"
       "hint: to score it, write the count as 2, then mend its line as the next run says\n",
       ""},
      // The mistake told from the line's words, its first among them.
      {"a contestant more, with a name of two words", "1\nLee 5 5 5 5 5\nA B 1 2 3 4 5\n",
       "warning: corvanta.dat:3: what follows the 1 that the count announces was not scored: "
       "line 3 looks like another contestant's, with a mistake\n"
       "hint: a name is one word; to score it, write the count as 2, then mend its line as the "
       "next run says\n",
       ""},
      {"two more, the first with a mistake", "1\nLee 5 5 5 5 5\nKai 1 2 x 4 5\nBob 1 2 3 4 5\n",
       "warning: corvanta.dat:3: what follows the 1 that the count announces was not scored: "
       "line 3 looks like the first of 2 more contestants', with a mistake\n"
       "hint: to score them, write the count as 3, then mend their lines as the next run says\n",
       ""},
      // A word too long to read (a pasted blob) is no score: no count is
      // proposed that would take it in.
      {"a word too long after a contestant's scores",
       "1\nLee 5 5 5 5 5\nKai 1 2 3 4 5 " + std::string(5000, 'x') + "\n",
       "warning: corvanta.dat:3: what follows the 1 contestant that the count announces was not "
       "scored: \"Kai\" is no contestant's name and five scores\n",
       ""},
      {"a contestant more, then a word too long",
       "1\nLee 5 5 5 5 5\nKai 1 2 3 4 5\nBob " + std::string(5000, 'x') + "\n",
       "warning: corvanta.dat:3: 1 more contestant after the 1 that the count announces (\"Kai\") "
       "was not scored\n",
       ""},
      {"nothing", "1\nLee 5 5 5 5 5\n\n  \n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", c.contest);
    RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, kMessage);
    EXPECT_EQ(run.err, c.warning);
    if (c.results.empty()) continue;
    // The count the warning proposes, written: every contestant scored.
    bool found = false;
    const std::string count = between(c.warning, "write the count as ", "\n", &found);
    ASSERT_TRUE(found);
    std::string contest = c.contest;
    contest.replace(0, contest.find_first_of("\r\n"), count);
    writeFile(dir / "corvanta.dat", contest);
    run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFile(dir / "results.dat"), c.results);
  }
}

// A second contest after the first (its count alone on a line, after an
// empty line or a heading) is said as such, never taken for contestants of
// the first; each choice the hint gives, followed, scores what it says.
TEST(EndToEnd, ASecondContestInTheFileIsSaidWithEachChoice) {
  const std::string first = "2\nDana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\n";
  const struct {
    const char* what;
    std::string contest;
    std::string warning;
    std::vector<long> scoreFirst;  // the lines to delete to score the first alone
    long secondFrom;               // the second's count, the lines before it deleted
  } cases[] = {
      {"right after",
       first + "1\nKai 1 9 9 9 9\n",
       "warning: corvanta.dat:4: the file holds a second contest after the 2 that the count "
       "announces: line 4 counts 1 contestant, on line 5, which was not scored\n"
       "hint: to score the first alone, as this run did, delete line 4, delete line 5; or, to "
       "score the second, delete lines 1 to 3; or, to score each, put lines 4 to 5 in a file of "
       "their own\n",
       {4, 5},
       4},
      {"after a heading",
       first + "\nJuniors\n1\nKai 1 9 9 9 9\n",
       "warning: corvanta.dat:6: the file holds a second contest after the 2 that the count "
       "announces: line 6 counts 1 contestant, on line 7, which was not scored\n"
       "hint: to score the first alone, as this run did, delete line 5, delete line 6, delete "
       "line 7; or, to score the second, delete lines 1 to 5; or, to score each, put lines 5 to "
       "7 in a file of their own\n",
       {5, 6, 7},
       6},
  };
  auto linesOf = [](const std::string& text) {
    std::vector<std::string> lines;
    for (std::string::size_type at = 0; at < text.size();) {
      const std::string::size_type end = text.find('\n', at);
      lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return lines;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", c.contest);
    RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, c.warning);
    EXPECT_EQ(readFile(dir / "results.dat"), "Dana 8.17\nLee 5.00\n");
    // The first alone: its lines deleted, the same results and nothing said.
    std::vector<std::string> lines = linesOf(c.contest);
    std::string firstAlone;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const long line = static_cast<long>(i) + 1;
      if (std::find(c.scoreFirst.begin(), c.scoreFirst.end(), line) == c.scoreFirst.end()) {
        firstAlone += lines[i] + "\n";
      }
    }
    writeFile(dir / "corvanta.dat", firstAlone);
    run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFile(dir / "results.dat"), "Dana 8.17\nLee 5.00\n");
    // The second: the lines before its count deleted.
    std::string second;
    for (std::size_t i = static_cast<std::size_t>(c.secondFrom) - 1; i < lines.size(); ++i) {
      second += lines[i] + "\n";
    }
    writeFile(dir / "corvanta.dat", second);
    run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFile(dir / "results.dat"), "Kai 9.00\n");
  }
}

// A count written with a thousands separator is proposed as its digits,
// the number of contestants that follow (the record of a mistake early in
// a long file holds no count of them); the hint followed scores them all.
TEST(EndToEnd, ACountWithAThousandsSeparatorIsProposedAsItsDigits) {
  std::string rows, results;
  for (int i = 0; i < 1054; ++i) {
    rows += "N" + std::to_string(i) + " 5 6 7 8 9\n";
    results += "N" + std::to_string(i) + " 7.00\n";
  }
  const std::string noBreakSpace = std::string("1\xC2\xA0") + "054";
  for (const std::string& count : {std::string("1 054"), std::string("1,054"), std::string("1.054"),
                                   std::string("1'054"), noBreakSpace}) {
    SCOPED_TRACE(count);
    ScratchDirectory dir;
    std::string contest = count;
    contest += "\n";
    contest += rows;
    writeFile(dir / "corvanta.dat", contest);
    RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    ASSERT_NE(run.err.find("hint: the number of contestants is written without a thousands "
                           "separator: write line 1 as \"1054\"\n"),
              std::string::npos)
        << run.err;
    writeFile(dir / "corvanta.dat", "1054\n" + rows);
    run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(dir / "results.dat"), results);
  }
}

// A file with several mistakes names them all in one run, in file order,
// each in the form of the first; results.dat stays as it was.
TEST(EndToEnd, EveryMistakeInOneRun) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat",
            "4\r\nDana 9 x 7 6 5\r\nLee 5 5 5 5 5\r\nKai 9 8,5 7 6 5\r\nMax 1 2 3 4 y\r\n");
  writeFile(dir / "results.dat", kOldResults);
  RunResult run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which "
            "is not a number\n"
            "    2 | Dana 9 x 7 6 5\n"
            "      |        ^\n"
            "contest-scorer: corvanta.dat:4: contestant 3 (\"Kai\"): score 2 of 5 is \"8,5\", "
            "which is not a number\n"
            "    4 | Kai 9 8,5 7 6 5\n"
            "      |       ^~~\n"
            "hint: the decimal mark is a point: write line 4 as \"Kai 9 8.5 7 6 5\"\n"
            "contest-scorer: corvanta.dat:5: contestant 4 (\"Max\"): score 5 of 5 is \"y\", which "
            "is not a number\n"
            "    5 | Max 1 2 3 4 y\n"
            "      |             ^\n");
  EXPECT_EQ(readFile(dir / "results.dat"), kOldResults);
  EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));

  // Beyond twenty, counted.
  std::string many = "25\n";
  for (int i = 0; i < 25; ++i) many += "N" + std::to_string(i) + " 1 2 x 4 5\n";
  writeFile(dir / "corvanta.dat", many);
  run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  std::size_t reports = 0;
  for (std::size_t at = 0; (at = run.err.find("contest-scorer: ", at)) != std::string::npos; ++at) {
    ++reports;
  }
  EXPECT_EQ(reports, 21u);
  EXPECT_NE(run.err.find("\ncontest-scorer: corvanta.dat: and 5 more mistakes\n"),
            std::string::npos)
      << run.err;
}

TEST(EndToEnd, AFileSavedAsUtf16IsOneClearError) {
  ScratchDirectory dir;
  std::string utf16;
  for (char c : std::string("1\r\nDana 9.5 8 7 6.5 10\r\n")) utf16 += std::string{c, '\0'};
  writeFile(dir / "corvanta.dat", "\xFF\xFE" + utf16);
  writeFile(dir / "results.dat", kOldResults);
  RunResult run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(
      run.err,
      "contest-scorer: corvanta.dat:1: the file is saved as UTF-16 (\"Unicode\"), which this "
      "program does not read\n"
      "hint: save it as UTF-8 (or ANSI) instead: in Notepad, File > Save As, then Encoding\n");
  EXPECT_EQ(readFile(dir / "results.dat"), kOldResults);
}

TEST(EndToEnd, AWorkingDirectoryThatWasRemovedIsNamedSo) {
  ScratchDirectory parent;
  std::string gone = parent / "contest";
  ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
  RunOptions options;
  options.inChild = [&gone] {
    if (rmdir(gone.c_str()) != 0) _exit(125);
  };
  RunResult run = runScorer(gone, options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "contest-scorer: corvanta.dat: cannot open: No such file or directory (the working "
            "directory no longer exists)\n");
}

// Text from outside the contest file (a folder's name, a link's target) is
// shown as words of the file are: one line, nothing the terminal acts on.
TEST(EndToEnd, NamesFromOutsideAreShownSafely) {
  ScratchDirectory parent;
  const std::string folder = parent / "con\x1b[31mtest\nnext";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  RunResult run = runScorer(folder);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(firstLine(run.err),
            "contest-scorer: corvanta.dat: cannot open: No such file or directory "
            "(looked in " +
                parent.path() + "/con\\x1b[31mtest\\x0anext)\n");

  writeFile(folder + "/corvanta.dat", kSample);
  std::filesystem::create_symlink("gone\x1b[2J\xE2\x80\xAE/results.dat", folder + "/results.dat");
  run = runScorer(folder);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "contest-scorer: results.dat: cannot replace it: it is a symbolic link to "
            "gone\\x1b[2J\\xe2\\x80\\xae/results.dat, which does not exist\n");
}

// The report reads the file the run has open, so it needs no descriptor of
// its own: with just enough for the run, the line is still there.
TEST(EndToEnd, AMistakeIsReportedWholeWithFewDescriptors) {
  // The sanitizers' runtime needs descriptors of its own to check memory.
  if (CONTEST_SCORER_SANITIZED) GTEST_SKIP() << "not under the sanitizers";
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", "2\nDana 9 8 7 6 5\nLee 5 5 x 5 5\n");
  RunOptions options;
  options.inChild = [] {
    rlimit few{5, 5};  // the three standard streams, the contest file, the temporary file
    setrlimit(RLIMIT_NOFILE, &few);
  };
  RunResult run = runScorer(dir.path(), options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "contest-scorer: corvanta.dat:3: contestant 2 (\"Lee\"): score 3 of 5 is \"x\", which "
            "is not a number\n"
            "    3 | Lee 5 5 x 5 5\n"
            "      |         ^\n");
  EXPECT_EQ(dir.names(), (Names{"corvanta.dat"}));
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
            "hint: a name is one word: if \"Mary Ann\" is one name, write line 2 as "
            "\"Mary_Ann 9 8 7 6 5\"\n");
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

// Gives the directory and all in it to the unprivileged user, when root.
void handOver(const ScratchDirectory& dir) {
  if (geteuid() != 0) return;
  ASSERT_EQ(lchown(dir.path().c_str(), kNobody, kNoGroup), 0);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNoGroup), 0);
  }
}

// How the copy hint starts: the folder named as the cause.
const char kFolderClosed[] = "hint: this folder may not be written by you";

// The hint for a folder the user may not write, where the scorer was
// started by `scorer`: the command, on a line of its own, starts it so.
std::string copyHint(const std::string& scorer) {
  return "hint: this folder may not be written by you: score a copy in a folder of yours:\n"
         "hint: mkdir -p ~/contest && cp corvanta.dat ~/contest/ && cd ~/contest && " +
         scorer + "\n";
}

// Runs the command of the copy hint, which `err` must hold, as it stands,
// through /bin/sh in `dir`, with a home of the user's own and no scorer on
// the PATH (as nobody where `unprivileged`): the copy is scored.
void followCopyHint(const std::string& err, const ScratchDirectory& dir, bool unprivileged) {
  const std::string command = lastHintCommand(err);
  ASSERT_EQ(
      command.rfind("mkdir -p ~/contest && cp corvanta.dat ~/contest/ && cd ~/contest && /", 0), 0u)
      << err;
  if (underEmulator()) return;  // the command starts the scorer by its path, without the emulator
  ScratchDirectory home;
  if (unprivileged) handOver(home);
  RunOptions options;
  options.unprivileged = unprivileged;
  options.wrapper = {"/bin/sh", "-c", command, "sh"};
  options.environment = {"HOME=" + home.path(), "PATH=/usr/bin:/bin"};
  const RunResult run = runScorer(dir.path(), options);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(readFile(home / "contest/results.dat"), kSampleResults);
}

TEST(EndToEnd, UnusableFilesAreErrors) {
  struct Case {
    const char* what;
    std::function<void(const ScratchDirectory&)> setUp;
    const char* error;
    bool unprivileged;  // root reads and writes regardless of permissions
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
      {"contest file cannot be read",
       [](const ScratchDirectory& dir) {
         std::filesystem::create_symlink("/proc/self/mem", dir / "corvanta.dat");
       },
       "contest-scorer: corvanta.dat: cannot read: Input/output error", false},
      {"contest file never ends",
       [](const ScratchDirectory& dir) {
         std::filesystem::create_symlink("/dev/zero", dir / "corvanta.dat");
       },
       "contest-scorer: corvanta.dat:1: the word "
       "\"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x0"
       "0"
       "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
       "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
       "\\x00\\x00\\x00\\x00\\x00\\x00...\" is longer than 4096 bytes, the most a name or a score "
       "may have",
       false},
      {"results.dat is a directory",
       [](const ScratchDirectory& dir) {
         writeFile(dir / "corvanta.dat", kSample);
         std::filesystem::create_directory(dir / "results.dat");
         writeFile(dir / "results.dat/keep", "x");
       },
       "contest-scorer: results.dat: cannot replace it: Is a directory", false},
      {"results.dat is read-only",
       [](const ScratchDirectory& dir) {
         writeFile(dir / "corvanta.dat", kSample);
         writeFile(dir / "results.dat", kOldResults);
         chmod((dir / "results.dat").c_str(), 0444);
       },
       "contest-scorer: results.dat: cannot replace it: Permission denied", true},
      {"results.dat is a link to nowhere",
       [](const ScratchDirectory& dir) {
         writeFile(dir / "corvanta.dat", kSample);
         std::filesystem::create_symlink("gone/results.dat", dir / "results.dat");
       },
       "contest-scorer: results.dat: cannot replace it: it is a symbolic link to "
       "gone/results.dat, which does not exist",
       false},
      {"results.dat and its directory are read-only",
       [](const ScratchDirectory& dir) {
         writeFile(dir / "corvanta.dat", kSample);
         writeFile(dir / "results.dat", kOldResults);
         chmod((dir / "results.dat").c_str(), 0444);
         chmod(dir.path().c_str(), 0555);
       },
       "contest-scorer: results.dat: cannot replace it: Permission denied", true},
      {"directory is read-only",
       [](const ScratchDirectory& dir) {
         writeFile(dir / "corvanta.dat", kSample);
         writeFile(dir / "results.dat", kOldResults);
         chmod(dir.path().c_str(), 0555);
       },
       "contest-scorer: results.dat: cannot create a temporary file in DIR: Permission denied "
       "(results.dat is never written in place: the new results go to a new file beside it, "
       "which then takes its place)",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    c.setUp(dir);
    if (c.unprivileged) handOver(dir);
    Names before = dir.names();
    std::string oldResults = readFile(dir / "results.dat");
    RunOptions options;
    options.unprivileged = c.unprivileged;
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(firstLine(run.err), errorLine(c.error, dir));
    EXPECT_EQ(readFile(dir / "results.dat"), oldResults);
    EXPECT_EQ(dir.names(), before);
    // The copy elsewhere is proposed where the folder is closed, and only there.
    const std::string what = c.what;
    const bool folderClosed =
        c.unprivileged &&
        (what == "directory is read-only" || what == "results.dat and its directory are read-only");
    EXPECT_EQ(run.err.find(kFolderClosed) != std::string::npos, folderClosed) << run.err;
    if (folderClosed) followCopyHint(run.err, dir, true);
  }
}

// A contest file that cannot be opened says what to do, and doing it
// scores it: one another user may not read (its owner lets them, as the
// hint says), a folder of that name with the contest in it (run there, as
// the hint says), an empty folder of that name (renamed, and the file put).
TEST(EndToEnd, AContestFileThatCannotBeOpenedSaysWhatToDo) {
  if (geteuid() == 0) {  // to run as another user
    SCOPED_TRACE("another user's, unreadable");
    ScratchDirectory dir;
    chmod(dir.path().c_str(), 01777);
    writeFile(dir / "corvanta.dat", kSample);
    chmod((dir / "corvanta.dat").c_str(), 0600);
    RunOptions nobody;
    nobody.unprivileged = true;
    RunResult run = runScorer(dir.path(), nobody);
    EXPECT_EQ(run.exitStatus, 1);
    const std::string hint =
        "hint: you may not read corvanta.dat: ask whoever it belongs to for a copy, or to let you "
        "read it, as this command of theirs does:\nhint: chmod a+r corvanta.dat\n";
    ASSERT_NE(run.err.find(hint), std::string::npos) << run.err;
    RunOptions owner;  // the owner runs the command in the hint
    owner.wrapper = {"/bin/sh", "-c", lastHintCommand(run.err), "sh"};
    EXPECT_EQ(runScorer(dir.path(), owner).exitStatus, 0);
    run = runScorer(dir.path(), nobody);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
  }
  {
    SCOPED_TRACE("an empty folder");
    ScratchDirectory dir;
    std::filesystem::create_directory(dir / "corvanta.dat");
    RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    ASSERT_NE(run.err.find("hint: corvanta.dat here is a folder, not the contest file: rename the "
                           "folder, then put the contest file here as corvanta.dat\n"),
              std::string::npos)
        << run.err;
    std::filesystem::rename(dir / "corvanta.dat", dir / "old contest");
    writeFile(dir / "corvanta.dat", kSample);
    EXPECT_EQ(runScorer(dir.path()).exitStatus, 0);
  }
}

// A folder named corvanta.dat with the contest in it: the hint's command,
// run through sh as printed, where the scorer was started, scores it,
// however the scorer was started: by a path from the folder it is in, from
// another, by an absolute path, by the PATH.
TEST(EndToEnd, TheHintsCommandStartsTheProgramAsItWasStarted) {
  if (underEmulator()) GTEST_SKIP() << "the hint's command starts the program by its path";
  ScratchDirectory dir;
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "contest");
  std::filesystem::copy_file(CONTEST_SCORER, dir / "bin/contest-scorer");
  const struct {
    std::string folder, started, command;  // the command's program, after "cd corvanta.dat && "
  } cases[] = {
      {"bin", "./contest-scorer", dir / "bin/contest-scorer"},
      {"contest", "../bin/contest-scorer", dir / "bin/contest-scorer"},
      {"contest", dir / "bin/contest-scorer", dir / "bin/contest-scorer"},
      {"contest", "contest-scorer", "contest-scorer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.started);
    const std::string where = dir / c.folder;
    std::filesystem::remove_all(where + "/corvanta.dat");
    std::filesystem::create_directory(where + "/corvanta.dat");
    writeFile(where + "/corvanta.dat/corvanta.dat", kSample);
    RunOptions started;
    started.wrapper = {"/bin/sh", "-c", "exec " + c.started, "sh"};
    started.environment = {"PATH=" + (dir / "bin") + ":/usr/bin:/bin"};
    RunResult run = runScorer(where, started);
    EXPECT_EQ(run.exitStatus, 1);
    const std::string command = "cd corvanta.dat && " + c.command;
    ASSERT_NE(run.err.find("\nhint: corvanta.dat here is a folder, and the contest file is in it: "
                           "run contest-scorer in that folder:\nhint: " +
                           command + "\n"),
              std::string::npos)
        << run.err;
    RunOptions followed;
    followed.wrapper = {"/bin/sh", "-c", lastHintCommand(run.err), "sh"};
    followed.environment = started.environment;
    run = runScorer(where, followed);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(where + "/corvanta.dat/results.dat"), kSampleResults);
  }
}

// The copy hint, where the scorer was started by a path from the working
// directory: followed from elsewhere, it starts the same program.
TEST(EndToEnd, TheCopyHintStartsTheProgramByItsPath) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user";
  if (underEmulator()) GTEST_SKIP() << "the scorer is started by its path";
  ScratchDirectory dir;
  chmod(dir.path().c_str(), 0755);
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "closed");
  std::filesystem::copy_file(CONTEST_SCORER, dir / "bin/contest-scorer");
  writeFile(dir / "closed/corvanta.dat", kSample);
  chmod((dir / "closed/corvanta.dat").c_str(), 0644);
  chmod((dir / "bin").c_str(), 0755);
  chmod((dir / "closed").c_str(), 0755);  // root's: nobody may not write it
  ScratchDirectory home;
  handOver(home);
  RunOptions options;
  options.unprivileged = true;
  options.wrapper = {"/bin/sh", "-c", "exec ../bin/contest-scorer", "sh"};
  options.environment = {"HOME=" + home.path(), "PATH=/usr/bin:/bin"};
  RunResult run = runScorer(dir / "closed", options);
  EXPECT_EQ(run.exitStatus, 1);
  ASSERT_NE(run.err.find(copyHint(dir / "bin/contest-scorer")), std::string::npos) << run.err;
  options.wrapper = {"/bin/sh", "-c", lastHintCommand(run.err), "sh"};
  run = runScorer(dir / "closed", options);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(readFile(home / "contest/results.dat"), kSampleResults);
}

// A folder on a file system mounted read-only, results.dat in it or not:
// the advice to copy it to a folder of one's own, followed.
TEST(EndToEnd, AFolderOnAReadOnlyFileSystemSaysToCopyIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount the scratch folder read-only";
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "results.dat there" : "no results.dat");
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    if (present) writeFile(dir / "results.dat", kOldResults);
    RunOptions options;
    // In a mount namespace of the run's own, so that nothing else sees it.
    options.inChild = [&dir] {
      const std::string& path = dir.path();
      if (unshare(CLONE_NEWNS) != 0 ||
          mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
          mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0 ||
          chdir(path.c_str()) != 0) {  // into the read-only mount, over the folder
        _exit(77);
      }
    };
    RunResult run = runScorer(dir.path(), options);
    if (run.exitStatus == 77) GTEST_SKIP() << "cannot mount here";
    const char* error =
        present ? "contest-scorer: results.dat: cannot replace it: Read-only file system"
                : "contest-scorer: results.dat: cannot create a temporary file in DIR: Read-only "
                  "file system (results.dat is never written in place: the new results go to a "
                  "new file beside it, which then takes its place)";
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, errorLine(error, dir) + copyHint(CONTEST_SCORER));
    EXPECT_EQ(readFile(dir / "results.dat"), present ? kOldResults : "<missing>");
    followCopyHint(run.err, dir, false);
  }
}

// A folder that is the root of the file system, as in a container or a
// chroot, is named "/" (it is the one folder whose name ends in a slash).
TEST(EndToEnd, TheRootFolderIsNamedSo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount the scratch folder and enter it";
  if (underEmulator() || CONTEST_SCORER_SANITIZED) {
    GTEST_SKIP() << "the emulator and the sanitizers need more of the system than is mounted";
  }
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  // The program and what it loads, where the run looks for them.
  const std::string program = std::filesystem::path(CONTEST_SCORER).parent_path();
  std::filesystem::create_directories(dir.path() + program);
  std::filesystem::create_directory(dir / "usr");
  std::filesystem::create_symlink("usr/lib", dir / "lib");
  std::filesystem::create_symlink("usr/lib64", dir / "lib64");
  RunOptions options;
  // In a mount namespace of the run's own, read-only, so that it makes
  // nothing; the run's root is the scratch folder.
  options.inChild = [&dir, &program] {
    const std::string& path = dir.path();
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0 ||
        mount("/usr", (path + "/usr").c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0 ||
        mount(program.c_str(), (path + program).c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        chroot(path.c_str()) != 0 || chdir("/") != 0) {
      _exit(77);
    }
  };
  RunResult run = runScorer(dir.path(), options);
  if (run.exitStatus == 77) GTEST_SKIP() << "cannot mount here";
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(firstLine(run.err),
            "contest-scorer: results.dat: cannot create a temporary file in /: Read-only file "
            "system (results.dat is never written in place: the new results go to a new file "
            "beside it, which then takes its place)\n");
  EXPECT_EQ(readFile(dir / "results.dat"), "<missing>");
}

// True if the run has ended (it is not reaped).
bool hasEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// Kills the run if it has not ended after `seconds`: a hang fails the test
// instead of stopping the suite.
void killIfHung(pid_t pid, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (hasEnded(pid)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
}

// A contest file that can be read only once (a named pipe, standard input
// from a pipe) is never opened a second time: the report, made from what
// the run read, is the one a regular file with the same bytes gets.
TEST(EndToEnd, AContestFileThatIsNoRegularFileIsReadOnce) {
  const std::string contest = "2\nMary Ann 9 8 7 6 5\nLee 5 5 5 5 5\n";
  for (bool named : {true, false}) {
    SCOPED_TRACE(named ? "a named pipe" : "standard input from a pipe");
    ScratchDirectory dir;
    writeFile(dir / "results.dat", kOldResults);
    int ends[2] = {-1, -1};
    RunOptions options;
    if (named) {
      ASSERT_EQ(mkfifo((dir / "corvanta.dat").c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/stdin", dir / "corvanta.dat");
      ASSERT_EQ(pipe(ends), 0);
      options.inChild = [&ends] {
        dup2(ends[0], 0);
        close(ends[1]);
      };
    }
    options.whileRunning = [&](pid_t pid) {
      if (named) {
        int fifo = open((dir / "corvanta.dat").c_str(), O_WRONLY);
        ASSERT_GE(fifo, 0);
        EXPECT_EQ(write(fifo, contest.data(), contest.size()),
                  static_cast<ssize_t>(contest.size()));
        close(fifo);
      } else {
        close(ends[0]);
        EXPECT_EQ(write(ends[1], contest.data(), contest.size()),
                  static_cast<ssize_t>(contest.size()));
        close(ends[1]);
      }
      killIfHung(pid, 20);
    };
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "contest-scorer: corvanta.dat:2: contestant 1 (\"Mary\"): score 1 of 5 is \"Ann\", "
              "which is not a number\n"
              "    2 | Mary Ann 9 8 7 6 5\n"
              "      |      ^~~\n"
              "hint: a name is one word: if \"Mary Ann\" is one name, write line 2 as "
              "\"Mary_Ann 9 8 7 6 5\"\n");
    EXPECT_EQ(readFile(dir / "results.dat"), kOldResults);
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
}

// In a sticky folder (as /tmp) only a file's owner may replace it: said
// before the contest is scored, with why a new file is needed at all.
// A link or a FIFO named results.dat that another user planted in a folder
// others may write is neither followed nor opened: the victim's file behind
// the link keeps its bytes, and the run does not hang on the FIFO.
TEST(EndToEnd, WhatAnotherUserPlantsInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant as another user";
  for (bool link : {true, false}) {
    SCOPED_TRACE(link ? "a link" : "a FIFO");
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
    std::filesystem::create_directory(dir / "private");
    writeFile(dir / "private/secret", "the victim's own\n");
    ASSERT_EQ(chmod((dir / "private/secret").c_str(), 0600), 0);
    if (link) {
      std::filesystem::create_symlink(dir / "private/secret", dir / "results.dat");
    } else {
      ASSERT_EQ(mkfifo((dir / "results.dat").c_str(), 0666), 0);
    }
    ASSERT_EQ(lchown((dir / "results.dat").c_str(), kNobody, kNobody), 0);
    RunOptions options;
    options.whileRunning = [](pid_t pid) { killIfHung(pid, 20); };
    RunResult run = runScorer(dir.path(), options);  // the victim: root
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    const std::string planted = link ? "a symbolic link" : "a FIFO";
    EXPECT_NE(run.err.find("results.dat is " + planted +
                           " of another user (nobody) in a folder "
                           "that others may write"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(readFile(dir / "private/secret"), "the victim's own\n");
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "private", "results.dat"}));
  }
}

// Another user swaps a fresh FIFO and a fresh link to the victim's file onto
// results.dat as fast as they can while the victim runs the scorer there,
// a thousand times: no run writes through the link or hangs on a FIFO; each
// replaces what is there, or refuses what it found, or says that it changed.
TEST(EndToEnd, ASwapLoopOfAnotherUserWritesNothingElsewhereAndHangsNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to swap as another user";
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
  std::filesystem::create_directory(dir / "private");
  writeFile(dir / "private/secret", "the victim's own\n");
  ASSERT_EQ(chmod((dir / "private/secret").c_str(), 0600), 0);
  // The attacker, as nobody, with the system's python3.
  const std::string loop =
      "import os, time\n"
      "end = time.time() + 60\n"
      "while time.time() < end:\n"
      "    for make in (lambda p: os.mkfifo(p), lambda p: os.symlink('" +
      dir / "private/secret" +
      "', p)):\n"
      "        try: os.unlink('results.dat')\n"
      "        except OSError: pass\n"
      "        try: make('results.dat')\n"
      "        except OSError: pass\n";
  writeFile(dir / "swap.py", loop);
  const pid_t attacker = fork();
  if (attacker == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    execl("/usr/bin/setpriv", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
          "/usr/bin/python3", "swap.py", nullptr);
    _exit(127);
  }
  int replaced = 0, refused = 0, wrong = 0;
  for (int run = 0; run < 1000; ++run) {
    // The victim's own results.dat of the run before goes, so that the
    // attacker, who cannot remove it in a sticky folder, gets in again.
    struct stat info {};
    if (lstat((dir / "results.dat").c_str(), &info) == 0 && info.st_uid == 0) {
      unlink((dir / "results.dat").c_str());
    }
    RunOptions options;
    options.whileRunning = [](pid_t pid) {  // as killIfHung, looking more often
      for (int waited = 0; waited < 10000 && !hasEnded(pid); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (!hasEnded(pid)) kill(pid, SIGKILL);
    };
    const RunResult result = runScorer(dir.path(), options);
    if (result.exitStatus == 0) {
      ++replaced;
    } else if (result.exitStatus == 1 &&
               (result.err.find("another user (nobody)") != std::string::npos ||
                result.err.find("it changed while the run replaced it") != std::string::npos)) {
      ++refused;
    } else {
      ++wrong;
      ADD_FAILURE() << "status " << result.exitStatus << ", signal " << result.signal << ": "
                    << result.err;
    }
  }
  kill(attacker, SIGKILL);
  waitpid(attacker, nullptr, 0);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(replaced + refused, 1000);
  EXPECT_GT(refused, 0) << "the attacker never got in the way";
  std::printf("%d runs replaced results.dat, %d refused what another user put there or swapped\n",
              replaced, refused);
  EXPECT_EQ(readFile(dir / "private/secret"), "the victim's own\n");
}

TEST(EndToEnd, SomeoneElsesResultsInAStickyFolderIsAnErrorAtOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user";
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  writeFile(dir / "results.dat", kOldResults);
  ASSERT_EQ(chmod((dir / "results.dat").c_str(), 0666), 0);  // anyone may write it in place
  ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
  RunOptions options;
  options.unprivileged = true;
  RunResult run = runScorer(dir.path(), options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "contest-scorer: results.dat: cannot replace it: it belongs to another user, "
            "and the folder " +
                dir.path() +
                " lets only a file's owner replace it (as /tmp does); results.dat is "
                "replaced whole, by a new file written beside it\n");
  EXPECT_EQ(readFile(dir / "results.dat"), kOldResults);
  EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
}

// Through as many symbolic links as the system follows (40), results.dat
// is the file at their end, replaced; one more is a loop, as for the kernel.
TEST(EndToEnd, AResultsFileAtTheEndOfFortyLinksIsReplaced) {
  for (const int links : {40, 41}) {
    SCOPED_TRACE(links);
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    writeFile(dir / "real", kOldResults);
    std::string next = "real";
    for (int i = links - 1; i >= 1; --i) {
      std::filesystem::create_symlink(next, dir / ("l" + std::to_string(i)));
      next = "l" + std::to_string(i);
    }
    std::filesystem::create_symlink(next, dir / "results.dat");
    RunResult run = runScorer(dir.path());
    if (links == 40) {
      EXPECT_EQ(run.exitStatus, 0) << run.err;
      EXPECT_EQ(readFile(dir / "real"), kSampleResults);
    } else {
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(firstLine(run.err),
                "contest-scorer: results.dat: cannot replace it: Too many levels of symbolic "
                "links\n");
      EXPECT_EQ(readFile(dir / "real"), kOldResults);
    }
  }
}

// The new results.dat takes the place of the old one, not its identity: the
// mode, owner and group stay; through a symbolic link, the file it leads to
// is replaced, beside itself.
TEST(EndToEnd, AReplacedResultsFileKeepsItsIdentity) {
  for (mode_t mode : {0600, 0640, 0604, 0664}) {
    SCOPED_TRACE(mode);
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    writeFile(dir / "results.dat", kOldResults);
    chmod((dir / "results.dat").c_str(), mode);
    bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown((dir / "results.dat").c_str(), kNobody, kNoGroup), 0);
    }
    RunResult run = runScorer(dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    struct stat info {};
    ASSERT_EQ(stat((dir / "results.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    if (root) {
      EXPECT_EQ(info.st_uid, kNobody);
      EXPECT_EQ(info.st_gid, kNoGroup);
    }
    EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
  }

  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  std::filesystem::create_directory(dir / "shared");
  writeFile(dir / "shared/real.dat", kOldResults);
  std::filesystem::create_symlink("shared/real.dat", dir / "results.dat");
  RunResult run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "results.dat"));
  EXPECT_EQ(readFile(dir / "shared/real.dat"), kSampleResults);
  EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat", "shared"}));
  EXPECT_EQ(std::filesystem::directory_iterator(dir / "shared")->path().filename(), "real.dat");

  // A link to a link, each relative to the folder that holds it.
  ScratchDirectory chain;
  writeFile(chain / "corvanta.dat", kSample);
  std::filesystem::create_directories(chain / "a/b");
  writeFile(chain / "a/b/real.dat", kOldResults);
  std::filesystem::create_symlink("b/real.dat", chain / "a/link");
  std::filesystem::create_symlink("a/link", chain / "results.dat");
  run = runScorer(chain.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(readFile(chain / "a/b/real.dat"), kSampleResults);
  EXPECT_TRUE(std::filesystem::is_symlink(chain / "a/link"));
  EXPECT_EQ(chain.names(), (Names{"a", "corvanta.dat", "results.dat"}));
}

// Follows the hint for a results.dat that is the contest file: the contest
// file was untouched, and with results.dat removed the run succeeds.
void removeResultsAndRunAgain(const ScratchDirectory& dir) {
  EXPECT_EQ(readFile(dir / "corvanta.dat"), kSample);
  std::filesystem::remove(dir / "results.dat");
  RunResult again = runScorer(dir.path());
  EXPECT_EQ(again.exitStatus, 0) << again.err;
  EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
  EXPECT_EQ(readFile(dir / "corvanta.dat"), kSample);
}

// The kind of what `path` names (S_IFCHR, S_IFIFO...), not following a link;
// 0 if there is nothing.
mode_t kindOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// What results.dat really is decides how it is written: a device or a FIFO
// in place, as a shell's `>` would; the contest file, a socket or a block
// device not at all. Device nodes are made here (as root), never aimed at
// the system's own.
TEST(EndToEnd, WhatResultsDatIsDecidesHowItIsWritten) {
  const bool root = geteuid() == 0;
  struct Case {
    const char* what;
    bool needsRoot;
    std::function<void(const ScratchDirectory&)> setUp;
    const char* error;  // nullptr: the run succeeds
    std::function<void(const ScratchDirectory&)> check;
  } cases[] = {
      {"a character device", true,
       [](const ScratchDirectory& dir) {
         ASSERT_EQ(mknod((dir / "results.dat").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
       },
       nullptr,
       [](const ScratchDirectory& dir) { EXPECT_EQ(kindOf(dir / "results.dat"), S_IFCHR); }},
      {"a link to a character device", true,
       [](const ScratchDirectory& dir) {
         ASSERT_EQ(mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         std::filesystem::create_symlink(dir / "null", dir / "results.dat");
       },
       nullptr,
       [](const ScratchDirectory& dir) {
         EXPECT_EQ(kindOf(dir / "null"), S_IFCHR);
         EXPECT_TRUE(std::filesystem::is_symlink(dir / "results.dat"));
       }},
      {"a block device", true,
       [](const ScratchDirectory& dir) {
         ASSERT_EQ(mknod((dir / "results.dat").c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
       },
       "contest-scorer: results.dat: cannot replace it: it is a block device, not a file",
       [](const ScratchDirectory& dir) { EXPECT_EQ(kindOf(dir / "results.dat"), S_IFBLK); }},
      {"a socket", false,
       [](const ScratchDirectory& dir) {
         int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::string path = dir / "results.dat";
         ASSERT_LT(path.size(), sizeof address.sun_path);
         std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
         ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(fd);
       },
       "contest-scorer: results.dat: cannot replace it: it is a socket, not a file",
       [](const ScratchDirectory& dir) { EXPECT_EQ(kindOf(dir / "results.dat"), S_IFSOCK); }},
      {"a symbolic link to the contest file", false,
       [](const ScratchDirectory& dir) {
         std::filesystem::create_symlink("corvanta.dat", dir / "results.dat");
       },
       "contest-scorer: results.dat: it is corvanta.dat under another name (a link to it), which "
       "the results would replace: remove results.dat (the contest stays in corvanta.dat), then "
       "run again",
       removeResultsAndRunAgain},
      {"a hard link to the contest file", false,
       [](const ScratchDirectory& dir) {
         std::filesystem::create_hard_link(dir / "corvanta.dat", dir / "results.dat");
       },
       "contest-scorer: results.dat: it is corvanta.dat under another name (a link to it), which "
       "the results would replace: remove results.dat (the contest stays in corvanta.dat), then "
       "run again",
       removeResultsAndRunAgain},
      // The advice keeps the contest: the link goes, not the file.
      {"the file the contest file links to", false,
       [](const ScratchDirectory& dir) {
         std::filesystem::rename(dir / "corvanta.dat", dir / "results.dat");
         std::filesystem::create_symlink("results.dat", dir / "corvanta.dat");
       },
       "contest-scorer: results.dat: corvanta.dat is a link to it, the contest itself: delete the "
       "link corvanta.dat, rename results.dat to corvanta.dat, then run again",
       [](const ScratchDirectory& dir) {
         std::filesystem::remove(dir / "corvanta.dat");
         std::filesystem::rename(dir / "results.dat", dir / "corvanta.dat");
         RunResult again = runScorer(dir.path());
         EXPECT_EQ(again.exitStatus, 0) << again.err;
         EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
         EXPECT_EQ(readFile(dir / "corvanta.dat"), kSample);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) continue;  // mknod needs root
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    c.setUp(dir);
    Names before = dir.names();
    RunResult run = runScorer(dir.path());
    if (c.error == nullptr) {
      EXPECT_EQ(run.exitStatus, 0) << run.err;
      EXPECT_EQ(run.out, kMessage);
    } else {
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, std::string(c.error) + "\n");
    }
    EXPECT_EQ(dir.names(), before);
    c.check(dir);
  }

  // A FIFO gets the results as a pipe does, and stays a FIFO; from a contest
  // with a mistake, however late, it gets nothing but its end.
  std::string late = largeContest(100000);
  std::string::size_type line = 0;
  for (int i = 0; i < 90001; ++i) line = late.find('\n', line) + 1;
  late.insert(late.find(' ', line) + 1, "x");
  // Results one byte longer than the 64 KiB the held copy is read in.
  std::string exact = "5461\n", exactResults;
  for (int i = 0; i < 5460; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "A%05d", i);
    exact += std::string(name) + " 3 3 3 3 3\n";
    exactResults += std::string(name) + " 3.00\n";
  }
  exact += "Bxxxxxxxxxx 3 3 3 3 3\n";
  exactResults += "Bxxxxxxxxxx 3.00\n";
  ASSERT_EQ(exactResults.size(), (std::size_t{1} << 16) + 1);
  for (const std::string& contest : {std::string(kSample), late, exact}) {
    const bool good = contest != late;
    SCOPED_TRACE(contest == kSample ? "good"
                 : good             ? "results of 64 KiB and a byte"
                                    : "a mistake on line 90,002");
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", contest);
    ASSERT_EQ(mkfifo((dir / "results.dat").c_str(), 0600), 0);
    std::string received;
    RunOptions options;
    options.whileRunning = [&](pid_t pid) {
      // Not blocking: a run that replaced the FIFO would never open it.
      int fifo = open((dir / "results.dat").c_str(), O_RDONLY | O_NONBLOCK);
      ASSERT_GE(fifo, 0);
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fifo, POLLIN, 0};
        char block[4096];
        ssize_t got = poll(&ready, 1, 50) > 0 ? read(fifo, block, sizeof block) : -1;
        if (got > 0) received.append(block, static_cast<std::size_t>(got));
        if (got <= 0 && hasEnded(pid)) break;
      }
      close(fifo);
      killIfHung(pid, 1);
    };
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(run.exitStatus, good ? 0 : 1) << run.err;
    EXPECT_EQ(received, contest == kSample ? std::string(kSampleResults)
                        : good             ? exactResults
                                           : "");
    EXPECT_EQ(kindOf(dir / "results.dat"), S_IFIFO);
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
}

// results.dat swapped for a link to someone's file while the run goes on
// (here between its checks and its write, as another user of a folder
// that others may write could): never written through. A FIFO or device
// is checked again as it is opened, and the swap is an error; a regular
// file is replaced by a rename, which replaces the link, not its target.
TEST(EndToEnd, ResultsDatSwappedForALinkMeanwhileIsNotWrittenThrough) {
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a regular file");
    ScratchDirectory dir, elsewhere;
    writeFile(elsewhere / "victim", "secret\n");
    ASSERT_EQ(mkfifo((dir / "corvanta.dat").c_str(), 0600), 0);
    if (fifo) {
      ASSERT_EQ(mkfifo((dir / "results.dat").c_str(), 0600), 0);
    } else {
      writeFile(dir / "results.dat", kOldResults);
    }
    const std::string contest = largeContest(20000);
    RunOptions options;
    options.whileRunning = [&](pid_t pid) {
      // The run reads the contest only once results.dat is checked: when
      // more than a pipe holds is written, it has been.
      int in = open((dir / "corvanta.dat").c_str(), O_WRONLY);
      ASSERT_GE(in, 0);
      const std::size_t first = 256 << 10;
      ASSERT_EQ(write(in, contest.data(), first), static_cast<ssize_t>(first));
      std::filesystem::remove(dir / "results.dat");
      std::filesystem::create_symlink(elsewhere / "victim", dir / "results.dat");
      ASSERT_EQ(write(in, contest.data() + first, contest.size() - first),
                static_cast<ssize_t>(contest.size() - first));
      close(in);
      killIfHung(pid, 20);
    };
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(readFile(elsewhere / "victim"), "secret\n");
    if (fifo) {
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.err,
                "contest-scorer: results.dat: it changed while the run replaced it (something "
                "else was put in its place), and is not written: run again\n");
      EXPECT_EQ(kindOf(dir / "results.dat"), S_IFLNK);
    } else {
      EXPECT_EQ(run.exitStatus, 0) << run.err;
      EXPECT_EQ(kindOf(dir / "results.dat"), S_IFREG);
      EXPECT_EQ(readFile(dir / "results.dat"), largeResults(20000));
    }
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
}

// A FIFO results.dat swapped for another FIFO while the run reads the
// contest (the same file system, another file) is not written: the results
// were meant for the one that was there.
TEST(EndToEnd, AResultsFifoSwappedForAnotherMeanwhileIsNotWritten) {
  ScratchDirectory dir;
  ASSERT_EQ(mkfifo((dir / "corvanta.dat").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir / "results.dat").c_str(), 0600), 0);
  const std::string contest = largeContest(20000);
  struct stat swapped {};
  RunOptions options;
  options.whileRunning = [&](pid_t pid) {
    // More than a pipe holds written: results.dat has been checked.
    int in = open((dir / "corvanta.dat").c_str(), O_WRONLY);
    ASSERT_GE(in, 0);
    const std::size_t first = 256 << 10;
    ASSERT_EQ(write(in, contest.data(), first), static_cast<ssize_t>(first));
    // Made before the old one goes, so that it cannot be given its number.
    ASSERT_EQ(mkfifo((dir / "other").c_str(), 0600), 0);
    ASSERT_EQ(stat((dir / "other").c_str(), &swapped), 0);
    std::filesystem::rename(dir / "other", dir / "results.dat");
    ASSERT_EQ(write(in, contest.data() + first, contest.size() - first),
              static_cast<ssize_t>(contest.size() - first));
    close(in);
    killIfHung(pid, 20);
  };
  RunResult run = runScorer(dir.path(), options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "contest-scorer: results.dat: it changed while the run replaced it (something else "
            "was put in its place), and is not written: run again\n");
  struct stat now {};
  ASSERT_EQ(stat((dir / "results.dat").c_str(), &now), 0);
  EXPECT_EQ(now.st_ino, swapped.st_ino);
  EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
}

// LeakSanitizer cannot run under strace; the other sanitizers can.
constexpr char kNoLeakCheckUnderPtrace[] = "ASAN_OPTIONS=detect_leaks=0";

// A link that goes (ENOENT) or is made a file (EINVAL) between its lstat and
// its readlink is results.dat changed as the run replaced it, not a link to
// nothing nor a failure of the system's.
TEST(EndToEnd, ALinkThatGoesAsItIsFollowedIsAChange) {
  if (underEmulator()) GTEST_SKIP() << "strace would trace the emulator's calls too";
  if (system("strace -V > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace is not installed: sudo apt-get install strace";
  for (const char* error : {"ENOENT", "EINVAL"}) {
    SCOPED_TRACE(error);
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    writeFile(dir / "real", kOldResults);
    std::filesystem::create_symlink("real", dir / "results.dat");
    RunOptions options;
    // Only results.dat's readlink: a sanitizer's own look at the program's
    // name must not fail.
    options.wrapper = {"strace",
                       "-f",
                       "--quiet=all",
                       "-o",
                       "/dev/null",
                       "-P",
                       "results.dat",
                       "-P",
                       dir / "results.dat",
                       "-e",
                       std::string("inject=readlink:error=") + error};
    options.environment = {kNoLeakCheckUnderPtrace};
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err,
              "contest-scorer: results.dat: it changed while the run replaced it (something else "
              "was put in its place), and is not written: run again\n");
    EXPECT_EQ(readFile(dir / "real"), kOldResults);
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "real", "results.dat"}));
  }
}

// An ACL as Linux keeps it in system.posix_acl_access: version 2, then the
// entries (tag, permissions, id), each little-endian.
std::string acl(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
  std::string bytes = {2, 0, 0, 0};
  for (const auto& [tag, permissions, id] : entries) {
    for (std::uint32_t value : {tag, permissions}) {
      bytes += static_cast<char>(value & 0xFF);
      bytes += static_cast<char>(value >> 8);
    }
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((id >> shift) & 0xFF);
  }
  return bytes;
}
constexpr std::uint32_t kUserObject = 0x01, kUser = 0x02, kGroupObject = 0x04, kMask = 0x10,
                        kOther = 0x20, kNoId = 0xFFFFFFFF;

std::string attribute(const std::string& path, const char* name) {
  std::string value(4096, '\0');
  ssize_t size = lgetxattr(path.c_str(), name, value.data(), value.size());
  return size < 0 ? "<none>" : value.substr(0, static_cast<std::size_t>(size));
}

// The names of the extended attributes of `path`, in the order the file
// system lists them.
std::vector<std::string> attributeNames(const std::string& path) {
  std::string names(4096, '\0');
  const ssize_t size = llistxattr(path.c_str(), names.data(), names.size());
  std::vector<std::string> listed;
  for (std::size_t at = 0; size > 0 && at < static_cast<std::size_t>(size);
       at += listed.back().size() + 1) {
    listed.emplace_back(names.c_str() + at);
  }
  return listed;
}

// The lines of `text`, sorted: for what comes in an order not promised.
std::vector<std::string> sortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A replaced results.dat keeps its ACL and extended attributes; where the
// ACL cannot be set, nobody gains access; a new one gets what any new file
// gets in its folder, a default ACL's too.
TEST(EndToEnd, AReplacedResultsFileKeepsItsAccessControl) {
  // user::rw-, user:nobody:rw-, group::---, mask::rw-, other::---
  const std::string access = acl({{kUserObject, 6, kNoId},
                                  {kUser, 6, kNobody},
                                  {kGroupObject, 0, kNoId},
                                  {kMask, 6, kNoId},
                                  {kOther, 0, kNoId}});
  {
    // A file system without ACLs or user attributes has nothing to keep.
    ScratchDirectory probe;
    writeFile(probe / "f", "");
    if (lsetxattr((probe / "f").c_str(), "system.posix_acl_access", access.data(), access.size(),
                  0) != 0 ||
        lsetxattr((probe / "f").c_str(), "user.note", "x", 1, 0) != 0) {
      GTEST_SKIP() << "the scratch file system keeps no ACLs or user attributes";
    }
  }
  // The contest, and the old results.dat with an attribute and that ACL.
  auto withAttributes = [&access](const std::string& results) {
    writeFile(std::filesystem::path(results).replace_filename("corvanta.dat"), kSample);
    writeFile(results, kOldResults);
    ASSERT_EQ(lsetxattr(results.c_str(), "user.note", "judged", 6, 0), 0);
    ASSERT_EQ(
        lsetxattr(results.c_str(), "system.posix_acl_access", access.data(), access.size(), 0), 0);
  };
  const bool haveStrace = system("strace -V > /dev/null 2>&1") == 0;
  const std::string aclLost =
      "warning: results.dat: its access control list could not be given to the new results "
      "(Operation not supported): the users and groups it named have lost their access, and "
      "nobody gained any; set it again (setfacl)\n";
  const std::string noteLost =
      "warning: results.dat: its extended attribute user.note could not be given to the new "
      "results (Input/output error): the new file is without it; set it again (setfattr)\n";
  // What cannot be set is said, each in a line of its own, whatever order
  // the file system lists them in; the rest is kept.
  const struct {
    const char* injected;  // nullptr: nothing fails
    std::function<std::string(const std::string& firstListed)> said;
  } sets[] = {
      {nullptr, [](const std::string&) { return std::string(); }},
      {"fsetxattr:error=EOPNOTSUPP",
       [&](const std::string&) {
         std::string note = noteLost;
         note.replace(note.find("Input/output error"), 18, "Operation not supported");
         return note + aclLost;
       }},
      {"fsetxattr:error=EIO:when=1",
       [&](const std::string& first) {
         std::string acl = aclLost;
         acl.replace(acl.find("Operation not supported"), 23, "Input/output error");
         return first == "user.note" ? noteLost : acl;
       }},
  };
  for (const auto& set : sets) {
    SCOPED_TRACE(set.injected ? set.injected : "as it is");
    if (set.injected && !haveStrace) continue;
    ScratchDirectory dir;
    const std::string results = dir / "results.dat";
    ASSERT_NO_FATAL_FAILURE(withAttributes(results));
    const std::vector<std::string> listed = attributeNames(results);
    ASSERT_FALSE(listed.empty());
    const std::string said = set.said(listed.front());
    RunOptions options;
    if (set.injected) {
      options.wrapper = {
          "strace", "-f", "-qq", "-o", "/dev/null", "-e", std::string("inject=") + set.injected};
      options.environment = {kNoLeakCheckUnderPtrace};
    }
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(sortedLines(run.err), sortedLines(said));
    EXPECT_EQ(readFile(results), kSampleResults);
    struct stat info {};
    ASSERT_EQ(stat(results.c_str(), &info), 0);
    const bool aclLostHere = said.find("access control list") != std::string::npos;
    if (aclLostHere) {
      // The owning group had nothing, and gets nothing.
      EXPECT_EQ(info.st_mode & 0777, 0600u);
    } else {
      EXPECT_EQ(info.st_mode & 0777, 0660u);
      EXPECT_EQ(attribute(results, "system.posix_acl_access"), access);
    }
    EXPECT_EQ(attribute(results, "user.note"),
              said.find("user.note") != std::string::npos ? "<none>" : "judged");
  }

  // The attributes that cannot be read, or whose list grows as it is read:
  // an error before anything is replaced, or read again; never an ACL lost
  // in silence.
  const struct {
    const char* injected;
    const char* error;  // nullptr: read again, and kept
  } reads[] = {
      {"llistxattr:error=EIO:when=1",
       "contest-scorer: results.dat: cannot replace it: cannot read its extended attributes, its "
       "access control list among them: Input/output error\n"},
      {"lgetxattr:error=EIO:when=1",
       "contest-scorer: results.dat: cannot replace it: cannot read its extended attribute "
       "FIRST: Input/output error\n"},
      {"fremovexattr:error=EIO",
       "contest-scorer: results.dat: cannot replace it: cannot give the new file the old one's "
       "access control list: Input/output error\n"},
      {"llistxattr:error=ERANGE:when=2", nullptr},
      {"lgetxattr:error=ERANGE:when=2", nullptr},
  };
  for (const auto& read : reads) {
    SCOPED_TRACE(read.injected);
    if (!haveStrace) break;
    ScratchDirectory dir;
    const std::string results = dir / "results.dat";
    ASSERT_NO_FATAL_FAILURE(withAttributes(results));
    RunOptions options;
    options.wrapper = {
        "strace", "-f", "-qq", "-o", "/dev/null", "-e", std::string("inject=") + read.injected};
    options.environment = {kNoLeakCheckUnderPtrace};
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(run.exitStatus, read.error ? 1 : 0) << run.err;
    std::string error = read.error ? read.error : "";
    if (error.find("FIRST") != std::string::npos) {  // the first the file system lists
      error.replace(error.find("FIRST"), 5, attributeNames(results).front());
    }
    EXPECT_EQ(run.err, error);
    EXPECT_EQ(readFile(results), read.error ? kOldResults : kSampleResults);
    EXPECT_EQ(attribute(results, "system.posix_acl_access"), access);
    EXPECT_EQ(attribute(results, "user.note"), "judged");
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
  // A file system that keeps no attributes says so (ENOTSUP, which is
  // EOPNOTSUPP on Linux): none to keep.
  if (haveStrace) {
    ScratchDirectory plain;
    writeFile(plain / "corvanta.dat", kSample);
    writeFile(plain / "results.dat", kOldResults);
    RunOptions options;
    options.wrapper = {
        "strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=llistxattr:error=EOPNOTSUPP"};
    options.environment = {kNoLeakCheckUnderPtrace};
    RunResult run = runScorer(plain.path(), options);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(plain / "results.dat"), kSampleResults);
  }

  // Under a default ACL: user::rw-, user:nobody:rw-, group::r--, mask::rw-,
  // other::---, as any new file there gets it.
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  const std::string inherited = acl({{kUserObject, 7, kNoId},
                                     {kUser, 6, kNobody},
                                     {kGroupObject, 4, kNoId},
                                     {kMask, 6, kNoId},
                                     {kOther, 0, kNoId}});
  ASSERT_EQ(lsetxattr(dir.path().c_str(), "system.posix_acl_default", inherited.data(),
                      inherited.size(), 0),
            0);
  int reference = open((dir / "any-new-file").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  ASSERT_GE(reference, 0);
  close(reference);
  RunResult run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  struct stat made {};
  struct stat any {};
  ASSERT_EQ(stat((dir / "results.dat").c_str(), &made), 0);
  ASSERT_EQ(stat((dir / "any-new-file").c_str(), &any), 0);
  EXPECT_EQ(made.st_mode & 07777, any.st_mode & 07777);
  EXPECT_EQ(attribute(dir / "results.dat", "system.posix_acl_access"),
            attribute(dir / "any-new-file", "system.posix_acl_access"));
}

// results.dat of another user, which this one (nobody) may write through
// its ACL in a folder the two share: the new file is this user's, as only
// root could give it away, and the old owner keeps, by name in its ACL,
// the access they had; where no ACL can be set, an error before anything
// is written.
TEST(EndToEnd, TheOwnerOfAReplacedResultsFileKeepsTheirAccess) {
  if (geteuid() != 0) GTEST_SKIP() << "needs two users: run as root";
  constexpr uid_t kOwner = 65533;
  // user::rw-, user:nobody:rw-, group::---, mask::rw-, other::---
  const std::string access = acl({{kUserObject, 6, kNoId},
                                  {kUser, 6, kNobody},
                                  {kGroupObject, 0, kNoId},
                                  {kMask, 6, kNoId},
                                  {kOther, 0, kNoId}});
  const bool haveStrace = system("strace -V > /dev/null 2>&1") == 0;
  for (bool aclCannotBeSet : {false, true}) {
    SCOPED_TRACE(aclCannotBeSet ? "no ACL can be set" : "as it is");
    if (aclCannotBeSet && !haveStrace) continue;
    ScratchDirectory dir;
    chmod(dir.path().c_str(), 0777);
    writeFile(dir / "corvanta.dat", kSample);
    const std::string results = dir / "results.dat";
    writeFile(results, kOldResults);
    ASSERT_EQ(chown(results.c_str(), kOwner, kOwner), 0);
    ASSERT_EQ(chmod(results.c_str(), 0600), 0);
    if (lsetxattr(results.c_str(), "system.posix_acl_access", access.data(), access.size(), 0) !=
        0) {
      GTEST_SKIP() << "the scratch file system keeps no ACLs";
    }
    RunOptions options;
    options.unprivileged = true;
    if (aclCannotBeSet) {
      options.wrapper = {
          "strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=fsetxattr:error=EOPNOTSUPP"};
      options.environment = {kNoLeakCheckUnderPtrace};
    }
    RunResult run = runScorer(dir.path(), options);
    struct stat info {};
    ASSERT_EQ(stat(results.c_str(), &info), 0);
    // What the old owner may do with it, tried as they would.
    std::string asOwner = "setpriv --reuid=65533 --regid=65533 --clear-groups sh -c 'test -r ";
    asOwner.append(results).append(" && test -w ").append(results).append("'");
    EXPECT_EQ(system(asOwner.c_str()), 0);
    if (aclCannotBeSet) {
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.err,
                "contest-scorer: results.dat: cannot replace it: it belongs to 65533, and the new "
                "file, which would be yours, cannot give 65533 the access they have (Operation "
                "not supported): have its owner run contest-scorer, or remove results.dat "
                "first\n");
      EXPECT_EQ(readFile(results), kOldResults);
      EXPECT_EQ(info.st_uid, kOwner);
    } else {
      EXPECT_EQ(run.exitStatus, 0) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(readFile(results), kSampleResults);
      EXPECT_EQ(info.st_uid, kNobody);
    }
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
}

// With standard input closed, the files the run opens get the lowest
// descriptors, 0 among them: each is a file like any other.
TEST(EndToEnd, AFileOnDescriptorZeroIsAFileLikeAnyOther) {
  for (const bool mistake : {false, true}) {
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", mistake ? "1\nDana 9 x 7 6 5\n" : kSample);
    writeFile(dir / "results.dat", kOldResults);
    RunOptions options;
    options.inChild = [] { close(0); };
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(run.exitStatus, mistake ? 1 : 0) << run.err;
    EXPECT_EQ(readFile(dir / "results.dat"), mistake ? kOldResults : kSampleResults);
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
}

// A standard stream the run was started without is /dev/null for it, with
// standard input closed too: no file it opens takes that descriptor, where
// what it writes to the stream would land.
TEST(EndToEnd, AClosedStreamIsNoPlaceForAFileWithStandardInputClosedToo) {
  for (const int stream : {1, 2}) {
    SCOPED_TRACE(stream);
    ScratchDirectory dir;
    const std::string contest = dir / "corvanta.dat";
    ASSERT_EQ(mkfifo(contest.c_str(), 0600), 0);
    std::string held;  // what the stream's descriptor holds as the run reads the contest
    RunOptions options;
    options.inChild = [stream] {
      close(0);
      close(stream);
    };
    options.whileRunning = [&](pid_t pid) {
      const int feed = open(contest.c_str(), O_WRONLY);  // once the run has it open
      ASSERT_GE(feed, 0);
      char target[4096];
      const std::string fd = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(stream);
      const ssize_t size = readlink(fd.c_str(), target, sizeof target);
      held = size < 0 ? "<closed>" : std::string(target, static_cast<std::size_t>(size));
      ASSERT_EQ(write(feed, kSample, sizeof kSample - 1), static_cast<ssize_t>(sizeof kSample - 1));
      close(feed);
      killIfHung(pid, 20);
    };
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(held, "/dev/null");
    EXPECT_EQ(run.exitStatus, stream == 1 ? 1 : 0) << run.err;
    EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
  }
}

// The completion message is part of the result: a run whose message cannot
// be written fails, though results.dat is saved.
TEST(EndToEnd, AMessageThatCannotBeWrittenIsAnError) {
  struct Case {
    const char* what;
    std::function<void()> inChild;
    const char* error;
  } cases[] = {
      {"standard output is full",
       [] {
         int full = open("/dev/full", O_WRONLY);
         dup2(full, 1);
       },
       "contest-scorer: cannot write to standard output: No space left on device (the results "
       "are saved in results.dat)"},
      {"standard output is closed", [] { close(1); },
       "contest-scorer: cannot write to standard output: Bad file descriptor (the results are "
       "saved in results.dat)"},
      {"standard output is a pipe nobody reads",
       [] {
         int ends[2];
         if (pipe(ends) != 0) _exit(125);
         close(ends[0]);
         dup2(ends[1], 1);
       },
       "contest-scorer: cannot write to standard output: Broken pipe (the results are saved in "
       "results.dat)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    RunOptions options;
    options.inChild = c.inChild;
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, std::string(c.error) + "\n");
    EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
}

TEST(EndToEnd, AWriteThatFailsPartWayLosesNothing) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", largeContest(100000));
  writeFile(dir / "results.dat", kOldResults);
  RunOptions options;
  options.fileSizeLimit = 64L * 1024;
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

// However many signals arrive, and of whichever kind that ends a run, the
// temporary file goes and the old results stay; a signal the caller ignores
// (nohup, trap '' INT) stays ignored.
TEST(EndToEnd, AnInterruptedRunLosesNothing) {
  if (underEmulator()) GTEST_SKIP() << "the emulator keeps some signals for itself";
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", largeContest(1000000));
  struct Case {
    int signal;
    int times;
    bool ignoredByCaller;
  } cases[] = {
      {SIGINT, 1, false},    {SIGTERM, 1, false}, {SIGHUP, 1, false},  {SIGQUIT, 1, false},
      {SIGXCPU, 1, false},   {SIGALRM, 1, false}, {SIGUSR1, 1, false}, {SIGUSR2, 1, false},
      {SIGVTALRM, 1, false}, {SIGPROF, 1, false}, {SIGPWR, 1, false},  {SIGRTMIN, 1, false},
      {SIGRTMAX, 1, false},  {SIGTERM, 2, false}, {SIGINT, 3, false},  {SIGHUP, 1, true},
      {SIGINT, 1, true},     {SIGUSR1, 1, true},  {SIGSEGV, 1, false}, {SIGBUS, 1, false},
      {SIGILL, 1, false},    {SIGFPE, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + " x" + std::to_string(c.times) +
                 (c.ignoredByCaller ? ", ignored by the caller" : ""));
    writeFile(dir / "results.dat", kOldResults);
    RunOptions options;
    if (c.ignoredByCaller) options.inChild = [&c] { signal(c.signal, SIG_IGN); };
    options.whileRunning = [&](pid_t pid) {
      signalMidWrite(dir, pid, c.signal);
      for (int i = 1; i < c.times; ++i) kill(pid, c.signal);
    };
    RunResult run = runScorer(dir.path(), options);
    if (c.ignoredByCaller) {
      EXPECT_EQ(run.exitStatus, 0);
      EXPECT_EQ(run.out, kMessage);
      EXPECT_EQ(run.err, "");
      EXPECT_TRUE(readFile(dir / "results.dat") == largeResults(1000000));
    } else {
      // A fault is the program's own failure, not an interruption.
      const bool fault =
          c.signal == SIGSEGV || c.signal == SIGBUS || c.signal == SIGILL || c.signal == SIGFPE;
      EXPECT_EQ(run.signal, c.signal);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, fault ? "contest-scorer: the program failed (a fault of its own); "
                                 "results.dat is left as it was\n"
                               : "contest-scorer: interrupted; results.dat is left as it was\n");
      EXPECT_EQ(readFile(dir / "results.dat"), kOldResults);
    }
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
}

// True once the run holds the unnamed file that keeps the results for a
// device or FIFO: it is past its checks, in the middle of the run.
bool holdsUnnamedFile(pid_t pid) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code failed;
  for (const auto& fd : std::filesystem::directory_iterator(fds, failed)) {
    const std::string target = std::filesystem::read_symlink(fd.path(), failed).string();
    if (target.find(" (deleted)") != std::string::npos) return true;
  }
  return false;
}

// True if the thread `tid` of this process waits in openat().
bool waitsInOpen(pid_t tid) {
  if (tid == 0) return false;
  std::ifstream calls("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  return calls >> number && number == SYS_openat;
}

// A FIFO or a device in place of results.dat under an ending signal: the
// run says how it ended, as for a file, and a reader waiting on the FIFO
// gets its end, with nothing written.
TEST(EndToEnd, AnInterruptedRunIntoAFifoOrDeviceSaysSoAndReleasesTheReader) {
  if (underEmulator()) GTEST_SKIP() << "the emulator keeps some signals for itself";
  const struct {
    bool fifo;
    int signal;
  } cases[] = {{true, SIGTERM},  {true, SIGINT},  {true, SIGHUP}, {true, SIGSEGV},
               {false, SIGTERM}, {false, SIGBUS}, {true, 0}};  // 0: a mistake ends the run
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fifo ? "a FIFO, " : "a device, ") +
                 (c.signal != 0 ? strsignal(c.signal) : "a mistake"));
    if (!c.fifo && geteuid() != 0) continue;  // a device node is root's to make
    ScratchDirectory dir;
    // The contest comes through a pipe, a part now and the rest never, so
    // that the signal comes while the run reads it, however busy the
    // machine; or whole, with a mistake on its last line.
    std::string contest = largeContest(1000);
    if (c.signal == 0) contest.insert(contest.rfind(' ') + 1, "x");
    if (c.signal != 0) contest.resize(contest.size() / 2);
    ASSERT_EQ(mkfifo((dir / "corvanta.dat").c_str(), 0600), 0);
    const std::string results = dir / "results.dat";
    if (c.fifo) {
      ASSERT_EQ(mkfifo(results.c_str(), 0600), 0);
    } else {
      ASSERT_EQ(mknod(results.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    // The reader waits in open() as a shell's `cat results.dat` would.
    std::atomic<bool> released{false};
    std::atomic<pid_t> readerThread{0};
    std::string received;
    std::thread reader;
    if (c.fifo) {
      reader = std::thread([&] {
        readerThread = static_cast<pid_t>(syscall(SYS_gettid));
        const int fd = open(results.c_str(), O_RDONLY);
        char block[4096];
        for (ssize_t got; fd >= 0 && (got = read(fd, block, sizeof block)) > 0;) {
          received.append(block, static_cast<std::size_t>(got));
        }
        if (fd >= 0) close(fd);
        released = true;
      });
    }
    RunOptions options;
    // Whatever the test's caller ignores (a background job ignores SIGINT).
    options.inChild = [&c] {
      if (c.signal != 0) signal(c.signal, SIG_DFL);
    };
    options.whileRunning = [&](pid_t pid) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      // A run with a mistake ends as soon as it has the contest: the reader
      // waits in open() before it gets it, however busy the machine.
      while (c.fifo && !waitsInOpen(readerThread) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      const int feed = open((dir / "corvanta.dat").c_str(), O_WRONLY);  // once the run opens it
      ASSERT_GE(feed, 0);
      ASSERT_EQ(write(feed, contest.data(), contest.size()), static_cast<ssize_t>(contest.size()));
      // The run past its checks, and the reader waiting in open(): a reader
      // that comes after the run has ended waits for the next writer.
      while (c.signal != 0 && !hasEnded(pid) && std::chrono::steady_clock::now() < deadline &&
             (!holdsUnnamedFile(pid) || (c.fifo && !waitsInOpen(readerThread)))) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      if (c.signal != 0) kill(pid, c.signal);
      close(feed);
      killIfHung(pid, 10);
    };
    RunResult run = runScorer(dir.path(), options);
    const bool fault = c.signal == SIGSEGV || c.signal == SIGBUS;
    EXPECT_EQ(run.signal, c.signal);
    EXPECT_EQ(run.out, "");
    if (c.signal == 0) {
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(firstLine(run.err).rfind("contest-scorer: corvanta.dat:1001: ", 0), 0u) << run.err;
    } else {
      EXPECT_EQ(run.err, fault ? "contest-scorer: the program failed (a fault of its own); "
                                 "results.dat is left as it was\n"
                               : "contest-scorer: interrupted; results.dat is left as it was\n");
    }
    if (c.fifo) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!released && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      EXPECT_TRUE(released) << "the reader still waits";
      if (!released) close(open(results.c_str(), O_WRONLY));  // let it go, to end the test
      reader.join();
      EXPECT_EQ(received, "");
    }
    EXPECT_EQ(kindOf(results), c.fifo ? S_IFIFO : S_IFCHR);
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
}

// On a file system without unnamed files (O_TMPFILE fails), the results
// for a FIFO wait in a named file, unlinked at once: they still arrive, and
// nothing is left in the temporary folder.
TEST(EndToEnd, AFifoIsWrittenWhereTheTemporaryFolderHasNoUnnamedFiles) {
  if (system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs strace";
  auto run = [](const ScratchDirectory& dir, const ScratchDirectory& temporary,
                const std::string& injected, std::string* received) {
    writeFile(dir / "corvanta.dat", kSample);
    const std::string results = dir / "results.dat";
    std::filesystem::remove(results);
    if (mkfifo(results.c_str(), 0600) != 0) return RunResult{};
    std::thread reader([&] {
      const int fd = open(results.c_str(), O_RDONLY);
      char block[4096];
      for (ssize_t got; fd >= 0 && (got = read(fd, block, sizeof block)) > 0;) {
        received->append(block, static_cast<std::size_t>(got));
      }
      if (fd >= 0) close(fd);
    });
    RunOptions options;
    options.wrapper = {"strace", "-f", "-qq", "-o", dir / "trace", "-e", "trace=openat"};
    if (!injected.empty()) options.wrapper.insert(options.wrapper.end(), {"-e", injected});
    options.environment = {kNoLeakCheckUnderPtrace, "TMPDIR=" + temporary.path()};
    options.whileRunning = [](pid_t pid) { killIfHung(pid, 20); };
    RunResult done = runScorer(dir.path(), options);
    if (done.exitStatus != 0) close(open(results.c_str(), O_WRONLY | O_NONBLOCK));
    reader.join();
    return done;
  };
  ScratchDirectory dir, temporary;
  std::string received;
  ASSERT_EQ(run(dir, temporary, "", &received).exitStatus, 0);
  ASSERT_EQ(received, kSampleResults);
  // The openat that makes the unnamed file, by its number among them.
  int call = 0, tmpfile = 0;
  std::istringstream trace(readFile(dir / "trace"));
  for (std::string line; std::getline(trace, line);) {
    if (line.find("openat(") == std::string::npos) continue;
    ++call;
    if (line.find("O_TMPFILE") != std::string::npos) tmpfile = call;
  }
  ASSERT_GT(tmpfile, 0) << "no O_TMPFILE in the trace";
  // As a file system without them says it, or a kernel older than them.
  for (const char* error : {"EOPNOTSUPP", "EISDIR", "EINVAL"}) {
    SCOPED_TRACE(error);
    received.clear();
    RunResult done =
        run(dir, temporary,
            std::string("inject=openat:error=") + error + ":when=" + std::to_string(tmpfile),
            &received);
    EXPECT_EQ(done.exitStatus, 0) << done.err;
    EXPECT_EQ(done.err, "");
    EXPECT_EQ(received, kSampleResults);
    EXPECT_EQ(temporary.names(), Names{});
  }
}

// A device whose close fails (as one that writes late may, or a file system
// that flushes at the close) has not taken the results: that is an error.
TEST(EndToEnd, ADeviceThatFailsAtItsCloseIsAnError) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to make a device";
  if (underEmulator()) GTEST_SKIP() << "strace would trace the emulator's calls too";
  if (system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs strace";
  ScratchDirectory dir, traces;
  writeFile(dir / "corvanta.dat", kSample);
  const std::string results = dir / "results.dat";
  ASSERT_EQ(mknod(results.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);  // a null device
  RunOptions traced;
  traced.wrapper = {"strace", "-f", "-qq", "-o", traces / "trace", "-e", "trace=openat,close"};
  traced.environment = {kNoLeakCheckUnderPtrace};
  ASSERT_EQ(runScorer(dir.path(), traced).exitStatus, 0);
  // The close of the device, by its number among the closes.
  int closes = 0, deviceClose = 0;
  std::string device;  // "close(N)" of the descriptor it was opened on
  std::istringstream trace(readFile(traces / "trace"));
  for (std::string line; std::getline(trace, line);) {
    if (line.find("openat(") != std::string::npos && line.find("O_WRONLY") != std::string::npos &&
        line.find("\"/proc/self/fd/") != std::string::npos) {
      device = "close(" + line.substr(line.rfind("= ") + 2) + ")";
    }
    if (line.find("close(") == std::string::npos) continue;
    ++closes;
    if (!device.empty() && deviceClose == 0 && line.find(device) != std::string::npos) {
      deviceClose = closes;
    }
  }
  ASSERT_GT(deviceClose, 0) << "no close of the device in the trace";
  RunOptions options;
  options.wrapper = {"strace",
                     "-f",
                     "-qq",
                     "-o",
                     "/dev/null",
                     "-e",
                     "inject=close:error=EIO:when=" + std::to_string(deviceClose)};
  options.environment = {kNoLeakCheckUnderPtrace};
  RunResult run = runScorer(dir.path(), options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "contest-scorer: results.dat: cannot write: Input/output error\n");
  EXPECT_EQ(kindOf(results), S_IFCHR);
  EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
}

// Where there is no /proc (a chroot, a container without it), a FIFO or a
// device is opened by its name again and checked after the open.
TEST(EndToEnd, AFifoOrDeviceIsWrittenWhereThereIsNoProc) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to hide /proc from the run";
  if (CONTEST_SCORER_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime needs /proc";
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a device");
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    const std::string results = dir / "results.dat";
    if (fifo) {
      ASSERT_EQ(mkfifo(results.c_str(), 0600), 0);
    } else {
      ASSERT_EQ(mknod(results.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    std::string received;
    std::thread reader;
    if (fifo) {
      reader = std::thread([&] {
        const int fd = open(results.c_str(), O_RDONLY);
        char block[4096];
        for (ssize_t got; fd >= 0 && (got = read(fd, block, sizeof block)) > 0;) {
          received.append(block, static_cast<std::size_t>(got));
        }
        if (fd >= 0) close(fd);
      });
    }
    RunOptions options;
    options.inChild = [] {
      if (unshare(CLONE_NEWNS) != 0 ||
          mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
        _exit(77);
      }
    };
    options.whileRunning = [](pid_t pid) { killIfHung(pid, 20); };
    RunResult run = runScorer(dir.path(), options);
    if (run.exitStatus == 77) {
      close(open(results.c_str(), O_WRONLY | O_NONBLOCK));
      if (reader.joinable()) reader.join();
      GTEST_SKIP() << "cannot mount here";
    }
    if (fifo && run.exitStatus != 0) close(open(results.c_str(), O_WRONLY | O_NONBLOCK));
    if (reader.joinable()) reader.join();
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    if (fifo) {
      EXPECT_EQ(received, kSampleResults);
    }
    EXPECT_EQ(kindOf(results), fifo ? S_IFIFO : S_IFCHR);
  }
}

// A run killed outright (SIGKILL) leaves its temporary file; the next run in
// that folder removes it, but never one that a live run holds, nor a file
// of the user's that only looks alike.
// A signal after results.dat was replaced, while the message waits on a
// full pipe, is told that the results were saved; the run ends as the
// signal would.
TEST(EndToEnd, ASignalAfterTheResultsAreSavedSaysSo) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  writeFile(dir / "results.dat", kOldResults);
  int full[2] = {-1, -1};
  ASSERT_EQ(pipe(full), 0);
  ASSERT_EQ(fcntl(full[1], F_SETFL, O_NONBLOCK), 0);
  while (write(full[1], "x", 1) == 1) {
  }
  ASSERT_EQ(fcntl(full[1], F_SETFL, 0), 0);
  RunOptions options;
  options.inChild = [&full] { dup2(full[1], STDOUT_FILENO); };
  options.whileRunning = [&](pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (readFile(dir / "results.dat") == kOldResults &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // on to the message
    kill(pid, SIGTERM);
  };
  RunResult run = runScorer(dir.path(), options);
  close(full[0]);
  close(full[1]);
  EXPECT_EQ(run.signal, SIGTERM);
  EXPECT_EQ(run.err, "contest-scorer: interrupted, after the results were saved in results.dat\n");
  EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
  EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
}

TEST(EndToEnd, TheNextRunRemovesWhatAKilledRunLeft) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", largeContest(1000000));
  writeFile(dir / "results.dat", kOldResults);
  RunOptions killed;
  killed.whileRunning = [&dir](pid_t pid) { signalMidWrite(dir, pid, SIGKILL); };
  RunResult first = runScorer(dir.path(), killed);
  ASSERT_EQ(first.signal, SIGKILL);
  ASSERT_EQ(dir.names().size(), 3u) << "no temporary file left to test with";
  // One that root's killed run left, given to results.dat's owner.
  writeFile(dir / "results.dat.KillEZ.tmp", "partial");
  if (geteuid() == 0) {
    ASSERT_EQ(chown((dir / "results.dat.KillEZ.tmp").c_str(), kNobody, kNoGroup), 0);
  }
  // One a live run holds locked, and the user's own.
  writeFile(dir / "results.dat.LiveOL.tmp", "live");
  int live = open((dir / "results.dat.LiveOL.tmp").c_str(), O_RDONLY);
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  for (const char* mine : {"results.dat.backup", "results.dat.old", "results.dat.bak.tmp",
                           "results.dat.backup.tmp", "results.dat.monday.tmp"}) {
    writeFile(dir / mine, "mine");
  }
  writeFile(dir / "corvanta.dat", kSample);
  RunResult next = runScorer(dir.path());
  close(live);
  EXPECT_EQ(next.exitStatus, 0) << next.err;
  EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
  EXPECT_EQ(dir.names(),
            (Names{"corvanta.dat", "results.dat", "results.dat.LiveOL.tmp", "results.dat.backup",
                   "results.dat.backup.tmp", "results.dat.bak.tmp", "results.dat.monday.tmp",
                   "results.dat.old"}));
}

// Where results.dat is a link into another folder, the leftovers are looked
// for beside the file it leads to.
TEST(EndToEnd, WhatAKilledRunLeftBesideALinkedResultsFileIsRemoved) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  std::filesystem::create_directory(dir / "kept");
  writeFile(dir / "kept/results.dat", kOldResults);
  writeFile(dir / "kept/results.dat.KillEZ.tmp", "partial");
  std::filesystem::create_symlink("kept/results.dat", dir / "results.dat");
  RunResult run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(readFile(dir / "kept/results.dat"), kSampleResults);
  EXPECT_FALSE(std::filesystem::exists(dir / "kept/results.dat.KillEZ.tmp"));
}

// A link that bears a leftover's name is no file of a killed run: it stays,
// and nothing is said of it.
TEST(EndToEnd, ALinkNamedLikeALeftoverStaysInSilence) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  writeFile(dir / "results.dat", kOldResults);
  std::filesystem::create_symlink("nowhere", dir / "results.dat.KillEZ.tmp");
  RunResult run = runScorer(dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "results.dat.KillEZ.tmp"));
}

// Too few descriptors left to look at what a killed run left: said, and the
// run goes on; a folder that cannot be synced once results.dat is replaced:
// an error that says the results are in place, but not yet safe.
TEST(EndToEnd, WhatTheCleanupAndTheSyncCannotDoIsSaid) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", kSample);
  writeFile(dir / "results.dat", kOldResults);
  writeFile(dir / "results.dat.KillEZ.tmp", "partial");
  // (Not under the sanitizers, whose checks need descriptors of their own.)
  if (!CONTEST_SCORER_SANITIZED) {
    RunOptions fewDescriptors;
    fewDescriptors.inChild = [] {
      rlimit five{5, 5};  // the three streams, the contest file, one more
      setrlimit(RLIMIT_NOFILE, &five);
    };
    RunResult run = runScorer(dir.path(), fewDescriptors);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err,
              "warning: results.dat: the temporary files that runs killed before left beside it "
              "could not be looked for (Too many open files); a later run removes them\n");
    EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
    runScorer(dir.path());  // with descriptors enough, the leftover goes
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
  std::filesystem::remove(dir / "results.dat.KillEZ.tmp");

  if (system("strace -V > /dev/null 2>&1") != 0) return;
  writeFile(dir / "results.dat", kOldResults);
  RunOptions noSync;
  // The second fsync is the folder's, after the file's own.
  noSync.wrapper = {
      "strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=fsync:error=EIO:when=2"};
  noSync.environment = {kNoLeakCheckUnderPtrace};
  RunResult run = runScorer(dir.path(), noSync);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, errorLine("contest-scorer: results.dat: the new results are in place, but "
                               "the folder DIR that records them cannot be synced to disk "
                               "(Input/output error), so that a crash now could lose them",
                               dir));
  EXPECT_EQ(readFile(dir / "results.dat"), kSampleResults);
  EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
}

// A results.dat that another program makes while the run reads (there was
// none before) is given the new file's identity as at the start; where that
// fails (its attributes cannot be read) it is not replaced, and the run says so.
TEST(EndToEnd, AResultsFileMadeMeanwhileThatCannotBeCarriedOverIsKept) {
  if (underEmulator()) GTEST_SKIP() << "strace would trace the emulator's calls too";
  if (system("strace -V > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace is not installed: sudo apt-get install strace";
  ScratchDirectory dir;
  ASSERT_EQ(mkfifo((dir / "corvanta.dat").c_str(), 0600), 0);
  RunOptions options;
  options.wrapper = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=llistxattr:error=EIO"};
  options.environment = {kNoLeakCheckUnderPtrace};
  const std::string contest = largeContest(20000);
  options.whileRunning = [&](pid_t pid) {
    // More than a pipe holds written: results.dat has been looked at.
    const int in = open((dir / "corvanta.dat").c_str(), O_WRONLY);
    ASSERT_GE(in, 0);
    const std::size_t first = 256 << 10;
    ASSERT_EQ(write(in, contest.data(), first), static_cast<ssize_t>(first));
    writeFile(dir / "results.dat", kOldResults);
    ASSERT_EQ(write(in, contest.data() + first, contest.size() - first),
              static_cast<ssize_t>(contest.size() - first));
    close(in);
    killIfHung(pid, 20);
  };
  RunResult run = runScorer(dir.path(), options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "contest-scorer: results.dat: cannot replace it: cannot read its extended attributes, "
            "its access control list among them: Input/output error\n");
  EXPECT_EQ(readFile(dir / "results.dat"), kOldResults);
  EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
}

// A temporary file that cannot be removed is named, so that the user can.
TEST(EndToEnd, ATemporaryFileThatCannotBeRemovedIsNamed) {
  if (underEmulator()) GTEST_SKIP() << "strace would trace the emulator's calls too";
  if (system("strace -V > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace is not installed: sudo apt-get install strace";
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", "1\nDana 9 8 x 6 5\n");
  RunOptions options;
  options.wrapper = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=unlink:error=EIO"};
  options.environment = {kNoLeakCheckUnderPtrace};
  RunResult run = runScorer(dir.path(), options);
  EXPECT_EQ(run.exitStatus, 1);
  Names names = dir.names();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(run.err.find("\ncontest-scorer: results.dat: cannot remove the temporary file " +
                         names[1] + ": Input/output error\n"),
            std::string::npos)
      << run.err;
}

// A replacement that the system refuses at the last step proposes a copy
// elsewhere where the refusal is the folder's (the folder shut meanwhile,
// as access() then tells), and not for any other failure.
TEST(EndToEnd, ARefusedReplacementBlamesTheFolderOnlyWhereItIsShut) {
  if (underEmulator()) GTEST_SKIP() << "strace would trace the emulator's calls too";
  if (system("strace -V > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace is not installed: sudo apt-get install strace";
  for (const auto& [error, folderBlamed] : {std::pair{"EACCES", true}, std::pair{"EIO", false}}) {
    SCOPED_TRACE(error);
    ScratchDirectory dir;
    writeFile(dir / "corvanta.dat", kSample);
    RunOptions options;
    options.wrapper = {"strace",
                       "-f",
                       "-qq",
                       "-o",
                       "/dev/null",
                       "-e",
                       "inject=access,faccessat,faccessat2:error=EACCES",
                       "-e",
                       std::string("inject=rename,renameat,renameat2:error=") + error};
    options.environment = {kNoLeakCheckUnderPtrace};
    RunResult run = runScorer(dir.path(), options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err.find(kFolderClosed) != std::string::npos, folderBlamed) << run.err;
    EXPECT_EQ(readFile(dir / "results.dat"), "<missing>");
  }
}

// Out of memory, wherever it strikes, is one line and loses nothing.
TEST(EndToEnd, OutOfMemoryIsOneLine) {
  if (underEmulator()) GTEST_SKIP() << "the emulator needs more memory than the limit";
  // AddressSanitizer reserves terabytes of address space at the start.
  if (CONTEST_SCORER_SANITIZED) GTEST_SKIP() << "not under the sanitizers";
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", "2\nDana 9 8 7 6 5\nLee x 5 5 5 5\n");
  writeFile(dir / "results.dat", kOldResults);
  int outOfMemory = 0;
  for (long kib = 4096; kib <= 12288; kib += 64) {
    SCOPED_TRACE(kib);
    RunOptions options;
    options.memoryLimit = kib * 1024;
    RunResult run = runScorer(dir.path(), options);
    if (run.exitStatus == 127) continue;  // too little even to load the C library
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 1);
    if (run.err.find("out of memory") != std::string::npos) {
      ++outOfMemory;
      EXPECT_EQ(run.err, "contest-scorer: out of memory\n");
    }
    EXPECT_EQ(readFile(dir / "results.dat"), kOldResults);
    EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
  }
  EXPECT_GT(outOfMemory, 0) << "no limit ran the scorer out of memory";
}

TEST(EndToEnd, RunsAtOnceLeaveOneCompleteResultsFile) {
  ScratchDirectory dir;
  std::string contest = largeContest(50000);
  writeFile(dir / "corvanta.dat", contest);
  std::vector<std::thread> runs;
  std::vector<RunResult> results(8);
  runs.reserve(results.size());
  for (RunResult& result : results) {
    runs.emplace_back([&dir, &result] { result = runScorer(dir.path()); });
  }
  for (std::thread& run : runs) run.join();
  for (const RunResult& result : results) {
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, kMessage);
  }
  EXPECT_EQ(readFile(dir / "results.dat"), largeResults(50000));
  EXPECT_EQ(dir.names(), (Names{"corvanta.dat", "results.dat"}));
}

}  // namespace
