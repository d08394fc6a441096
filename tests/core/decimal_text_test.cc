/*
 * Checks two implementations each of a decimal parser and a two-decimal formatter against one
 * another. A table pins the accepted grammar and range, then seeded random loops compare the
 * parsed doubles bit for bit and the formatted text byte for byte. Fixed seeds make a failing
 * input come back on the next run.
 */
#include "decimal_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

// Each text, parsed by both; `ok` and `value` as from_chars gives them.
TEST(ParseUnsignedDecimal, TheTwinsAgreeOnTheGrammarAndTheRange) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"12", true, 12},
      {"00012", true, 12},
      {"8.5", true, 8.5},
      {".5", true, 0.5},
      {"5.", true, 5},
      {"1e1", true, 10},
      {"1E+1", true, 10},
      {"25e-1", true, 2.5},
      {"0.1000000000000000055511151231257827", true, 0.1},
      {"1.7976931348623157e308", true, DBL_MAX},
      {"4e-324", true, 4.9406564584124654e-324},  // the least subnormal
      {"1e400", true, 0},                         // too large
      {"1.7976931348623159e308", true, 0},        // rounds to infinity
      {"1e-400", true, 0},                        // too small
      {"2e-324", true, 0},
      {"", false, 0},
      {".", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1.5.5", false, 0},
      {"0x10", false, 0},
      {"0X1p3", false, 0},
      {"1 ", false, 0},
      {"9,5", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (auto parse : {parseUnsignedDecimal, parseUnsignedDecimalPortably}) {
      // No expected value is negative, so a parser that returns true without writing its result
      // fails the comparison.
      double value = -1;
      ASSERT_EQ(parse(c.text, &value), c.ok);
      if (c.ok) {
        EXPECT_EQ(value, c.value);
      }
    }
  }
}

// Random decimals of every shape, and random doubles' shortest texts: the
// same bits from both.
TEST(ParseUnsignedDecimal, TheTwinsGiveTheSameBits) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    std::string text = std::to_string(random() % 100000);
    if (i % 2) text += "." + std::to_string(random());
    // The exponent runs from -350 to 349, past both ends of the double range, so overflow and
    // underflow are compared too.
    if (i % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
    // The different starting values make an output that neither parser writes show up as a
    // mismatch.
    double a = -1, b = -2;
    ASSERT_EQ(parseUnsignedDecimal(text, &a), parseUnsignedDecimalPortably(text, &b)) << text;
    std::uint64_t bitsA = 0, bitsB = 1;
    std::memcpy(&bitsA, &a, sizeof a);
    std::memcpy(&bitsB, &b, sizeof b);
    ASSERT_EQ(bitsA, bitsB) << text;
  }
}

TEST(FormatTwoDecimals, TheTwinsWriteTheSameBytes) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> score(0.0, 10.0);
  const double edges[] = {0.0, 10.0, 0.005, 0.015, 0.125, 2.675, 8.165, 1e-300, DBL_MAX, 1e22};
  for (int i = 0; i < 300000; ++i) {
    double value = i < 10 ? edges[i] : score(random);
    if (i % 7 == 0) {  // any bits at all, but the infinities and NaNs
      const std::uint64_t bits = random() & ~(std::uint64_t{1} << 63);
      std::memcpy(&value, &bits, sizeof value);
      // Written as a negation because a NaN compares false with everything; `value > DBL_MAX`
      // would let it through.
      if (!(value <= DBL_MAX)) continue;
    }
    // DBL_MAX has 309 digits before the point, so with the point and two decimals it takes 312 of
    // these 316 bytes.
    char a[DBL_MAX_10_EXP + 8], b[DBL_MAX_10_EXP + 8];
    const std::string first(a, formatTwoDecimals(value, a, sizeof a));
    const std::string second(b, formatTwoDecimalsPortably(value, b, sizeof b));
    ASSERT_EQ(first, second) << value;
  }
  char text[16];
  // The double nearest 8.165 lies just below it, so it rounds down.
  EXPECT_EQ(std::string(text, formatTwoDecimalsPortably(8.165, text, sizeof text)), "8.16");
  EXPECT_EQ(std::string(text, formatTwoDecimalsPortably(24.5 / 3, text, sizeof text)), "8.17");
}

}  // namespace
