#include "shown_text.h"

#include <gtest/gtest.h>

namespace {

// Each character: what the terminal gets, how many bytes it took and how
// many columns it fills.
TEST(AppendShown, ShowsEachCharacterSafelyAndCountsItsColumns) {
  struct Case {
    std::string text;
    std::string shown;
    std::size_t bytes;
    int columns;
  } cases[] = {
      {"a", "a", 1, 1},
      {"\t", "\\t", 1, 2},
      {"\x1b[2J", "\\x1b", 1, 4},
      {"\x7f", "\\x7f", 1, 4},
      {"\xC3\xAB", "\xC3\xAB", 2, 1},                  // ë
      {"\xCC\x81", "\xCC\x81", 2, 0},                  // a combining acute accent
      {"\xE7\x8E\x8B", "\xE7\x8E\x8B", 3, 2},          // 王, wide
      {"\xEF\xBC\xA1", "\xEF\xBC\xA1", 3, 2},          // Ａ, full width
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 4, 2},  // an emoji
      {"\xC2\x85", "\\xc2\\x85", 2, 8},                // C1 control
      {"\xE2\x80\xAE", "\\xe2\\x80\\xae", 3, 12},      // right-to-left override
      {"\xEF\xBB\xBF", "\\xef\\xbb\\xbf", 3, 12},      // byte order mark
      {"\xC2\xA0", "\\xc2\\xa0", 2, 8},                // no-break space
      {"\xE3\x80\x80", "\\xe3\\x80\\x80", 3, 12},      // ideographic space
      {"\xFF", "\\xff", 1, 4},                         // never in UTF-8
      {"\x80", "\\x80", 1, 4},                         // a stray continuation byte
      {"\xC3", "\\xc3", 1, 4},                         // cut short
      {"\xC3(", "\\xc3", 1, 4},                        // not continued
      {"\xC0\xAF", "\\xc0", 1, 4},                     // overlong
      {"\xED\xA0\x80", "\\xed", 1, 4},                 // a surrogate
      {"\xF4\x90\x80\x80", "\\xf4", 1, 4},             // beyond U+10FFFF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::string out;
    Shown shown = appendShown(c.text, 0, &out);
    EXPECT_EQ(out, c.shown);
    EXPECT_EQ(shown.bytes, c.bytes);
    EXPECT_EQ(shown.columns, c.columns);
  }
}

TEST(HoldsInvisibleMarks, FindsThemAnywhere) {
  EXPECT_TRUE(
      holdsNoBreakSpace("Dana\xC2\xA0"
                        "9.5"));
  EXPECT_TRUE(holdsNoBreakSpace("\xE2\x80\xAF"));
  EXPECT_FALSE(holdsNoBreakSpace("Dana 9.5"));
  EXPECT_FALSE(holdsNoBreakSpace("\xC2"));
  EXPECT_TRUE(holdsByteOrderMark("3\xEF\xBB\xBF"));
  EXPECT_FALSE(holdsByteOrderMark("\xEF\xBB"));
}

}  // namespace
