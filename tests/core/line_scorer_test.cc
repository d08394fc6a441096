#include "line_scorer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "contest_reader.h"

// A line scorer by its name, as test names show it (not its address, which
// changes from build to build).
void PrintTo(const NamedLineScorer& scorer, std::ostream* out) { *out << scorer.name; }

namespace {

// A score the line scorer must take, and its value as the run takes it: one
// to four bytes, digits with at most one point and some digit, perhaps after
// a minus sign if the number is not zero; or five, a digit and then digits
// with at most one point.
bool usualScore(const std::string& token, double* value) {
  const std::string number = token.substr(!token.empty() && token[0] == '-');
  const bool five = token.size() == 5 && token[0] >= '0' && token[0] <= '9';
  if (number.empty() || (token.size() > 4 && !five) ||
      number.find_first_not_of("0123456789.") != std::string::npos ||
      number.find('.') != number.rfind('.') ||
      number.find_first_of("0123456789") == std::string::npos) {
    return false;
  }
  *value = std::strtod(token.c_str(), nullptr);
  if (*value == 0.0 && token[0] == '-') return false;  // -0
  if (*value < 0.0 || *value > 10.0) *value = 0.0;
  return true;
}

// Which of the five scores are outside 0 to 10, as BatchLine marks them.
unsigned outsideBits(const std::vector<std::string>& tokens) {
  unsigned bits = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const double value = std::strtod(tokens[i].c_str(), nullptr);
    if (value < 0.0 || value > 10.0) bits |= 1u << i;
  }
  return bits;
}

// Whether the five scores are the same, bit for bit (0 and -0 are not).
bool sameBits(const double* a, const double* b) {
  for (int i = 0; i < 5; ++i) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, &a[i], sizeof x);
    std::memcpy(&y, &b[i], sizeof y);
    if (x != y) return false;
  }
  return true;
}

struct Taken {
  std::size_t count = 0;
  std::size_t at = 0;  // where the search stopped
  std::vector<BatchLine> lines;
  std::string text;         // what the names point into
  std::size_t outside = 0;  // how many of their scores were outside 0 to 10
};

// Runs `score` over `contest` as the reader would hand it a block of it:
// padded with whitespace, its bounds a bit where whitespace starts or ends.
Taken take(LineScorer score, const std::string& contest, std::size_t count = 8) {
  Taken taken;
  taken.text = contest + std::string(64 + 16, ' ');
  std::vector<std::uint64_t> bounds(taken.text.size() / 64 + 3, 0);
  bool before = true;
  for (std::size_t i = 0; i < taken.text.size(); ++i) {
    const bool space = isWhitespace(taken.text[i]);
    if (space != before) bounds[i / 64] |= std::uint64_t{1} << (i % 64);
    before = space;
  }
  taken.lines.resize(count);
  taken.count = score(taken.text.data(), bounds.data(), &taken.at, contest.size(),
                      taken.lines.data(), count, &taken.outside);
  return taken;
}

class LineScorerTest : public ::testing::TestWithParam<NamedLineScorer> {};

TEST_P(LineScorerTest, TakesTheUsualLinesAndStopsAtTheFirstOther) {
  const std::string longest(kBatchName, 'N');
  const std::string short_(kShortName, 'N');
  const std::string far(30, 'N');  // with five scores of four bytes, beyond one look
  const std::string gap(10, ' ');
  struct Case {
    std::string contest;
    std::size_t count;  // of lines taken
    std::vector<std::string> names;
  } cases[] = {
      {"Dana 9.5 8 7 6.5 10\n", 1, {"Dana"}},
      {"\r\n  \tDana\t0. .5 1.25 10 9999  \r\n", 1, {"Dana"}},
      {"a 1 2 3 4 5\nb 6 7 8 9 10\nc -0 1 1 1 1\nd 1 1 1 1 1\n", 2, {"a", "b"}},
      {"a -1 -0.5 -.5 -10 -9.9\n", 1, {"a"}},
      {"a 1 2 3 4 5\nb 1 2 3 4 x\n", 1, {"a"}},
      {"a 1 2 3 4 5\nb 123456 2 3 4 5\n", 1, {"a"}},
      {"a 10.00 9.125 12345 1.234 0.000\nb 1 2 3 4 5\n", 2, {"a", "b"}},
      {"a 1 2 3 4 5\nb 1 2 3 4 .1234\n", 1, {"a"}},
      {"a 1 2 3 4 5\nb -9.25 2 3 4 5\n", 1, {"a"}},
      {"a 1 2 3 4 5\nb 1.2.3 2 3 4 5\n", 1, {"a"}},
      {"a 1 2 3 4 5\nb 10-00 2 3 4 5\n", 1, {"a"}},
      // The last word at the end of the block may go on in the next.
      {"a 1 2 3 4 5\nb 1 2 3 4 5", 1, {"a"}},
      {short_ + " 1 2 3 4 5\n", 1, {short_}},
      {short_ + "N 1 2 3 4 5\n", 1, {short_ + "N"}},  // beyond one copy: in two
      {longest + " 1 2 3 4 5\n", 1, {longest}},
      {longest + "N 1 2 3 4 5\n", 0, {}},
      {far + " 9.25 1 2 3 4\n", 1, {far}},
      // Two looks: the name, then the scores from its end.
      {far + " 9.25 9.25 9.25 9.25 9.25\n" + far + " 1 2 3 4 5\n", 2, {far, far}},
      {longest + "     10.00     10.00     10.00 10.00 10.00\n", 1, {longest}},
      {std::string(26, ' ') + longest + " 1 2 3 4 5\n", 1, {longest}},
      // A long name that starts too late for its end's second look.
      {std::string(kNameReach - kLongNameSkip, ' ') + far + " 1 2 3 4 5\n", 0, {}},
      {std::string(kNameReach - kLongNameSkip - 1, ' ') + far + " 1 2 3 4 5\n", 1, {far}},
      {"a" + gap + "1" + gap + "1" + gap + "1" + gap + "1" + gap + "1\n", 0, {}},
      {"a 1 1 1 1" + std::string(43, ' ') + "12.5\n", 0, {}},  // a guard bit at its end
      {"a 1 2 3 4\n", 0, {}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contest);
    Taken taken = take(GetParam().score, c.contest);
    ASSERT_EQ(taken.count, c.count);
    for (std::size_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(taken.lines[i].name(), c.names[i]);
      EXPECT_EQ(taken.lines[i].nameAt,
                c.contest.find(c.names[i], i == 0 ? 0 : taken.lines[i - 1].nameAt + 1));
    }
    // Past the last line taken, and the byte after its last score, or where
    // the search started.
    std::size_t at = 0;
    if (c.count != 0) {
      const std::size_t lineEnd = c.contest.find('\n', taken.lines[c.count - 1].nameAt);
      at = c.contest.find_last_not_of(" \t\r\n", lineEnd) + 2;
    }
    EXPECT_EQ(taken.at, at);
  }
  // No more than asked for, nor fewer, in one run of lines or several.
  EXPECT_EQ(take(GetParam().score, "a 1 1 1 1 1\nb 1 1 1 1 1\n", 1).count, 1u);
  std::string many;
  for (int i = 0; i < 100; ++i) many += "a 1 1 1 1 1\n";
  for (std::size_t count : {31, 32, 33, 40, 64, 65, 100}) {
    EXPECT_EQ(take(GetParam().score, many, count).count, count);
  }
  EXPECT_EQ(take(GetParam().score, many, 200).count, 100u);
  // A score outside 0 to 10 said of the lines taken, and of no other.
  EXPECT_EQ(take(GetParam().score, many + "b 1 1 1 1 11\n", 200).outside, 1u);
  EXPECT_EQ(take(GetParam().score, "b -1 1 1 -2 12\n" + many + "c 99 1 1 1 1\n", 200).outside, 4u);
  EXPECT_EQ(take(GetParam().score, many + "b 11 1 1 1 x\n", 200).outside, 0u);
  EXPECT_EQ(take(GetParam().score, many + "b 1 1 1 1 11\n", 100).outside, 0u);
}

// Every token of up to four bytes over the bytes that matter (digits, the
// point, signs, an exponent, the bytes next to the digits, and bytes with
// the high bit), as each of the five scores: the line is taken exactly when
// every score is usual, and then with the scores of the word-by-word
// reading, bit for bit.
TEST_P(LineScorerTest, TakesEveryUsualScoreAndNoOtherInEveryPlace) {
  // All tokens of up to four bytes over the whole alphabet, those of five
  // over a part of it; the other scores of four bytes at most or not, the
  // line within one look at the bounds or not.
  const std::string alphabet = "0123456789.+-e/:\x1E\xB0\xFF";
  const std::string fewer = "019.-e\xB0";
  const struct {
    std::string name;
    std::vector<std::string> others;
  } kinds[] = {{"Name", {"7", "8.5", ".25", "10"}},
               {std::string(30, 'N'), {"7", "10.00", ".25", "9.125"}}};
  std::vector<std::string> tokens = {""};
  int wrong = 0;
  for (std::size_t length = 1; length <= 5; ++length) {
    std::vector<std::string> longer;
    for (const std::string& token : tokens) {
      if (length == 5 && token.find_first_not_of(fewer) != std::string::npos) continue;
      for (char c : length == 5 ? fewer : alphabet) longer.push_back(token + c);
    }
    tokens = longer;
    for (const std::string& token : tokens) {
      for (int place = 0; place < 10; ++place) {
        const auto& [name, others] = kinds[place / 5];
        std::string line = name;
        double value[5];
        bool usual = true;
        std::vector<std::string> scores;
        for (int i = 0, other = 0; i < 5; ++i) {
          scores.push_back(i == place % 5 ? token : others[other++]);
          line += " " + scores.back();
          usual = usualScore(scores.back(), &value[i]) && usual;
        }
        Taken taken = take(GetParam().score, line + "\n");
        const bool right =
            taken.count == (usual ? 1u : 0u) &&
            (!usual ||
             (sameBits(taken.lines[0].scores.data(), value) &&
              taken.outside == static_cast<std::size_t>(__builtin_popcount(outsideBits(scores)))));
        if (!right && ++wrong <= 5) ADD_FAILURE() << "line \"" << line << "\"";
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLineScorer, LineScorerTest, ::testing::ValuesIn(lineScorers()),
                         [](const ::testing::TestParamInfo<NamedLineScorer>& info) {
                           return std::string(info.param.name);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LineScorerTest);

// The names at which the scorer is tried, as a string of '+' (tried) and
// '.' (read word by word), for `names` names after a turn.
std::string triesAfter(LineScorerBackoff& backoff, int names) {
  std::string tries;
  for (int i = 0; i < names; ++i) tries += backoff.shouldTry() ? '+' : '.';
  return tries;
}

// The scorer is tried at the next name after a turn that took every line
// asked; after the line it stopped at, read word by word, at the one after;
// after a turn that took too few to be worth it, after a rest that doubles
// each time; never without a scorer.
TEST(LineScorerBackoff, TriesAtEveryNameWhileItTakesManyAndLessOftenWhileItTakesFew) {
  LineScorerBackoff backoff(true);
  EXPECT_EQ(triesAfter(backoff, 1), "+");
  backoff.record(8, 8);
  EXPECT_EQ(triesAfter(backoff, 1), "+");
  backoff.record(5, 8);
  EXPECT_EQ(triesAfter(backoff, 2), ".+");
  backoff.record(1, 8);
  EXPECT_EQ(triesAfter(backoff, 2), ".+");
  backoff.record(0, 8);
  EXPECT_EQ(triesAfter(backoff, 4), "...+");
  backoff.record(8, 8);
  EXPECT_EQ(triesAfter(backoff, 1), "+");
  backoff.record(1, 8);
  EXPECT_EQ(triesAfter(backoff, 2), ".+");
  LineScorerBackoff none(false);
  EXPECT_EQ(triesAfter(none, 10), "..........");
}

}  // namespace
