#include "meant_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The number a word was typed for, where the slip is plain, and no other.
TEST(NumberMeant, ReadsTheSlipsThatArePlainAndNoOther) {
  const struct {
    const char* word;
    const char* meant;  // "" for none
  } cases[] = {
      {"8.5", "8.5"},
      {"85", "85"},
      {"8..5", "8.5"},
      {"8,5", "8.5"},
      {"1O", "10"},
      {"O", "0"},
      {"l", "1"},
      {"1l", "11"},
      {"\xE2\x88\x92"
       "1",
       "-1"},  // a minus sign
      {"\xE2\x80\x93"
       "2",
       "-2"},                                           // an en dash
      {"\xEF\xBC\x99\xEF\xBC\x8E\xEF\xBC\x95", "9.5"},  // full-width digits and point
      {"9\xE2\x80\x8B", "9"},                           // a zero-width space after it
      {"\xEF\xBB\xBF"
       "7",
       "7"},  // a byte order mark before it
      {"9\xE2\x80\x8B\xE2\x80\x8B", "9"},
      // Not plain: what was meant cannot be told.
      {"8.5.5", ""},
      {"9\xE2\x80\x8B"
       "8",
       ""},  // a zero-width space between two numbers
      {"1,2,3", ""},
      {"8,5.5", ""},
      {"Ol", ""},  // a word of letters, no digit
      {"Ann", ""},
      {"I", ""},
      {"9\xC3\xA9", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(numberMeant(c.word), c.meant);
  }
}

// How many contestants a line was meant to hold, read loosely.
TEST(ContestantsMeant, CountsNamesFollowedByNumbers) {
  const struct {
    const char* line;
    int meant;
  } cases[] = {
      {"Dana 9.5 8 7 6.5 10", 1},
      {"Mary Ann 9 8 7 6 5", 1},
      {"\"Ann Lee\"\t9\t8\t7\t6\t5", 1},
      {"Dana,9.5,8,7,6.5,10", 1},
      {"Dana;9,5;8;7;6,5;10", 1},
      {"Dana 9 8 x 6 5", 1},  // a slip in a score is no name
      {"Bob 1 O 2 3 l", 1},
      {"Lee 5", 1},
      {"A 1 2 3 4 5 B 1 2 3 4 5", 2},
      {"A 1 2 3 4 5 B 1 2 3 4 C 1 2 3 4 5", 2},      // C among B's scores, one short
      {"42 Judge1 Judge2 Judge3 Judge4 Judge5", 1},  // no titles: a number first
      {"42 9 8 7 6 5", 1},                           // a name of digits
      {"Dana 9 8 7 6 5 35", 1},
      {"Mary\xC2\xA0"
       "Ann 9 8 7 6 5",
       1},
      // None.
      {"", 0},
      {"  \t", 0},
      {"Name Judge1 Judge2 Judge3 Judge4 Judge5", 0},
      {"Name Judge 1 Judge 2 Judge 3 Judge 4 Judge 5", 0},
      {"Name,J1,J2,J3,J4,J5", 0},
      {"Contest results", 0},
      {"Corvanta 2026 final", 0},  // a title with its year
      {"Corvanta 1999 final", 0},
      {"Contestants: 3", 0},
      {"Total 40 38 36 35 30", 0},
      {"average: 8 7 7 6 6", 0},
      {"#VALUE!,#VALUE!,#DIV/0!,#DIV/0!,#DIV/0!,#DIV/0!", 0},
      {"5", 0},
      {"------ --- --- --- --- ---", 0},  // the rule under a table's titles
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(contestantsMeant(c.line), c.meant);
  }
}

// A contestant's line as it was meant, and what was mended.
TEST(MendedLine, WritesTheLineAsMeant) {
  const struct {
    const char* line;
    const char* text;  // "" for no contestant's line
    const char* total;
  } cases[] = {
      {"Dana 9.5 8 7 6.5 10", "Dana 9.5 8 7 6.5 10", ""},
      {"Mary Ann 9 8 7 6 5", "Mary_Ann 9 8 7 6 5", ""},
      {"\"Ann Lee\"\t9\t8\t7\t6\t5", "Ann_Lee 9 8 7 6 5", ""},
      {"\xE2\x80\x9C"
       "Ann\xE2\x80\x9D 9 8 7 6 5",
       "Ann 9 8 7 6 5", ""},
      {"'Ann' 9 8 7 6 5", "Ann 9 8 7 6 5", ""},
      {"O'Neil Lee 9 8 7 6 5", "O'Neil_Lee 9 8 7 6 5", ""},  // an apostrophe is the name's
      {"D\xE2\x80\x99"
       "Arcy 9 8 7 6 5",
       "D\xE2\x80\x99"
       "Arcy 9 8 7 6 5",
       ""},
      {"Dana 9 8..5 7 6 5", "Dana 9 8.5 7 6 5", ""},
      {"Hana 0\xC2\xA0"
       "4 9 3 7.5",
       "Hana 0 4 9 3 7.5", ""},
      {"Dana 9 8 7 6 5 35", "Dana 9 8 7 6 5", "35"},  // a total
      {"Dana 9 8 7 6 5 7", "Dana 9 8 7 6 5", "7"},    // the mean of the five
      {"Dana 9 8 7 6 5 7.00", "Dana 9 8 7 6 5", "7.00"},
      {"Dana 10 8 7 6 5 7", "Dana 10 8 7 6 5", "7"},  // the mean of the three that count
      // No contestant's line as meant.
      {"Dana 1 2 3 4 5 6", "", ""},  // a sixth score, no total
      {"Dana 1 2 3 4", "", ""},
      {"Olu0 7.5.5 7.5 9 5 7.5 7", "", ""},  // a number typed wrong is no word of a name
      {"Dana,9.5,8,7,6.5,10", "", ""},
      {"", "", ""},
      // A list number or a label before the name, left out, not joined.
      {"1. Lee 8.75 8.75 5 0 4", "Lee 8.75 8.75 5 0 4", ""},
      {"12) Lee 8 8 5 0 4", "Lee 8 8 5 0 4", ""},
      {"#3 Mary Ann 8 8 5 0 4", "Mary_Ann 8 8 5 0 4", ""},
      {"4 - Lee 8 8 5 0 4", "Lee 8 8 5 0 4", ""},
      {"(5) Lee 8 8 5 0 4", "Lee 8 8 5 0 4", ""},
      {"Name: Ruth 9 1 4 5 7", "Ruth 9 1 4 5 7", ""},
      {"Name: R 9 1 4 5 7", "R 9 1 4 5 7", ""},  // a name of one letter
      {"1.Ivan 9 1 4 5 7", "Ivan 9 1 4 5 7", ""},
      {"Name=Pia 9 1 4 5 7", "Pia 9 1 4 5 7", ""},
      {"Vera: 5.5 10 9.25 8 1", "Vera 5.5 10 9.25 8 1", ""},
      {"3 Lee 8 7 6 5 4", "3_Lee 8 7 6 5 4", ""},  // a count before a name: no list number
      {"1 Lee 2 Ann 8 7 6 5 4", "", ""},
      // Scores in another notation.
      {"Lee 85% 80% 70% 60% 95%", "Lee 8.5 8 7 6 9.5", ""},
      {"Lee 8.5/10 8 7 6 9", "Lee 8.5 8 7 6 9", ""},
      {"Ann eight 8 7 6 5", "Ann 8 8 7 6 5", ""},
      {"Lee N/A 8 7 6 9", "", ""},
      // Scores parted by slashes; a mark out of 10 is one score.
      {"Lee 8/7.5/9/6/5", "Lee 8 7.5 9 6 5", ""},
      {"Lee 8 / 7.5 / 9 / 6 / 5", "Lee 8 7.5 9 6 5", ""},
      {"Lee 8/10 7/10 9/10 6/10 5/10", "Lee 8 7 9 6 5", ""},
      {"Lee 8/7/9", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const MendedLine mended = mendedLine(c.line);
    EXPECT_EQ(mended.text, c.text);
    EXPECT_EQ(mended.total, c.total);
  }
}

// A score in another notation, where its reading is plain.
TEST(ScoreMeant, ReadsPercentMarksOutOfTenAndWords) {
  const struct {
    const char* word;
    const char* meant;  // "" for none
  } cases[] = {
      {"8.5", "8.5"},    {"8,5", "8.5"}, {"85%", "8.5"}, {"70%", "7"},      {"100%", "10"},
      {"72.5%", "7.25"}, {"5%", "0.5"},  {"0%", "0"},    {"8.5/10", "8.5"}, {"10/10", "10"},
      {"85/100", "8.5"}, {"eight", "8"}, {"Ten", "10"},  {"ZERO", "0"},     {"%", ""},
      {"-5%", ""},       {"8.5/9", ""},  {"/10", ""},    {"8/", ""},        {"eleven", ""},
      {"N/A", ""},       {"DNS", ""},    {"-", ""},      {"8.5.5/10", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(scoreMeant(c.word), c.meant);
  }
}

// The decoration of a name typed as one word: a list number, a label, quotes.
TEST(DecorationOf, FindsWhatDecoratesAName) {
  using Kind = NameDecoration::Kind;
  const struct {
    const char* name;
    Kind kind;
    const char* bare;
    const char* dropped;
  } cases[] = {
      {"1.Ivan", Kind::kListNumber, "Ivan", "1."},
      {"12)Ivan", Kind::kListNumber, "Ivan", "12)"},
      {"#3Ivan", Kind::kListNumber, "Ivan", "#3"},
      {"Name=Pia", Kind::kLabel, "Pia", "Name="},
      {"name:Ruth", Kind::kLabel, "Ruth", "name:"},
      {"Vera:", Kind::kLabel, "Vera", ":"},
      {"Name:", Kind::kLabel, "Name", ":"},  // a label's word alone is a name
      {"'Ruth'", Kind::kQuotes, "Ruth", "''"},
      {"\xE2\x80\x98Ruth\xE2\x80\x99", Kind::kQuotes, "Ruth", "\xE2\x80\x98\xE2\x80\x99"},
      {"\xC2\xABRuth\xC2\xBB", Kind::kQuotes, "Ruth", "\xC2\xAB\xC2\xBB"},
      {"\xE2\x80\x9ERuth\xE2\x80\x9C", Kind::kQuotes, "Ruth", "\xE2\x80\x9E\xE2\x80\x9C"},
      // None.
      {"Ruth", Kind::kNone, "", ""},
      {"O'Neil", Kind::kNone, "", ""},
      {"12Ann", Kind::kNone, "", ""},
      {"1.", Kind::kNone, "", ""},
      {"Ann:Lee", Kind::kNone, "", ""},
      {"''", Kind::kNone, "", ""},
      {"7.5", Kind::kNone, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const NameDecoration found = decorationOf(c.name);
    EXPECT_EQ(found.kind, c.kind);
    EXPECT_EQ(found.bare, c.bare);
    EXPECT_EQ(found.dropped, c.dropped);
  }
}

}  // namespace
