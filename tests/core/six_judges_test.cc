// The core built with kScoresPerContestant at 6: the reading, the final
// score, the writer and the reports follow the one constant.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "contest_report.h"
#include "final_score.h"
#include "report_text.h"
#include "score_contest.h"

namespace {

static_assert(kScoresPerContestant == 6, "built for six judges");

// The results, or the report, of a run on `contest`.
std::string scored(const std::string& contest) {
  StringSource source(contest);
  ContestRecords records;
  ContestReader in(source, records);
  StringSink results;
  ResultsWriter out(results);
  if (!scoreContest(in, out)) return describeContestMistakes(records.mistakes(), "corvanta.dat");
  std::string err;
  EXPECT_TRUE(out.flush(&err));
  return results.bytes;
}

TEST(SixJudges, DropOneLowestAndOneHighestAndAverageTheOtherFour) {
  EXPECT_EQ(finalScore({9.5, 8, 7, 6.5, 10, 9}), 8.375);
  EXPECT_EQ(scored("3\nDana 9.5 8 7 6.5 10 9\nLee 5 5 5 5 5 5\nKai 0.1 0.2 0.3 0.4 0 11\n"),
            "Dana 8.38\nLee 5.00\nKai 0.15\n");  // 11 counts as 0
}

// Many usual lines, as the line scorer would take five-score ones: each
// read as six scores, whichever scorer this processor has.
TEST(SixJudges, ScoresALongContest) {
  std::string contest = "3000\n", expected;
  for (int i = 0; i < 3000; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "N%d 1 2 3 4 %d 9\n", i, i % 10);
    contest += line;
    Scores scores = {1, 2, 3, 4, static_cast<double>(i % 10), 9};
    std::snprintf(line, sizeof line, "N%d %.2f\n", i, finalScore(scores));
    expected += line;
  }
  EXPECT_EQ(scored(contest), expected);
}

TEST(SixJudges, TheReportsCountSixScores) {
  const std::string report = scored("2\nDana 9 8 x 6 5 4\nLee 5 5 5 5 5\n");
  EXPECT_NE(report.find("contestant 1 (\"Dana\"): score 3 of 6 is \"x\""), std::string::npos)
      << report;
  EXPECT_NE(report.find("each contestant needs six scores, and \"Lee\" has only 5"),
            std::string::npos)
      << report;
}

}  // namespace
