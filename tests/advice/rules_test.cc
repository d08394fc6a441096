// The rules as data: each Diagnostic names its rule, and the edits it
// carries, made to the file's lines as a program would make them, give the
// contest meant; their words are those its hint (or, for a count to write
// in a warning, its first line) shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contest_run.h"
#include "every_read.h"
#include "proposed_edit.h"
#include "text_conventions.h"
#include "whitespace_map.h"

namespace {

struct RunMade {
  RunOutcome outcome;
  std::string results;
};

RunMade run(const std::string& contest) {
  StringSource source(contest);
  StringSink results;
  RunMade made{runContest(source, results, RunSettings{}), ""};
  made.results = results.bytes;
  return made;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// `edit` made to `*lines`, as its words say; false where it cannot be.
bool make(const ProposedEdit& edit, std::vector<std::string>* lines) {
  using Kind = ProposedEdit::Kind;
  const auto at = static_cast<std::size_t>(edit.line - 1);
  switch (edit.kind) {
    case Kind::kWriteLine:
      if (edit.line < 1 || at >= lines->size()) return false;
      (*lines)[at] = edit.text;
      return true;
    case Kind::kInsertLine:
      if (edit.line < 1 || at > lines->size()) return false;
      lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(at), edit.text);
      return true;
    case Kind::kDeleteLine:
      if (edit.line < 1 || at >= lines->size()) return false;
      lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(at));
      return true;
    case Kind::kWriteCount:
      // The count is the file's first word, on a line of its own.
      for (std::string& line : *lines) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        line = edit.text;
        return true;
      }
      return false;
    case Kind::kRename:
      return false;
  }
  return false;
}

struct EditCase {
  const char* contest;
  const char* meant;  // the contest as its organiser meant it
  const char* rule;   // of the first Diagnostic with edits
  std::size_t edits;  // the edits followed, over every run
};

// Runs the contest, makes the edits of the first Diagnostic that has any,
// and again, until none proposes one.
TEST(RuleEdits, MadeAsDataGiveTheContestMeant) {
  const EditCase cases[] = {
      {"3\nAnn 9 8 7 6 5\nBob 1,5 2 3 4 5\nCy 5 5 5 5 5\n",
       "3\nAnn 9 8 7 6 5\nBob 1.5 2 3 4 5\nCy 5 5 5 5 5\n", "score-not-number", 1},
      {"2\nAnn 9,5 8,5 7 6 5\nBob 1 2 3 4 5\n", "2\nAnn 9.5 8.5 7 6 5\nBob 1 2 3 4 5\n",
       "score-not-number", 1},
      {"2\nAnn Lee 9 8 7 6 5\nBob 1 2 3 4 5\n", "2\nAnn_Lee 9 8 7 6 5\nBob 1 2 3 4 5\n",
       "score-not-number", 1},
      {"2\nAnn,9,8,7,6,5\nBob,1,2,3,4,5\n", "2\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n", "score-not-number",
       2},
      {"3\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n", "2\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n", "name-missing", 1},
      {"Ann 9 8 7 6 5\nBob 1 2 3 4 5\n", "2\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n", "count-not-whole", 1},
      {"Contestants: 2\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n", "2\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n",
       "count-not-whole", 1},
      {"Name S1 S2 S3 S4 S5\n2\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n",
       "2\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n", "count-not-whole", 1},
      {"2\nAnn 9 85 7 6 5\nBob 1 2 3 4 5\n", "2\nAnn 9 8.5 7 6 5\nBob 1 2 3 4 5\n",
       "out-of-range-score", 1},
      {"2\n\"Ann\" 9 8 7 6 5\nBob 1 2 3 4 5\n", "2\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n", "quoted-name",
       1},
      {"2\nAnn\xC2\xA0Lee 9 8 7 6 5\nBob 1 2 3 4 5\n", "2\nAnn_Lee 9 8 7 6 5\nBob 1 2 3 4 5\n",
       "no-break-space-name", 1},
      {"1\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n", "2\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n", "leftover", 1},
      {"2\nAnn 9 8 7 6 5 7\nBob 1 2 3 4 5 3\n", "2\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n",
       "score-not-number", 2},
      {"2\nAnn 9 8 7 6 5\nB\001o\002b 1 2 3 4 5\n", "2\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n",
       "control-character-name", 1},
      {"3\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\nTotal 10 10 10 10 10\n",
       "2\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n", "totals-row", 2},
      // The count on the last line, after the one contestant's.
      {"Ann 9 8 7 6 5\n1\n", "1\nAnn 9 8 7 6 5\n", "count-not-whole", 2},
      {"Ann 9 8 7 6 5\r\n\r\n1\r\n", "1\nAnn 9 8 7 6 5\n", "count-not-whole", 2},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.contest);
    const RunMade meant = run(c.meant);
    ASSERT_EQ(meant.outcome.status, 0);
    std::string contest = c.contest;
    std::size_t followed = 0;
    std::string firstRule;
    for (int round = 0; round < 4; ++round) {
      const RunMade now = run(contest);
      const Diagnostic* withEdits = nullptr;
      for (const Diagnostic& finding : now.outcome.findings.all()) {
        // Every edit is in the words the organiser reads.
        for (const ProposedEdit& edit : finding.edits) {
          const std::string words = inWords(edit);
          EXPECT_TRUE(finding.hint.find(words) != std::string::npos ||
                      (finding.hint.empty() && finding.what.find(words) != std::string::npos))
              << words << " is not in: " << formatDiagnostic(finding);
        }
        if (withEdits == nullptr && !finding.edits.empty()) withEdits = &finding;
      }
      if (withEdits == nullptr) break;
      if (firstRule.empty()) firstRule = withEdits->rule;
      std::vector<std::string> lines = linesOf(contest);
      for (const ProposedEdit& edit : withEdits->edits) {
        ASSERT_TRUE(make(edit, &lines)) << inWords(edit);
        ++followed;
      }
      contest.clear();
      for (const std::string& line : lines) contest += line + "\n";
    }
    const RunMade edited = run(contest);
    EXPECT_EQ(edited.outcome.status, 0) << edited.outcome.findings.text();
    EXPECT_EQ(edited.results, meant.results);
    EXPECT_EQ(followed, c.edits);
    EXPECT_EQ(firstRule, c.rule);
  }
}

// A file whose every line holds one mistake many times over (every score in
// percent, or out of 10, or the fields parted by ", "): each run proposes
// the edit of every line it tells or counts, up to kMostCountedLines of
// those, so that every edit of each run followed gives the contest meant in
// a run or two.
TEST(RuleEdits, EveryLineOfALargeFileOfOneMistakeIsMendedInARunOrTwo) {
  struct Case {
    const char* row;    // the scores of each contestant's line, after its name
    const char* meant;  // as they were meant
    int lines;
    int runs;  // that propose edits, before the run of the contest meant
  };
  const Case cases[] = {
      {" 65% 50% 72.5% 70% 100%", " 6.5 5 7.25 7 10", 50, 1},
      {" 6.5/10 5/10 7.25/10 7/10 10/10", " 6.5 5 7.25 7 10", 50, 1},
      {", 6.5, 5, 7.25, 7, 10", " 6.5 5 7.25 7 10", 50, 1},
      {" 1 2 3,5 4 5", " 1 2 3.5 4 5", 45, 1},
      {" 65% 50% 72.5% 70% 100%", " 6.5 5 7.25 7 10", 150, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    std::string contest = std::to_string(c.lines) + "\n";
    std::string meant = contest;
    for (int i = 0; i < c.lines; ++i) {
      contest += "N" + std::to_string(i) + c.row + "\n";
      meant += "N" + std::to_string(i) + c.meant + "\n";
    }
    const RunMade meantRun = run(meant);
    ASSERT_EQ(meantRun.outcome.status, 0);
    int runs = 0;
    for (RunMade now = run(contest); now.outcome.status != 0 && runs < 10; now = run(contest)) {
      ++runs;
      std::vector<std::string> lines = linesOf(contest);
      for (const Diagnostic& finding : now.outcome.findings.all()) {
        for (const ProposedEdit& edit : finding.edits) {  // each a line written: none moves
          EXPECT_NE(finding.hint.find(inWords(edit)), std::string::npos) << inWords(edit);
          ASSERT_EQ(edit.kind, ProposedEdit::Kind::kWriteLine) << inWords(edit);
          ASSERT_TRUE(make(edit, &lines)) << inWords(edit);
        }
      }
      contest.clear();
      for (const std::string& line : lines) contest += line + "\n";
    }
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(run(contest).results, meantRun.results);
  }
}

// Each Diagnostic of the contest file names its rule, and an error where
// its span starts; a hint shown once on a line carries its edits once.
TEST(RuleEdits, EachDiagnosticNamesItsRuleAndItsSpan) {
  const RunMade twoOnALine = run("2\nAnn 9,5 8,5 7 6 5\nBob 1 2 3 4 5\n");
  const std::vector<Diagnostic>& found = twoOnALine.outcome.findings.all();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].rule, "score-not-number");
  EXPECT_EQ(found[0].offset, 6);  // "9,5"
  EXPECT_EQ(found[0].edits.size(), 1u);
  EXPECT_EQ(found[1].rule, "score-not-number");
  EXPECT_EQ(found[1].offset, 10);  // "8,5"
  EXPECT_TRUE(found[1].hint.empty());
  EXPECT_TRUE(found[1].edits.empty());

  const RunMade empty = run("");
  ASSERT_EQ(empty.outcome.findings.all().size(), 1u);
  EXPECT_EQ(empty.outcome.findings.all()[0].rule, "empty");
  EXPECT_EQ(empty.outcome.findings.all()[0].offset, -1);

  const RunMade typo = run("2\nAnn 9 85 7 6 5\n\"Bob\" 1 2 3 4 5\n");
  ASSERT_EQ(typo.outcome.findings.all().size(), 2u);
  EXPECT_EQ(typo.outcome.findings.all()[0].rule, "out-of-range-score");
  EXPECT_EQ(typo.outcome.findings.all()[1].rule, "quoted-name");
}

}  // namespace

namespace {

// `text` without its lines that start with "hint: ".
std::string withoutHints(const std::string& text) {
  std::string kept;
  for (const std::string& line : linesOf(text)) {
    if (line.rfind("hint: ", 0) != 0) kept += line + "\n";
  }
  return kept;
}

struct ControlCase {
  std::string contest;
  std::string warnings;  // every finding's text, or "" for none
  std::string results;
};

// The first name that holds a control character, or a byte that is no
// text, is told with the character as the report shows it (with the line
// mended as the hint, where that is right) and how many more; results.dat
// keeps the bytes as the file has them, and the run ends well. Read in
// blocks of every size and by every mapper, which see the bytes apart.
TEST(ControlCharacterName, IsToldWithTheCharacterEscapedAndTheBytesKept) {
  const std::string rest = " 1 2 3 4 5\n";
  const std::string told =
      ", which results.dat keeps as it is and a terminal shows raw: delete it "
      "from the name";
  std::vector<ControlCase> cases = {
      {"2\nAnn 9 8 7 6 5\nB\001ob" + rest,
       "warning: corvanta.dat:3: the name of contestant 2, \"B\\x01ob\", holds a control "
       "character (\\x01)" +
           told + "\nhint: write line 3 as \"Bob 1 2 3 4 5\"\n",
       "Ann 7.00\nB\001ob 3.00\n"},
      {"1\nAn\x7Fn" + rest,
       "warning: corvanta.dat:2: the name of contestant 1, \"An\\x7fn\", holds a control "
       "character (\\x7f)" +
           told + "\nhint: write line 2 as \"Ann 1 2 3 4 5\"\n",
       "An\x7Fn 3.00\n"},
      {"1\nB\xC2\x85ob" + rest,
       "warning: corvanta.dat:2: the name of contestant 1, \"B\\xc2\\x85ob\", holds a control "
       "character (\\xc2\\x85)" +
           told + "\nhint: write line 2 as \"Bob 1 2 3 4 5\"\n",
       "B\xC2\x85ob 3.00\n"},
      // Several: the first, how many more, the next's line.
      {"4\nA\001 9 8 7 6 5\nBob" + rest + "C\002y" + rest + "D\033" + rest,
       "warning: corvanta.dat:2: the name of contestant 1, \"A\\x01\", holds a control character "
       "(\\x01)" +
           told +
           " (2 more names hold one, the next on line 4)\nhint: write line 2 as "
           "\"A 9 8 7 6 5\"\n",
       "A\001 7.00\nBob 3.00\nC\002y 3.00\nD\033 3.00\n"},
      {"2\nA\001 9 8 7 6 5\nC\002y" + rest,
       "warning: corvanta.dat:2: the name of contestant 1, \"A\\x01\", holds a control character "
       "(\\x01)" +
           told + " (1 more name holds one, on line 3)\nhint: write line 2 as \"A 9 8 7 6 5\"\n",
       "A\001 7.00\nC\002y 3.00\n"},
      // A name of control characters alone: no line to propose.
      {"1\n\001\002" + rest,
       "warning: corvanta.dat:2: the name of contestant 1, \"\\x01\\x02\", holds a control "
       "character (\\x01)" +
           told + "\n",
       "\001\002 3.00\n"},
      // Names beyond ASCII, tabs between the words, controls in no name.
      {"2\r\nJos\xC3\xA9\t9 8 7 6 5\r\nZo\xC3\xAB\x7E 1 2 3 4 5\r\n", "",
       "Jos\xC3\xA9 7.00\nZo\xC3\xAB~ 3.00\n"},
  };
  // A byte that is no UTF-8 (here the start of an overlong "/"): no text,
  // but where the ANSI code page has a letter for it.
  cases.push_back({"1\nC\xC0\xAFy" + rest,
                   ansiCodePoint(0xC0) != 0
                       ? ""
                       : "warning: corvanta.dat:2: the name of contestant 1, \"C\\xc0\\xafy\", "
                         "holds a byte that is no text (\\xc0)" +
                             told + "\nhint: write line 2 as \"Cy 1 2 3 4 5\"\n",
                   "C\xC0\xAFy 3.00\n"});
  // Off Windows, bytes that would be a character of three bytes but for
  // their value (an overlong "/", a surrogate): no text either, the lead
  // byte named.
  if (ansiCodePoint(0xE0) == 0) {
    cases.push_back({"1\nC\xE0\x80\xAFy" + rest,
                     "warning: corvanta.dat:2: the name of contestant 1, \"C\\xe0\\x80\\xafy\", "
                     "holds a byte that is no text (\\xe0)" +
                         told + "\nhint: write line 2 as \"Cy 1 2 3 4 5\"\n",
                     "C\xE0\x80\xAFy 3.00\n"});
    cases.push_back({"1\nC\xED\xB0\x80y" + rest,
                     "warning: corvanta.dat:2: the name of contestant 1, \"C\\xed\\xb0\\x80y\", "
                     "holds a byte that is no text (\\xed)" +
                         told + "\nhint: write line 2 as \"Cy 1 2 3 4 5\"\n",
                     "C\xED\xB0\x80y 3.00\n"});
  }
  for (const ControlCase& c : cases) {
    // In blocks smaller than a line, the name's line may not be held
    // whole, nor then mended.
    expectEveryReadWarns(c.contest, c.warnings, withoutHints(c.warnings), c.results);
  }
}

}  // namespace
