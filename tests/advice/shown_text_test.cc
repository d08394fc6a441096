#include "shown_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

#include "scratch_directory.h"
#include "text_conventions.h"
#include "unicode_text.h"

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
      // The edges of each range.
      {"\x1f", "\\x1f", 1, 4},
      {" ", " ", 1, 1},
      {"\x7e", "\x7e", 1, 1},
      {"\xC2\x80", "\\xc2\\x80", 2, 8},
      {"\xC2\x9F", "\\xc2\\x9f", 2, 8},
      {"\xC2\xA1", "\xC2\xA1", 2, 1},
      {"\xDF\xBF", "\xDF\xBF", 2, 1},              // U+07FF, the last of two bytes
      {"\xE0\xA0\x80", "\xE0\xA0\x80", 3, 1},      // U+0800, the first of three
      {"\xE0\x9F\xBF", "\\xe0", 1, 4},             // overlong
      {"\xE2\x80\xA7", "\xE2\x80\xA7", 3, 1},      // U+2027, before the separators
      {"\xE2\x80\xA8", "\\xe2\\x80\\xa8", 3, 12},  // U+2028, a line separator
      {"\xE2\x80\xA9", "\\xe2\\x80\\xa9", 3, 12},  // U+2029, a paragraph separator
      {"\xE2\x80\xAA", "\\xe2\\x80\\xaa", 3, 12},  // U+202A
      {"\xE2\x81\xA5", "\xE2\x81\xA5", 3, 1},      // U+2065
      {"\xE2\x81\xA9", "\\xe2\\x81\\xa9", 3, 12},  // U+2069
      {"\xE2\x81\xAA", "\\xe2\\x81\\xaa", 3, 12},  // U+206A, an old format control
      {"\xE2\x81\xB0", "\xE2\x81\xB0", 3, 1},      // U+2070
      // What shows as nothing or as a blank: "8<U+200B>5" must not read as "85".
      {"\xE2\x80\x8B", "\\xe2\\x80\\x8b", 3, 12},           // U+200B zero-width space
      {"\xE2\x80\x8D", "\\xe2\\x80\\x8d", 3, 12},           // U+200D zero-width joiner
      {"\xE2\x80\x8E", "\\xe2\\x80\\x8e", 3, 12},           // U+200E left-to-right mark
      {"\xE2\x80\x8F", "\\xe2\\x80\\x8f", 3, 12},           // U+200F right-to-left mark
      {"\xE2\x80\x90", "\xE2\x80\x90", 3, 1},               // U+2010, a hyphen
      {"\xE2\x81\xA0", "\\xe2\\x81\\xa0", 3, 12},           // U+2060 word joiner
      {"\xC2\xAD", "\\xc2\\xad", 2, 8},                     // U+00AD soft hyphen
      {"\xD8\x9C", "\\xd8\\x9c", 2, 8},                     // U+061C Arabic letter mark
      {"\xE1\xA0\x8E", "\\xe1\\xa0\\x8e", 3, 12},           // U+180E Mongolian vowel separator
      {"\xE1\x85\x9F", "\\xe1\\x85\\x9f", 3, 12},           // U+115F Hangul choseong filler
      {"\xE3\x85\xA4", "\\xe3\\x85\\xa4", 3, 12},           // U+3164 Hangul filler
      {"\xF3\xA0\x81\x81", "\\xf3\\xa0\\x81\\x81", 4, 16},  // U+E0041, a tag
      {"\xED\x9F\xBF", "\xED\x9F\xBF", 3, 1},               // U+D7FF, before the surrogates
      {"\xED\xBF\xBF", "\\xed", 1, 4},                      // U+DFFF, the last surrogate
      {"\xEE\x80\x80", "\xEE\x80\x80", 3, 1},               // U+E000, after them
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD", 3, 1},               // U+FFFD
      {"\xF0\x90\x80\x80", "\xF0\x90\x80\x80", 4, 1},       // U+10000, the first of four
      {"\xF0\x8F\xBF\xBF", "\\xf0", 1, 4},                  // overlong
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", 4, 1},       // U+10FFFF, the last
      {"\xF5\x80\x80\x80", "\\xf5", 1, 4},
      {"\xE1\x84\x80", "\xE1\x84\x80", 3, 2},  // U+1100, the first wide
      {"\xEF\xBF\xA6", "\xEF\xBF\xA6", 3, 2},  // U+FFE6, the last full-width sign
      {"\xEF\xBF\xA7", "\xEF\xBF\xA7", 3, 1},  // U+FFE7
      {"\xE1\x83\xBF", "\xE1\x83\xBF", 3, 1},  // U+10FF
      {"\xCC\x80", "\xCC\x80", 2, 0},          // U+0300, the first combining
      {"\xCB\xBF", "\xCB\xBF", 2, 1},          // U+02FF
      {"\xCD\xAF", "\xCD\xAF", 2, 0},          // U+036F, the last combining
      {"\xCD\xB0", "\xCD\xB0", 2, 1},          // U+0370
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // (On Windows a byte that is no UTF-8 is the ANSI code page's: below.)
    if (c.bytes == 1 && ansiCodePoint(static_cast<unsigned char>(c.text[0])) != 0) continue;
    std::string out;
    Shown shown = appendShown(c.text, 0, &out);
    EXPECT_EQ(out, c.shown);
    EXPECT_EQ(shown.bytes, c.bytes);
    EXPECT_EQ(shown.columns, c.columns);
  }
}

// UTF-8 for the code point `c`.
std::string utf8(std::uint32_t c) {
  std::string bytes;
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | c >> 6);
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | c >> 12);
    bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | c >> 18);
    bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
  }
  return bytes + static_cast<char>(0x80 | (c & 0x3F));
}

// Each block of wide characters takes two columns from its first to its
// last, and the characters just outside it one, so that a caret under a
// line of Chinese, Korean or emoji points where it should.
TEST(AppendShown, CountsTwoColumnsFromTheFirstWideCharacterToTheLast) {
  const struct {
    std::uint32_t c;
    int columns;
  } cases[] = {
      {0x10FF, 1},  {0x1100, 2},  {0x115E, 2},  {0x2E7F, 1},  {0x2E80, 2},  {0x303E, 2},
      {0x303F, 1},  {0x3040, 1},  {0x3041, 2},  {0x33FF, 2},  {0x3400, 2},  {0x4DBF, 2},
      {0x4DC0, 1},  {0x4DFF, 1},  {0x4E00, 2},  {0x9FFF, 2},  {0xA000, 2},  {0xA4CF, 2},
      {0xA4D0, 1},  {0xABFF, 1},  {0xAC00, 2},  {0xD7A3, 2},  {0xD7A4, 1},  {0xF8FF, 1},
      {0xF900, 2},  {0xFAFF, 2},  {0xFB00, 1},  {0xFE2F, 1},  {0xFE30, 2},  {0xFE4F, 2},
      {0xFE50, 1},  {0xFF00, 2},  {0xFF60, 2},  {0xFF61, 1},  {0xFFDF, 1},  {0xFFE0, 2},
      {0x1F2FF, 1}, {0x1F300, 2}, {0x1F64F, 2}, {0x1F650, 1}, {0x1F8FF, 1}, {0x1F900, 2},
      {0x1F9FF, 2}, {0x1FA00, 1}, {0x1FFFF, 1}, {0x20000, 2}, {0x3FFFD, 2}, {0x3FFFE, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c);
    const std::string text = utf8(c.c);
    std::string out;
    const Shown shown = appendShown(text, 0, &out);
    EXPECT_EQ(out, text);
    EXPECT_EQ(shown.bytes, text.size());
    EXPECT_EQ(shown.columns, c.columns);
  }
}

// On Windows, a byte that is no UTF-8 is shown as the character the ANSI
// code page has for it (here Western European, cp1252), unless that
// character is one to escape.
TEST(AppendShown, ShowsAByteThatIsNoUtf8AsTheAnsiCodePageHasIt) {
  if (ansiCodePoint(0xE9) != 0xE9) GTEST_SKIP() << "not in Windows with code page 1252";
  const struct {
    std::string text, shown;
  } cases[] = {
      {"Ren\xE9", "Ren\xC3\xA9"}, {"\x80", "\xE2\x82\xAC"},  // é, €
      {"\xA0", "\\xa0"},          {"\xAD", "\\xad"},         // no-break space, soft hyphen
      {"\x81", "\\x81"},                                     // none in cp1252
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shownText(c.text), c.shown);
    EXPECT_EQ(showsAsWritten(c.text), c.shown.find('\\') == std::string::npos);
  }
}

// What a shell reads back from the quoted text is the text itself.
TEST(ShellQuoted, GivesTheShellTheTextAsItIs) {
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"/opt/scorer-1.2", "/opt/scorer-1.2"},
      {"/home/ann/my contest", "'/home/ann/my contest'"},
      {"/tmp/Ann's $HOME `x` \\ \"q\"", "'/tmp/Ann'\\''s $HOME `x` \\ \"q\"'"},
      {"/tmp/Ren\xC3\xA9", "'/tmp/Ren\xC3\xA9'"},
      {"evil dir'; touch PWNED; echo 'x $(id)", "'evil dir'\\''; touch PWNED; echo '\\''x $(id)'"},
      {"/tmp/a;b|c&d<e>f(g)*?[h]~#!{i}", "'/tmp/a;b|c&d<e>f(g)*?[h]~#!{i}'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shellQuoted(c.text), c.quoted);
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    // Pasted into bash, as an organiser would (no shell in the page's tests).
    ScratchDirectory dir;
    writeFile(dir / "pasted", "printf %s " + c.quoted + "\n");
    const std::string run = "bash " + (dir / "pasted") + " > " + (dir / "out");
    ASSERT_EQ(std::system(run.c_str()), 0);
    EXPECT_EQ(readFile(dir / "out"), c.text);
#endif
  }
}

// What no pasted command can be trusted to hold is not quoted at all: a
// line break, a control, an invisible or bidirectional mark, a byte that is
// no UTF-8.
TEST(ShellQuoted, QuotesNothingThatWouldNotShowAsItIs) {
  for (const std::string text :
       {"/tmp/a\nb", "/tmp/a\rb", "/tmp/\x1b[2J", "/tmp/\x81", "/tmp/a\xE2\x80\xAE-b", "/tmp/\t"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(shellQuoted(text), "");
    EXPECT_EQ(powerShellQuoted(text), "");
    EXPECT_EQ(commandPromptQuoted(text), "");
  }
}

// PowerShell's and the Command Prompt's quotes, for a folder of Windows.
TEST(WindowsQuoted, TakesTheFolderLiterally) {
  EXPECT_EQ(powerShellQuoted("C:\\Users\\Ann's $HOME `x`"), "'C:\\Users\\Ann''s $HOME `x`'");
  // The curly quotes are quotes to PowerShell too.
  EXPECT_EQ(powerShellQuoted("C:\\Ann\xE2\x80\x98s \xE2\x80\x99x\xE2\x80\x9A\xE2\x80\x9B"),
            "'C:\\Ann\xE2\x80\x98\xE2\x80\x98s \xE2\x80\x99\xE2\x80\x99x\xE2\x80\x9A\xE2\x80\x9A"
            "\xE2\x80\x9B\xE2\x80\x9B'");
  EXPECT_EQ(commandPromptQuoted("C:\\My Contest & Co ^ (1)"), "\"C:\\My Contest & Co ^ (1)\"");
  // %NAME% is expanded even in quotes.
  EXPECT_EQ(commandPromptQuoted("C:\\100% sure"), "");
}

// Every character beyond ASCII, against the list of those that show as
// nothing: each is found, with a lead byte of kInvisibleLeads, and no other.
TEST(InvisibleIn, FindsEachCharacterThatShowsAsNothingAndNoOther) {
  const std::pair<std::uint32_t, std::uint32_t> invisible[] = {
      {0xAD, 0xAD},       {0x34F, 0x34F},     {0x61C, 0x61C},   {0x115F, 0x1160}, {0x17B4, 0x17B5},
      {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x2069},
      {0x206A, 0x206F},   {0x3164, 0x3164},   {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF9, 0xFFFB},
      {0x1D173, 0x1D17A}, {0xE0000, 0xE007F},
  };
  auto listed = [&](std::uint32_t c) {
    for (const auto& [first, last] : invisible) {
      if (c >= first && c <= last) return true;
    }
    return false;
  };
  const std::string leads(std::begin(kInvisibleLeads), std::end(kInvisibleLeads));
  for (std::uint32_t c = 0x80; c <= 0xE0100; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // no characters
    const std::string text = "a" + utf8(c) + "b";
    if (listed(c)) {
      ASSERT_EQ(invisibleIn(text), c) << std::hex << c;
      ASSERT_NE(leads.find(utf8(c)[0]), std::string::npos) << std::hex << c;
    } else {
      ASSERT_EQ(invisibleIn(text), 0u) << std::hex << c;
    }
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
