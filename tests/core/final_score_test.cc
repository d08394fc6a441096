#include "final_score.h"

#include <gtest/gtest.h>

#include "byte_stream.h"
#include "results_writer.h"

namespace {

TEST(LowestAndHighestScore, FindTheExtremesWherever) {
  EXPECT_EQ(lowestScore({3, 1, 4, 1, 5}), 1);
  EXPECT_EQ(highestScore({3, 1, 4, 1, 5}), 5);
  EXPECT_EQ(lowestScore({0, 9, 9, 9, 9}), 0);
  EXPECT_EQ(highestScore({9, 9, 9, 9, 10}), 10);
  EXPECT_EQ(highestScore({10, 1, 2, 3, 4}), 10);
  EXPECT_EQ(lowestScore({1, 10, 9, 8, 7}), 1);
  EXPECT_EQ(lowestScore({7, 7, 7, 7, 7}), 7);
  EXPECT_EQ(highestScore({7, 7, 7, 7, 7}), 7);
}

std::string lineFor(const std::string& name, double s1, double s2, double s3, double s4,
                    double s5) {
  StringSink sink;
  ResultsWriter out(sink);
  writeFinalScore(out, name, {s1, s2, s3, s4, s5});
  std::string err;
  EXPECT_TRUE(out.flush(&err));
  return sink.bytes;
}

TEST(WriteFinalScore, Table) {
  struct Case {
    const char* name;
    double scores[5];
    const char* line;
  } cases[] = {
      // The worked examples, after validation.
      {"Dana", {9.5, 8, 7, 6.5, 10}, "Dana 8.17\n"},
      {"Lee", {5, 5, 5, 5, 5}, "Lee 5.00\n"},
      {"Kai", {0, 9, 9, 9, 9}, "Kai 9.00\n"},
      {"Max", {10, 10, 10, 10, 10}, "Max 10.00\n"},
      {"Eve", {0, 0, 0, 0, 10}, "Eve 0.00\n"},
      {"Ray", {0, 0, 3, 4, 5}, "Ray 2.33\n"},
      {"Ana", {8.3, 8.4, 8.5, 9, 2}, "Ana 8.40\n"},
      // Only one of two equal extremes is dropped.
      {"Two", {9, 9, 5, 5, 5}, "Two 6.33\n"},
      {"First", {10, 1, 2, 3, 4}, "First 3.00\n"},
      {"Last", {4, 3, 2, 10, 1}, "Last 3.00\n"},
      {"", {1, 2, 3, 4, 5}, " 3.00\n"},
      // Exact binary ties round to even, as printf does: 0.125 and 0.375.
      {"Tie", {0.125, 0.125, 0.125, 0, 10}, "Tie 0.12\n"},
      {"Up", {0.375, 0.375, 0.375, 0, 10}, "Up 0.38\n"},
      // The fixed order of the arithmetic shows: the total of all five less
      // the extremes is 1.0050000000000001 (1.01), where the mean of the
      // middle three would be 1.005, a little below the tie (1.00).
      {"Near", {1.005, 1.005, 1.005, 0, 10}, "Near 1.01\n"},
      {"Five", {2.675, 2.675, 2.675, 2.675, 2.675}, "Five 2.67\n"},
      {"Sum", {0.1, 0.2, 0.3, 0, 10}, "Sum 0.20\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const double* s = c.scores;
    EXPECT_EQ(lineFor(c.name, s[0], s[1], s[2], s[3], s[4]), c.line);
  }
}

TEST(WriteFinalScore, NameIsWrittenByteForByte) {
  std::string name("Zo\xC3\xAB\0\x7f", 6);
  EXPECT_EQ(lineFor(name, 1, 1, 1, 1, 1), name + " 1.00\n");
}

}  // namespace
