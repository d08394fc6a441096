#include "results_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

namespace {

// Lines for many scores, most of them repeated as in a real contest and some
// sharing a slot of the table: each must read as printf's "%.2f" of its score.
TEST(ResultsStream, WritesEachScoreAsPrintfDoes) {
  std::mt19937_64 random(11);
  std::vector<double> scores;
  for (int i = 0; i < 3000; ++i) scores.push_back((random() % 3001) / 300.0);
  for (double tie : {0.125, 0.375, 2.675, 1.005, 0.0, -0.0, 10.0, 1e15, 123456789.125}) {
    scores.push_back(tie);
  }
  std::ostringstream text;
  ResultsStream out(*text.rdbuf());
  std::string expected;
  for (int i = 0; i < 200000; ++i) {
    double score = scores[random() % scores.size()];
    out.writeLine(i % 2 ? "Dana" : "", score);
    char line[64];
    std::snprintf(line, sizeof line, "%s %.2f\n", i % 2 ? "Dana" : "", score);
    expected += line;
  }
  EXPECT_EQ(text.str(), expected);
}

TEST(ResultsStream, WritesHugeScoresInFull) {
  std::ostringstream text;
  ResultsStream out(*text.rdbuf());
  out.writeLine("Big", 1.7976931348623157e308);
  char expected[400];
  std::snprintf(expected, sizeof expected, "Big %.2f\n", 1.7976931348623157e308);
  EXPECT_EQ(text.str(), expected);
}

}  // namespace
