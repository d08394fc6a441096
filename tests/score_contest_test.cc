/*
 * Feeds contest text held in memory to scoreContest and checks either the exact results or the
 * first mistake it reports. Every case goes through one helper, which builds fresh streams, so no
 * case depends on another. The accepted inputs pin down layout and arithmetic; the rejected ones
 * pin down the position, token and wording of the error.
 */
#include "score_contest.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sample_contest.h"

namespace {

struct Outcome {
  std::string results;
  std::optional<ContestError> error;
};

// The string streams are declared before the wrappers that use their buffers, so they are
// destroyed after them. The results are copied out only once scoring has returned.
Outcome score(const std::string& contest) {
  std::istringstream text(contest);
  ContestStream in(*text.rdbuf());
  std::ostringstream results;
  ResultsStream out(*results.rdbuf());
  Outcome outcome;
  outcome.error = scoreContest(in, out);
  outcome.results = results.str();
  return outcome;
}

// A score outside 0 to 10 counts as 0, then one highest and one lowest are dropped and the other
// three averaged. "Big" becomes 0 0 0 9 9, which leaves 0 + 0 + 9, or 3.00.
TEST(ScoreContest, ScoresEveryContestantInFileOrder) {
  struct Case {
    const char* contest;
    const char* results;
  } cases[] = {
      {kSample, kSampleResults},
      {"0\n", ""},
      {"0", ""},
      {"-0 whatever follows", ""},
      // Line breaks mean nothing: records may span lines or share one.
      {"2 Dana 9.5 8\n7\n6.5\n10 Lee\n5 5 5 5 5", "Dana 8.17\nLee 5.00\n"},
      {"\xEF\xBB\xBF"
       "1\r\nDana 9.5 8 7 6.5 10\r\n",
       "Dana 8.17\n"},
      {"1\t42 1 2 3 4 5", "42 3.00\n"},
      // Nothing after the announced contestants is read.
      {"1\nLee 5 5 5 5 5\nnot a contestant at all", "Lee 5.00\n"},
      {"1\nLee 5 5 5 5 5 6", "Lee 5.00\n"},
      {"1 Big 1e400 -1e400 1e-400 9 9", "Big 3.00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contest);
    Outcome outcome = score(c.contest);
    // The message is evaluated only when the expectation fails, which is when an error exists to
    // dereference.
    EXPECT_FALSE(outcome.error) << outcome.error->message;
    EXPECT_EQ(outcome.results, c.results);
  }
}

// Offsets count bytes from the start of the file, a byte order mark included, hence 3 for "3x".
// When the text ends early, the offset is its length and the token is empty.
TEST(ScoreContest, FindsTheFirstMistake) {
  struct Case {
    const char* contest;
    std::streamoff offset;
    const char* token;
    const char* message;
  } cases[] = {
      {"", 0, "", "the file is empty"},
      {"abc\n", 0, "abc", "the number of contestants must be a whole number, not \"abc\""},
      {"3.0\n", 0, "3.0", "the number of contestants must be a whole number, not \"3.0\""},
      {"\xEF\xBB\xBF"
       "3x\n",
       3, "3x", "the number of contestants must be a whole number, not \"3x\""},
      {"4294967296\n", 0, "4294967296",
       "the number of contestants \"4294967296\" is too large (at most 2147483647)"},
      {" -2\n", 1, "-2", "the number of contestants cannot be negative, as in \"-2\""},
      {"3\nDana 9.5 8 7 6.5 10\n", 22, "",
       "the file ends after 1 of the 3 contestants it announces"},
      {"2\nDana 9.5 8 7 6.5 10\nLee 5 5\n", 30, "",
       "the file ends at contestant 2 (\"Lee\"): score 3 of 5"},
      {"2\nMary Ann 9 8 7 6 5\nLee 5 5 5 5 5\n", 7, "Ann",
       "contestant 1 (\"Mary\"): score 1 of 5 is \"Ann\", which is not a number"},
      {"1\nDana 9 8,5 7 6 5\n", 9, "8,5",
       "contestant 1 (\"Dana\"): score 2 of 5 is \"8,5\", which is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contest);
    Outcome outcome = score(c.contest);
    // ASSERT leaves the test here, as the lines below dereference the error.
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->offset, c.offset);
    EXPECT_EQ(outcome.error->token, c.token);
    EXPECT_EQ(outcome.error->message, c.message);
  }
}

// Several tokens start with a valid number or are ones strtod accepts, so neither a parsed prefix
// nor strtod's wider syntax may pass.
TEST(ScoreContest, EveryMalformedScoreIsAMistake) {
  for (const char* token : {"Ann", "8,5", "5e", "--5", ".", "nan", "inf", "0x1p3", "5B"}) {
    SCOPED_TRACE(token);
    Outcome outcome = score(std::string("2\nLee 5 5 5 5 5\nDana 9 ") + token + " 7 6 5\n");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->token, token);
    EXPECT_EQ(outcome.error->message, std::string("contestant 2 (\"Dana\"): score 2 of 5 is \"") +
                                          token + "\", which is not a number");
  }
}

}  // namespace
