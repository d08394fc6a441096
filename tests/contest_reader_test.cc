/*
 * Feeds short texts through a ContestStream and checks which words the readers hand out as names,
 * counts and scores, and what they report for a word that does not fit. Calls on one stream share
 * its position, so the order of calls decides which word each one sees. The last test goes past
 * the stream and compares parseDecimal with a regular expression and strtod over a large set of
 * short words.
 */
#include "contest_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace {

// A name is a single word, digits included, so "Mary Ann" takes two calls. The empty string marks
// the end, and asking again must keep giving it.
TEST(ReadContestantName, ReturnsEmptyAtEndOfInput) {
  std::istringstream text("42 Mary Ann\n");
  ContestStream in(*text.rdbuf());
  EXPECT_EQ(readContestantName(in), "42");
  EXPECT_EQ(readContestantName(in), "Mary");
  EXPECT_EQ(readContestantName(in), "Ann");
  EXPECT_EQ(readContestantName(in), "");
  EXPECT_EQ(readContestantName(in), "");
}

// The word must be a whole int32 from end to end: 2147483647 passes, one more is kTooLarge, and
// "3x" is kMalformed rather than 3. A negative count is kOk, so the caller has to deal with it. A
// leading byte order mark is left out of the token, but two of its three bytes alone make the word
// malformed.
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
    std::istringstream text(c.input);
    ContestStream in(*text.rdbuf());
    std::int32_t count = 0;
    std::string token;
    EXPECT_EQ(readContestantCount(in, count, token), c.result);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(token, c.token);
  }
}

// Out of range means 0 on both sides: 10.5 does not become 10. The range is checked on the rounded
// double, so 10.000000000000000000001 counts as 10 while 10.00000000000001, a double of its own
// above 10, gives 0. All of these are still kOk.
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
    // The word after the score shows that readScore takes its own word and nothing of the next.
    std::istringstream text(std::string(c.token) + " next");
    ContestStream in(*text.rdbuf());
    // No row expects -99, so a score that was never set fails the comparison.
    double score = -99;
    std::string token;
    ASSERT_EQ(readScore(in, score, token), ReadResult::kOk);
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(readContestantName(in), "next");
  }
}

// A word is refused whole, never read up to its first bad character: "5B" is not 5. strtod would
// take "nan", "inf" and "0x10", which are refused here. The caller gets the word back for its
// report, and the score keeps its earlier value.
TEST(ReadScore, RejectsWordsThatAreNotWholeNumbers) {
  for (const char* token : {"Ann", "8,5", "5e", "5e+", "--5", "+-5", ".", "-.", "e5", "nan", "inf",
                            "-inf", "infinity", "0x1p3", "0x10", "5B", "1..2", "1.2.3", "٣"}) {
    SCOPED_TRACE(token);
    std::istringstream text(token);
    ContestStream in(*text.rdbuf());
    double score = 4.0;
    std::string word;
    EXPECT_EQ(readScore(in, score, word), ReadResult::kMalformed);
    EXPECT_EQ(word, token);
    EXPECT_EQ(score, 4.0);
  }
}

TEST(ReadScore, ReportsEndOfInput) {
  std::istringstream text(" 9 \n");
  ContestStream in(*text.rdbuf());
  double score = 0;
  std::string token;
  EXPECT_EQ(readScore(in, score, token), ReadResult::kOk);
  // Only whitespace is left, which is the end and not a malformed word; the 9 read before must
  // survive.
  EXPECT_EQ(readScore(in, score, token), ReadResult::kEndOfInput);
  EXPECT_EQ(score, 9.0);
}

// Every short word over the characters of a number: accepted exactly when it
// matches the grammar, with strtod's value (0 beyond a double's range).
TEST(ParseDecimal, AcceptsExactlyTheGrammar) {
  const std::regex grammar(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
  const std::string alphabet = "09+-.eEx";
  std::vector<std::string> words{""};
  // The list grows while it is walked, each word adding eight longer ones, so lengths come in
  // order. The walk stops at the first word of six characters, with 299,593 words made, below the
  // 400,000 bound.
  for (std::size_t i = 0; i < words.size() && words.size() < 400'000; ++i) {
    if (words[i].size() == 6) break;
    for (char c : alphabet) words.push_back(words[i] + c);
  }
  for (const std::string& word : words) {
    double value = -1;
    bool accepted = parseDecimal(word, value);
    ASSERT_EQ(accepted, std::regex_match(word, grammar)) << word;
    if (accepted) {
      double expected = std::strtod(word.c_str(), nullptr);
      // Six characters are enough to overflow: "9e999" is infinite to strtod and must come out as
      // 0, yet still be accepted.
      ASSERT_EQ(value, std::isinf(expected) ? 0.0 : expected) << word;
    }
  }
}

}  // namespace
