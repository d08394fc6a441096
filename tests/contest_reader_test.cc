#include "contest_reader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ReadWord, SplitsOnEveryKindOfWhitespace) {
  std::istringstream in(
      " \t\xEF\xBB\xBF"
      "Dana\r\n9.5\v8\f7\n\n  Zo\xC3\xAB\x01!  ");
  std::string word;
  for (const char* expected : {"\xEF\xBB\xBF"
                               "Dana",
                               "9.5", "8", "7", "Zo\xC3\xAB\x01!"}) {
    ASSERT_TRUE(readWord(in, word));
    EXPECT_EQ(word, expected);
  }
  EXPECT_FALSE(readWord(in, word));
  EXPECT_EQ(word, "");
}

TEST(ReadContestantName, ReturnsEmptyAtEndOfInput) {
  std::istringstream in("42 Mary Ann\n");
  EXPECT_EQ(readContestantName(in), "42");
  EXPECT_EQ(readContestantName(in), "Mary");
  EXPECT_EQ(readContestantName(in), "Ann");
  EXPECT_EQ(readContestantName(in), "");
  EXPECT_EQ(readContestantName(in), "");
}

TEST(ReadContestantCount, Table) {
  struct Case {
    const char* input;
    ReadResult result;
    std::int32_t count;
    const char* token;
  } cases[] = {
      {"3\n", ReadResult::kOk, 3, "3"},
      {"  007 Dana", ReadResult::kOk, 7, "007"},
      {"+3", ReadResult::kOk, 3, "+3"},
      {"-2", ReadResult::kOk, -2, "-2"},
      {"0", ReadResult::kOk, 0, "0"},
      {"\xEF\xBB\xBF"
       "2\r\n",
       ReadResult::kOk, 2, "2"},
      {"\xEF\xBB\xBF \n4", ReadResult::kOk, 4, "4"},
      {"2147483647", ReadResult::kOk, 2147483647, "2147483647"},
      {"-2147483648", ReadResult::kOk, -2147483647 - 1, "-2147483648"},
      {"2147483648", ReadResult::kTooLarge, 0, "2147483648"},
      {"-99999999999999999999", ReadResult::kTooLarge, 0, "-99999999999999999999"},
      {"abc", ReadResult::kMalformed, 0, "abc"},
      {"3.0", ReadResult::kMalformed, 0, "3.0"},
      {"3x", ReadResult::kMalformed, 0, "3x"},
      {"+-3", ReadResult::kMalformed, 0, "+-3"},
      {"-", ReadResult::kMalformed, 0, "-"},
      {"1e3", ReadResult::kMalformed, 0, "1e3"},
      {"\xEF\xBB"
       "3",
       ReadResult::kMalformed, 0,
       "\xEF\xBB"
       "3"},
      {"", ReadResult::kEndOfInput, 0, ""},
      {" \r\n\t", ReadResult::kEndOfInput, 0, ""},
      {"\xEF\xBB\xBF", ReadResult::kEndOfInput, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::istringstream in(c.input);
    std::int32_t count = 0;
    std::string token;
    EXPECT_EQ(readContestantCount(in, count, token), c.result);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(token, c.token);
  }
}

TEST(ReadScore, AcceptsWhatExtractionAcceptsAndClampsToZeroToTen) {
  struct Case {
    const char* token;
    double score;
  } cases[] = {
      {"0", 0.0},
      {"10", 10.0},
      {"7.25", 7.25},
      {"+5", 5.0},
      {"-0", 0.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e1", 10.0},
      {"1E+1", 10.0},
      {"25e-1", 2.5},
      {"0.00000000000000000000000000000000000000000000000009e50", 9.0},
      {"10.000000000000000000001", 10.0},  // rounds to 10 before the check
      {"10.00000000000001", 0.0},
      {"10.5", 0.0},
      {"10.01", 0.0},
      {"11", 0.0},
      {"-1", 0.0},
      {"-0.5", 0.0},
      {"1e400", 0.0},
      {"-1e400", 0.0},
      {"1e-400", 0.0},
      {"8.1", 8.1},
      // A long mantissa must round correctly, not digit by digit.
      {"9.99999999999999999999999999999999999999999", 10.0},
      {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    std::istringstream in(std::string(c.token) + " next");
    double score = -99;
    std::string token;
    ASSERT_EQ(readScore(in, score, token), ReadResult::kOk);
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(readContestantName(in), "next");
  }
}

TEST(ReadScore, RejectsWordsThatAreNotWholeNumbers) {
  for (const char* token : {"Ann", "8,5", "5e", "5e+", "--5", "+-5", ".", "-.", "e5", "nan", "inf",
                            "-inf", "infinity", "0x1p3", "0x10", "5B", "1..2", "1.2.3", "٣"}) {
    SCOPED_TRACE(token);
    std::istringstream in(token);
    double score = 4.0;
    std::string word;
    EXPECT_EQ(readScore(in, score, word), ReadResult::kMalformed);
    EXPECT_EQ(word, token);
    EXPECT_EQ(score, 4.0);
  }
}

TEST(ReadScore, ReportsEndOfInput) {
  std::istringstream in(" 9 \n");
  double score = 0;
  std::string token;
  EXPECT_EQ(readScore(in, score, token), ReadResult::kOk);
  EXPECT_EQ(readScore(in, score, token), ReadResult::kEndOfInput);
  EXPECT_EQ(score, 9.0);
}

}  // namespace
