/*
 * Checks how further mistakes are found in a contest once scoring has stopped at its first one.
 * Each case scores a contest held in a string to get that first mistake, then passes it to
 * laterMistakes with a second source over the same text. What comes back is compared as rendered
 * reports, with "c" as the file name, so wording, line numbers and order are all pinned down.
 */
#include "later_mistakes.h"

#include <gtest/gtest.h>

#include "contest_file.h"
#include "score_contest.h"
#include "string_sink.h"

namespace {

// The first mistake of `contest`, as the run finds it.
ContestError firstMistake(const std::string& contest) {
  StringSource source(contest);
  ContestReader in(source);
  StringSink results;
  ResultsWriter out(results);
  ContestError mistake;
  // The contest passed in must hold a mistake. This is EXPECT because gtest's ASSERT macros cannot
  // be used in a function that returns a value, so a sound contest fails the test here but still
  // carries on with the mistake as it stands.
  EXPECT_FALSE(scoreContest(in, out, &mistake));
  return mistake;
}

// Each later mistake as "LINE: the first line of its report".
std::vector<std::string> laterOf(const std::string& contest, std::size_t most = 20,
                                 std::size_t* more = nullptr) {
  ContestError first = firstMistake(contest);
  // A new source, since the first run has already read from its own; reported line numbers count
  // from the top of the file.
  StringSource again(contest);
  // Takes the overflow count when the caller did not ask for it.
  std::size_t uncounted = 0;
  std::vector<std::string> shown;
  for (const LaterMistake& m : laterMistakes(again, first, most, more ? more : &uncounted)) {
    std::string report = describeContestErrorInLines(m.lines, m.lineNumber, m.error, "c");
    // A report without a line break is kept whole, as find then gives npos.
    shown.push_back(report.substr(0, report.find('\n')));
  }
  return shown;
}

using Reports = std::vector<std::string>;

TEST(LaterMistakes, ResumeAtTheNextLineInFileOrder) {
  struct Case {
    const char* what;
    std::string contest;
    Reports later;
  } cases[] = {
      {"one a line",
       "5\nDana 9 x 7 6 5\nLee 5 5 5 5 5\nKai 9 8,5 7 6 5\nMax 1 2 3\nEve 1 2 3 4 5\n",
       {"contest-scorer: c:4: contestant 3 (\"Kai\"): score 2 of 5 is \"8,5\", which is not a "
        "number",
        "contest-scorer: c:6: contestant 4 (\"Max\"): score 4 of 5 is \"Eve\", which is not a "
        "number"}},
      {"blank lines and CR LF",
       "3\r\n\r\nDana 9 x 7 6 5\r\n\r\nLee 5 5 y 5 5\r\nKai 1 2 3 4 5\r\n",
       {"contest-scorer: c:5: contestant 2 (\"Lee\"): score 3 of 5 is \"y\", which is not a "
        "number"}},
      {"the last line short",
       "2\nDana 9 x 7 6 5\nLee 5 5\n",
       {"contest-scorer: c:3: the file ends at contestant 2 (\"Lee\"): score 3 of 5"}},
      {"fewer lines than the count",
       "4\nDana 9 x 7 6 5\nLee 5 5 5 5 5\n",
       {"contest-scorer: c:3: the file ends after 2 of the 4 contestants it announces"}},
      {"nothing after the last contestant", "2\nDana 9 x 7 6 5\nLee 5 5 5 5 5\nKai z\n", {}},
      {"after sound contestants",
       "4\nAl 1 2 3 4 5\nBo 1 2 3 4 5\nDana 9 x 7 6 5\nLee 5 5 y 5 5\n",
       {"contest-scorer: c:5: contestant 4 (\"Lee\"): score 3 of 5 is \"y\", which is not a "
        "number"}},
      {"indented lines",
       "2\n  Dana 9 x 7 6 5\n\tLee 5 5 y 5 5\n",
       {"contest-scorer: c:3: contestant 2 (\"Lee\"): score 3 of 5 is \"y\", which is not a "
        "number"}},
      // Where the layout is not one contestant a line, the first mistake alone.
      {"two contestants on a line",
       "3\nAl 1 2 3 4 5 Bo 1 2 3 4 5\nDana 9 x 7 6 5\nLee 5 5 y 5 5\n",
       {}},
      {"the count with a contestant", "2 Dana 9 x 7 6 5\nLee 5 5 y 5 5\n", {}},
      {"a name on a line of its own", "2\nDana\n9 x 7 6 5\nLee 5 5 y 5 5\n", {}},
      {"scores across lines before", "3\nAl 1 2 3\n4 5\nDana 9 x 7 6 5\nLee 5 5 y 5 5\n", {}},
      {"six scores after it", "3\nDana 9 x 7 6 5\nLee 1 2 3 4 5 6\nKai 5 5 y 5 5\n", {}},
      // Where it changes after the mistake, what was found before.
      {"the layout changes",
       "4\nDana 9 x 7 6 5\nLee 5 5 y 5 5\nKai\n1 2 3 4 5\nMax 1 2 3 q 5\n",
       {"contest-scorer: c:3: contestant 2 (\"Lee\"): score 3 of 5 is \"y\", which is not a "
        "number"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Whole lists are compared, so a surplus report fails as well as a missing one.
    EXPECT_EQ(laterOf(c.contest), c.later);
  }
}

// A file that ends early is shown just past its last word.
TEST(LaterMistakes, AFileThatEndsEarlyIsShownAtItsLastWord) {
  // The two trailing spaces matter: "Lee 5 5 5 5 5" is 13 characters long, so the caret belongs in
  // column 14, not at the end of the line.
  const std::string contest = "3\nDana 9 x 7 6 5\nLee 5 5 5 5 5  \n";
  ContestError first = firstMistake(contest);
  StringSource again(contest);
  std::size_t more = 0;
  std::vector<LaterMistake> later = laterMistakes(again, first, 20, &more);
  // Must stop the test on failure, as later[0] is read next.
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(describeContestErrorInLines(later[0].lines, later[0].lineNumber, later[0].error, "c"),
            "contest-scorer: c:3: the file ends after 2 of the 3 contestants it announces\n"
            "    3 | Lee 5 5 5 5 5  \n"
            "      |              ^\n"
            "hint: the first number says 3 contestants but only 2 are complete: correct the count "
            "or add the missing records\n");
}

TEST(LaterMistakes, CountsThoseBeyondTheMost) {
  std::string contest = "30\n";
  for (int i = 0; i < 30; ++i) contest += "N" + std::to_string(i) + " 1 2 x 4 5\n";
  std::size_t more = 0;
  Reports later = laterOf(contest, 19, &more);
  ASSERT_EQ(later.size(), 19u);
  EXPECT_EQ(more, 10u);
  EXPECT_EQ(later.back(),
            "contest-scorer: c:21: contestant 20 (\"N19\"): score 3 of 5 is \"x\", which is not a "
            "number");
}

}  // namespace
