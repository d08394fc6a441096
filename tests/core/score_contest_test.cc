#include "score_contest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "byte_stream.h"
#include "sample_contest.h"

namespace {

struct Outcome {
  bool ok = false;
  std::string results;
  ContestMistake mistake;  // the first
  ContestMistakes mistakes;
};

Outcome score(const std::string& contest, std::size_t blockSize = 1 << 16,
              WhitespaceMapper map = fastestWhitespaceMapper(),
              LineScorer lines = fastestLineScorer()) {
  StringSource source(contest);
  ContestRecords records;
  ContestReader in(source, records, blockSize, map, lines);
  StringSink results;
  ResultsWriter out(results);
  Outcome outcome;
  outcome.ok = scoreContest(in, out);
  outcome.mistakes = records.mistakes();
  if (!outcome.mistakes.empty()) outcome.mistake = outcome.mistakes.recorded.front();
  std::string err;
  EXPECT_TRUE(out.flush(&err));
  outcome.results = results.bytes;
  return outcome;
}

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
      {"1\nLee 5 5 5 5 5\nAnn 1 2 3 4 5\n", "Lee 5.00\n"},
      {"1 Big 1e400 -1e400 1e-400 9 9", "Big 3.00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contest);
    Outcome outcome = score(c.contest);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.results, c.results);
  }
}

// Where each mistake is, what kind it is, and the context the report needs.
// A random contest: names of up to 300 bytes, scores of every kind, runs of
// whitespace longer than the map's chunks, and runs of usual lines (short
// names and scores) for the line scorer. Whatever the block size, the mapper
// and the line scorer, the results are those of a plain split, strtod and
// printf; the names stay whole though the blocks they were read from are
// gone.
TEST(ScoreContest, AgreesWithAPlainScorerWhateverTheBlockSize) {
  std::mt19937 random(17);
  const char* scores[] = {"9.5",   "8",           "10",    "0",       "7.25",  "11",
                          "-1",    "-0",          "+3.5",  ".5",      "5.",    "1e1",
                          "9.995", "0.333333333", "7.125", "1234567", "2.5e-1"};
  const char* usual[] = {"9.5", "8",    "10",  "0",  "7.25", "11", ".5",
                         "5.",  "9.99", "0.1", "-1", "-0.5", "-0"};
  const char* spaces[] = {" ", "\n", "\r\n", "\t"};
  const std::string wide(70, ' ');
  const int count = 500;
  std::string contest = std::to_string(count) + "\n";
  std::string expected;
  for (int i = 0; i < count; ++i) {
    const bool usualLine = i % 20 < 15;
    std::string name(1 + random() % (!usualLine && random() % 4 == 0 ? 300 : 12), 'a');
    for (char& c : name) c = static_cast<char>('!' + random() % 94);
    contest += name;
    double value[5];
    for (double& v : value) {
      const char* text = usualLine ? usual[random() % (sizeof usual / sizeof *usual)]
                                   : scores[random() % (sizeof scores / sizeof *scores)];
      std::size_t gap = random() % (usualLine ? 4 : 5);
      contest += gap == 4 ? wide : std::string(spaces[gap]);
      contest += text;
      v = std::strtod(text, nullptr);
      if (v < 0 || v > 10) v = 0;
    }
    contest += usualLine ? spaces[1 + random() % 2] : random() % 2 ? "\n" : wide;
    double total = value[0] + value[1] + value[2] + value[3] + value[4];
    total -= *std::min_element(value, value + 5);
    total -= *std::max_element(value, value + 5);
    char line[400];
    std::snprintf(line, sizeof line, "%s %.2f\n", name.c_str(), total / 3.0);
    expected += line;
  }
  std::vector<NamedLineScorer> lineScorers = ::lineScorers();
  lineScorers.push_back({"none", nullptr});
  for (const NamedLineScorer& lines : lineScorers) {
    for (const NamedWhitespaceMapper& mapper : whitespaceMappers()) {
      for (std::size_t blockSize : {1, 2, 5, 63, 64, 65, 300, 4096, 1 << 16}) {
        SCOPED_TRACE(std::string(lines.name) + ", " + mapper.name + ", block size " +
                     std::to_string(blockSize));
        Outcome outcome = score(contest, blockSize, mapper.map, lines.score);
        ASSERT_TRUE(outcome.ok);
        EXPECT_TRUE(outcome.results == expected);
      }
    }
  }
}

// The plain line scorer, counting the lines it takes.
std::size_t gLinesTaken = 0;
std::size_t countingLineScorer(const char* text, const std::uint64_t* bounds, std::size_t* at,
                               std::size_t size, BatchLine* lines, std::size_t count,
                               std::size_t* outside) {
  const std::size_t taken = kPlainLineScorer.score(text, bounds, at, size, lines, count, outside);
  gLinesTaken += taken;
  return taken;
}

// The usual lines go through the line scorer, nearly all of them; lines it
// cannot take are read word by word, and it is asked less and less often.
TEST(ScoreContest, TakesTheUsualLinesThroughTheLineScorer) {
  const struct {
    const char* what;
    std::string line;  // %d: the contestant's number
    bool usual;
  } cases[] = {
      {"usual", "Name%d 9.5 8 7 6.5 10\n", true},
      {"names of one copy's length, CR LF", "NN%030d 9.5 8 7 6.5 10\r\n", true},
      {"names of 33 to 43 bytes", "AVeryLongNameOfAContestantOfThisContest%d 9.5 8 7 6.5 10\n",
       true},
      {"names of the longest usual length", "NN%062d 9.5 8 7 6.5 10\n", true},
      {"names too long to take", "NN%063d 9.5 8 7 6.5 10\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    constexpr int kContestants = 5000;
    std::string contest = std::to_string(kContestants) + "\n";
    for (int i = 0; i < kContestants; ++i) {
      char line[128];
      std::snprintf(line, sizeof line, c.line.c_str(), i);
      contest += line;
    }
    gLinesTaken = 0;
    const Outcome outcome = score(contest, 1 << 16, fastestWhitespaceMapper(), countingLineScorer);
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(std::count(outcome.results.begin(), outcome.results.end(), '\n'), kContestants);
    if (c.usual) {
      EXPECT_GE(gLinesTaken, kContestants * 99 / 100);
    } else {
      EXPECT_EQ(gLinesTaken, 0u);
    }
  }
}

TEST(ScoreContest, FindsTheFirstMistake) {
  using Kind = ContestMistake::Kind;
  struct Case {
    std::string contest;
    Kind kind;
    std::int64_t offset;
    std::string word;
    std::int32_t contestant;
    const char* name;
    int scoreNumber;
  } cases[] = {
      {"", Kind::kEmpty, 0, "", 0, "", 0},
      {"abc\n", Kind::kCountNotWhole, 0, "abc", 0, "", 0},
      {"\xEF\xBB\xBF"
       "3x\n",
       Kind::kCountNotWhole, 3, "3x", 0, "", 0},
      {"4294967296\n", Kind::kCountTooLarge, 0, "4294967296", 0, "", 0},
      {" -2\n", Kind::kCountNegative, 1, "-2", 0, "", 0},
      {"3\nDana 9.5 8 7 6.5 10\n", Kind::kNameMissing, 21, "", 1, "", 0},
      {"2\nDana 9.5 8 7 6.5 10\nLee 5 5\n", Kind::kScoreMissing, 29, "", 1, "Lee", 3},
      {"2\nMary Ann 9 8 7 6 5\nLee 5 5 5 5 5\n", Kind::kScoreNotNumber, 7, "Ann", 0, "Mary", 1},
      {"1\nDana 9 8,5 7 6 5\n", Kind::kScoreNotNumber, 9, "8,5", 0, "Dana", 2},
      {"1\n" + std::string(5000, 'N') + " 1 2 3 4 5", Kind::kWordTooLong, 2,
       std::string(kLongestWord + 1, 'N'), 0, "", 0},
      {"1\nDana 1 2 3 4 " + std::string(5000, '9'), Kind::kWordTooLong, 15,
       std::string(kLongestWord + 1, '9'), 0, "Dana", 5},
  };
  for (const Case& c : cases) {
    // Small blocks too, where the words do not come six at a time.
    for (std::size_t blockSize : {3, 7, 1 << 16}) {
      SCOPED_TRACE(c.contest.substr(0, 40) + ", block size " + std::to_string(blockSize));
      Outcome outcome = score(c.contest, blockSize);
      ASSERT_FALSE(outcome.ok);
      EXPECT_EQ(outcome.mistake.kind, c.kind);
      EXPECT_EQ(outcome.mistake.offset, c.offset);
      EXPECT_EQ(outcome.mistake.word, c.word);
      EXPECT_EQ(outcome.mistake.contestantsBefore, c.contestant);
      EXPECT_EQ(outcome.mistake.name, c.name);
      EXPECT_EQ(outcome.mistake.scoreNumber, c.scoreNumber);
      if (*c.name != '\0') {
        EXPECT_EQ(outcome.mistake.nameOffset,
                  static_cast<std::int64_t>(c.contest.rfind(c.name, c.offset)));
      }
    }
  }
}

TEST(ScoreContest, EveryMalformedScoreIsAMistake) {
  for (const char* token : {"Ann", "8,5", "5e", "--5", ".", "nan", "inf", "0x1p3", "5B"}) {
    SCOPED_TRACE(token);
    Outcome outcome = score(std::string("2\nLee 5 5 5 5 5\nDana 9 ") + token + " 7 6 5\n");
    ASSERT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.mistake.kind, ContestMistake::Kind::kScoreNotNumber);
    EXPECT_EQ(outcome.mistake.word, token);
    EXPECT_EQ(outcome.mistake.offset, 23);
    EXPECT_EQ(outcome.mistake.numContestants, 2);
  }
}

// Of the mistakes only counted, the line of the first on each line after
// the last recorded one's is kept whole, without its end, as far as
// kMostCountedLines and kMistakeContext allow, whatever the blocks.
TEST(ScoreContest, KeepsTheLinesOfTheMistakesOnlyCounted) {
  // "N1 ... N<n>", each line of `row` after its name, ended by `end`.
  const auto lines = [](int from, int to, const std::string& row, const char* end = "\n") {
    std::string text;
    for (int i = from; i <= to; ++i) text += "N" + std::to_string(i) + row + end;
    return text;
  };
  struct Case {
    std::string contest;
    std::vector<long> kept;  // the lines kept
    std::string first;       // the first of them
  };
  const std::string percent = " 65% 50% 72.5% 70% 100%";
  std::vector<long> sixTo31, twentyTwoTo121;
  for (long line = 6; line <= 31; ++line) sixTo31.push_back(line);
  for (long line = 22; line <= 121; ++line) twentyTwoTo121.push_back(line);
  const Case cases[] = {
      {"25\n" + lines(1, 25, " 1 2 x 4 5"), {22, 23, 24, 25, 26}, "N21 1 2 x 4 5"},
      {"30\n" + lines(1, 30, percent), sixTo31, "N5" + percent},
      {"30\r\n" + lines(1, 30, percent, "\r\n"), sixTo31, "N5" + percent},
      // The line of the last recorded: none of its mistakes kept again.
      {"21\n" + lines(1, 19, " 1 2 x 4 5") + "N20 x y z 4 5\n" + "N21 1 2 3 4 x\n",
       {22},
       "N21 1 2 3 4 x"},
      // A line longer than a record keeps of it: left out.
      {"23\n" + lines(1, 20, " 1 2 x 4 5") + "N21 1 2 x 4 5 " + std::string(600, ' ') + "\n" +
           lines(22, 23, " 1 2 x 4 5"),
       {23, 24},
       "N22 1 2 x 4 5"},
      {"150\n" + lines(1, 150, " 1 2 x 4 5"), twentyTwoTo121, "N21 1 2 x 4 5"},
      {"20\n" + lines(1, 20, " 1 2 x 4 5"), {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contest.substr(0, 60));
    for (const std::size_t blockSize : {std::size_t{7}, std::size_t{64}, std::size_t{1} << 16}) {
      SCOPED_TRACE(blockSize);
      const Outcome outcome = score(c.contest, blockSize);
      std::vector<long> kept;
      for (const HeldLine& line : outcome.mistakes.countedLines) kept.push_back(line.line);
      EXPECT_EQ(kept, c.kept);
      if (!c.kept.empty() && !kept.empty()) {
        EXPECT_EQ(outcome.mistakes.countedLines.front().text, c.first);
      }
    }
  }
}

}  // namespace
