/*
 * Runs small contest texts through the real reader and scorer, then compares what is said about
 * the mistake with the expected text, down to the spaces. The first pass fills a ContestError; a
 * second source over the same text lets describeContestError() find the line again and draw it.
 * The two passes have just that ContestError and the text in common, so a test can also hand over
 * a mistake set by hand, no source at all, or a text that changed in between. The last tests check
 * two building blocks of a report, its prefix and its quoted words.
 */
#include "contest_error.h"

#include <gtest/gtest.h>

#include "score_contest.h"
#include "string_sink.h"

namespace {

// `piece` `times` over.
std::string repeated(const std::string& piece, int times) {
  // A count of 0 or less leaves this empty, as the loop then does not run.
  std::string text;
  // repeated("A 1 2 3 4 5 ", 29) gives 29 whole records of 12 bytes, 348 in all, which makes the
  // "B" after them contestant 30.
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The whole report for a contest file with a mistake.
std::string reportFor(const std::string& contest) {
  // Locals are destroyed in reverse order, so the source outlives the reader declared after it, as
  // a scanner requires of its source.
  StringSource source(contest);
  // With "2\nMary Ann 9", the first blocks are "2\nMar" and "y Ann": "Mary" runs across two of
  // them, and "Ann" ends just where its block does, so that the next block must be read to know
  // the word is over.
  ContestReader in(source, 5);  // small blocks, which the report must not care about
  StringSink results;
  ResultsWriter out(results);
  ContestError mistake;
  // No expected report reads like this, so a contest that is scored without complaint fails its
  // case with a plain message instead of describing a mistake that was never filled in.
  if (scoreContest(in, out, &mistake)) return "no mistake";
  // The first source has been read from already, and the report needs the text from its start to
  // count lines, so the second pass gets a source of its own.
  StringSource again(contest);
  // The name is just a label for the report; the bytes come from `again`.
  return describeContestError(&again, mistake, "corvanta.dat");
}

// The mark under an excerpt starts below the word's first column and is as wide as the word is
// shown. In "Dana 9 8,5 7 6 5" seven columns come before "8,5", so after the bar and its one space
// come seven more, then "^~~". Columns are counted on what is shown, not on bytes: an escaped tab
// takes two, "\x01" takes four, and the three wide characters of the Chinese name take six. Where
// the file ends too soon, the mark stands just past the last word, even if blank lines follow.
TEST(DescribeContestError, ShowsTheLineTheWordAndAdviceWhereTheCauseIsClear) {
  // The contests are grouped by what they probe, and one mistake often comes back with a small
  // change that must turn the hint on or off. "Dana 9 8 7 6" followed by "Lee" gets advice about a
  // missing score, while "5B" among five scores gets none, since nothing tells what was meant.
  struct Case {
    // Where a letter or digit that is also a hex digit follows an escape, the literal is split in
    // two: a hex escape takes in as many hex digits as follow it, so "\xBF" and "3" written
    // together would be one escape. Texts with zero bytes are built with their length, 12 or 4,
    // because a string made from the pointer alone would stop at the first zero.
    std::string contest;
    std::string report;
  } cases[] = {
      {"2\nMary Ann 9 8 7 6 5\nLee 5 5 5 5 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Mary\"): score 1 of 5 is \"Ann\", which is "
       "not a number\n"
       "    2 | Mary Ann 9 8 7 6 5\n"
       "      |      ^~~\n"
       "hint: a name is one word: if \"Mary Ann\" is one name, write it without the space, as "
       "\"Mary_Ann\"\n"},
      {"1\nDana 9 8,5 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is \"8,5\", which is "
       "not a number\n"
       "    2 | Dana 9 8,5 7 6 5\n"
       "      |        ^~~\n"
       "hint: write the decimal mark as a point: 8.5\n"},
      {"2\nDana 9 8 7 6\nLee 5 5 5 5 5\n",
       "contest-scorer: corvanta.dat:3: contestant 1 (\"Dana\"): score 5 of 5 is \"Lee\", which is "
       "not a number\n"
       "    3 | Lee 5 5 5 5 5\n"
       "      | ^~~\n"
       "hint: each contestant needs five scores, and \"Dana\" has only 4 before \"Lee\"\n"},
      // No advice where the cause is not clear.
      {"1\nDana 9 5B 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is \"5B\", which is "
       "not a number\n"
       "    2 | Dana 9 5B 7 6 5\n"
       "      |        ^~\n"},
      {"1\nDana inf 7 6 5 4\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 1 of 5 is \"inf\", which is "
       "not a number\n"
       "    2 | Dana inf 7 6 5 4\n"
       "      |      ^~~\n"},
      {"3\nDana 9.5 8 7 6.5 10\n\n",
       "contest-scorer: corvanta.dat:2: the file ends after 1 of the 3 contestants it announces\n"
       "    2 | Dana 9.5 8 7 6.5 10\n"
       "      |                    ^\n"
       "hint: the first number says 3 contestants but only 1 is complete: correct the count or "
       "add the missing records\n"},
      {"2\nDana 9.5 8 7 6.5 10\nLee 5\n5",
       "contest-scorer: corvanta.dat:4: the file ends at contestant 2 (\"Lee\"): score 3 of 5\n"
       "    4 | 5\n"
       "      |  ^\n"
       "hint: the first number says 2 contestants but only 1 is complete: correct the count or "
       "add the missing records\n"},
      {"3.0\nDana 9.5 8 7 6.5 10\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"3.0\"\n"
       "    1 | 3.0\n"
       "      | ^~~\n"
       "hint: the file must start with the number of contestants as a whole number, such as 3\n"},
      {"\xEF\xBB\xBF"
       "Contestants: 3\r\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Contestants:\"\n"
       "    1 | Contestants: 3\n"
       "      | ^~~~~~~~~~~~\n"
       "hint: the file must start with the number of contestants as a whole number, such as 3\n"},
      {"-2\n",
       "contest-scorer: corvanta.dat:1: the number of contestants cannot be negative, as in "
       "\"-2\"\n"
       "    1 | -2\n"
       "      | ^~\n"
       "hint: the file must start with the number of contestants as a whole number, such as 3\n"},
      {"99999999999\n",
       "contest-scorer: corvanta.dat:1: the number of contestants \"99999999999\" is too large (at "
       "most 2147483647)\n"
       "    1 | 99999999999\n"
       "      | ^~~~~~~~~~~\n"},
      {"",
       "contest-scorer: corvanta.dat:1: the file is empty\n"
       "hint: the file must start with the number of contestants as a whole number, such as 3\n"},
      // Windows line ends and tabs; bytes that do not print are escaped.
      {"1\r\nDana\t9 x\x01 7 6 5\r\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is \"x\\x01\", which "
       "is not a number\n"
       "    2 | Dana\\t9 x\\x01 7 6 5\n"
       "      |         ^~~~~\n"},
      // UTF-8 takes one column a character.
      {"1\nZo\xC3\xAB 9 x 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Zo\xC3\xAB\"): score 2 of 5 is \"x\", "
       "which is not a number\n"
       "    2 | Zo\xC3\xAB 9 x 7 6 5\n"
       "      |       ^\n"},
      // "inf" is meant as a number, so five numbers after it prove nothing.
      {"1\nDana 9 inf 7 6 5 4 3\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is \"inf\", which is "
       "not a number\n"
       "    2 | Dana 9 inf 7 6 5 4 3\n"
       "      |        ^~~\n"},
      // A carriage return that ends the file is a line end too.
      {"1\nDana 9 x 7 6 5\r",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which is "
       "not a number\n"
       "    2 | Dana 9 x 7 6 5\n"
       "      |        ^\n"},
      {"2\nDana 1 2 3 4 5\r\nLee",
       "contest-scorer: corvanta.dat:3: the file ends at contestant 2 (\"Lee\"): score 1 of 5\n"
       "    3 | Lee\n"
       "      |    ^\n"
       "hint: the first number says 2 contestants but only 1 is complete: correct the count or "
       "add the missing records\n"},
      {"1\nDana 1 2 3 4 " + std::string(5000, '9') + "\n",
       "contest-scorer: corvanta.dat:2: the word \"" + std::string(60, '9') +
           "...\" is longer than 4096 bytes, the most a name or a score may have\n"
           "    2 | Dana 1 2 3 4 " +
           std::string(80, '9') + "...\n" + "      |              ^" + std::string(39, '~') + "\n"},
      {"-99999999999\n",
       "contest-scorer: corvanta.dat:1: the number of contestants cannot be negative, as in "
       "\"-99999999999\"\n"
       "    1 | -99999999999\n"
       "      | ^~~~~~~~~~~~\n"
       "hint: the file must start with the number of contestants as a whole number, such as 3\n"},
      // Mistakes as files from editors and spreadsheets have them.
      {"2\nDana 1 2 3 4 5 6\nLee 5 5 5 5 5",
       "contest-scorer: corvanta.dat:2: contestant 2 (\"6\"): score 1 of 5 is \"Lee\", which is "
       "not a number\n"
       "    2 | Dana 1 2 3 4 5 6\n"
       "      |                ^\n"
       "hint: the contestant before may have six scores: \"6\", taken as the next contestant's "
       "name, is a number\n"},
      {"2\nDana\xC2\xA0"
       "9.5 8 7 6.5 10\nLee 5 5 5 5 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\\xc2\\xa09.5\"): score 5 of 5 is "
       "\"Lee\", which is not a number\n"
       "    2 | Dana\\xc2\\xa09.5 8 7 6.5 10\n"
       "      | ^~~~~~~~~~~~~~~\n"
       "hint: \"Dana\\xc2\\xa09.5\" holds a no-break space (U+00A0), which does not separate "
       "words: replace it with an ordinary space\n"},
      {"1\nDana 9.5 8\xE3\x80\x80"
       "7 6.5 10\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is "
       "\"8\\xe3\\x80\\x807\", which is not a number\n"
       "    2 | Dana 9.5 8\\xe3\\x80\\x807 6.5 10\n"
       "      |          ^~~~~~~~~~~~~~\n"
       "hint: \"8\\xe3\\x80\\x807\" holds an ideographic space (U+3000), which does not "
       "separate words: replace it with an ordinary space\n"},
      {"\xFF\xFE" + std::string("2\0\n\0D\0a\0n\0a\0", 12),
       "contest-scorer: corvanta.dat:1: the file is saved as UTF-16 (\"Unicode\"), which this "
       "program does not read\n"
       "hint: save it as UTF-8 (or ANSI) instead: in Notepad, File > Save As, then Encoding\n"},
      {std::string("\xFF\xFE\0\0"
                   "2\0\0\0\n\0\0\0",
                   12),
       "contest-scorer: corvanta.dat:1: the file is saved as UTF-32, which this program does not "
       "read\n"
       "hint: save it as UTF-8 (or ANSI) instead: in Notepad, File > Save As, then Encoding\n"},
      {"Name,J1,J2,J3,J4,J5\nDana,9,8,7,6,5\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Name,J1,J2,J3,J4,J5\"\n"
       "    1 | Name,J1,J2,J3,J4,J5\n"
       "      | ^~~~~~~~~~~~~~~~~~~\n"
       "hint: the first line looks like a spreadsheet's header row: replace it with the number of "
       "contestants, such as 3\n"},
      {std::string("2\0\n\0", 4),
       "contest-scorer: corvanta.dat:1: the file is saved as UTF-16 (\"Unicode\"), which this "
       "program does not read\n"
       "hint: save it as UTF-8 (or ANSI) instead: in Notepad, File > Save As, then Encoding\n"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "3\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"\\xef\\xbb\\xbf3\"\n"
       "    1 | \\xef\\xbb\\xbf3\n"
       "      | ^~~~~~~~~~~~~\n"
       "hint: the word holds a byte order mark (U+FEFF, shown as \\xef\\xbb\\xbf), an invisible "
       "mark that some editors write at the start of a file: delete it\n"},
      {"1\nDana 9 8\xEF\xBB\xBF 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is "
       "\"8\\xef\\xbb\\xbf\", which is not a number\n"
       "    2 | Dana 9 8\\xef\\xbb\\xbf 7 6 5\n"
       "      |        ^~~~~~~~~~~~~\n"
       "hint: the word holds a byte order mark (U+FEFF, shown as \\xef\\xbb\\xbf), an invisible "
       "mark that some editors write at the start of a file: delete it\n"},
      {"2\nDana,9.5,8,7,6.5,10\nLee,5,5,5,5,5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana,9.5,8,7,6.5,10\"): score 1 of 5 is "
       "\"Lee,5,5,5,5,5\", which is not a number\n"
       "    2 | Dana,9.5,8,7,6.5,10\n"
       "      | ^~~~~~~~~~~~~~~~~~~\n"
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV export: write line 2 as \"Dana 9.5 8 7 6.5 10\"\n"},
      {"2;;;;;\nDana;9.5;8;7;6.5;10\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"2;;;;;\"\n"
       "    1 | 2;;;;;\n"
       "      | ^~~~~~\n"
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV export: write line 1 as \"2\"\n"},
      {"2\rDana 9.5 8 7 6.5 10\rLee 5 x 5 5 5\r",
       "contest-scorer: corvanta.dat:3: contestant 2 (\"Lee\"): score 2 of 5 is \"x\", which is "
       "not a number\n"
       "    3 | Lee 5 x 5 5 5\n"
       "      |       ^\n"},
      {"2\rDana 9 8 7 6\rLee 5 5 5 5 5\r",
       "contest-scorer: corvanta.dat:3: contestant 1 (\"Dana\"): score 5 of 5 is \"Lee\", which is "
       "not a number\n"
       "    3 | Lee 5 5 5 5 5\n"
       "      | ^~~\n"
       "hint: each contestant needs five scores, and \"Dana\" has only 4 before \"Lee\"\n"},
      // The five scores that prove a name may be on the next line.
      {"2\nMary Ann\n9 8 7 6 5\nLee 5 5 5 5 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Mary\"): score 1 of 5 is \"Ann\", which is "
       "not a number\n"
       "    2 | Mary Ann\n"
       "      |      ^~~\n"
       "hint: a name is one word: if \"Mary Ann\" is one name, write it without the space, as "
       "\"Mary_Ann\"\n"},
      // A long line is cut at a whole character.
      {"1\n" + repeated("\xC3\xA9", 30) + " 9 x 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 "
       "(\"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\"): score 2 of 5 is "
       "\"x\", "
       "which is not a number\n"
       "    2 | "
       "..."
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 9 x 7 6 5\n"
       "      |                         ^\n"},
      {"1\nDana\xE2\x80\xAE 9 x 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\\xe2\\x80\\xae\"): score 2 of 5 is "
       "\"x\", which is not a number\n"
       "    2 | Dana\\xe2\\x80\\xae 9 x 7 6 5\n"
       "      |                    ^\n"},
      {"1\nDana 9 \xFF\xC2\x85 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is "
       "\"\\xff\\xc2\\x85\", which is not a number\n"
       "    2 | Dana 9 \\xff\\xc2\\x85 7 6 5\n"
       "      |        ^~~~~~~~~~~~\n"},
      {"1\n\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E 9 x 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\"): "
       "score 2 of 5 is \"x\", which is not a number\n"
       "    2 | \xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E 9 x 7 6 5\n"
       "      |          ^\n"},
      {"1\n",
       "contest-scorer: corvanta.dat:1: the file ends after 0 of the 1 contestant it announces\n"
       "    1 | 1\n"
       "      |  ^\n"
       "hint: the first number says 1 contestant but only 0 are complete: correct the count or "
       "add the missing records\n"},
      {"\xEF\xBB\xBF",
       "contest-scorer: corvanta.dat:1: the file is empty\n"
       "hint: the file must start with the number of contestants as a whole number, such as 3\n"},
      // A long line is shortened around the word, and a long word is too.
      {"30 " + repeated("A 1 2 3 4 5 ", 29) + "B 1 2 Z 4 5\n",
       "contest-scorer: corvanta.dat:1: contestant 30 (\"B\"): score 3 of 5 is \"Z\", which is not "
       "a number\n"
       "    1 | ...1 2 3 4 5 A 1 2 3 4 5 A 1 2 3 4 5 B 1 2 Z 4 5\n"
       "      |                                            ^\n"},
  };
  for (const Case& c : cases) {
    // The cases share one expectation below, so this is what tells in a failure which contest was
    // being read.
    SCOPED_TRACE(c.contest);
    // A failed case does not end the loop, so one run shows how a change in wording affects the
    // whole table.
    EXPECT_EQ(reportFor(c.contest), c.report);
  }
}

// Three limits meet in a report: a quoted word is cut after 60 characters, a word in the excerpt
// after 80, and the mark after 40 columns. This test looks at the last two.
TEST(DescribeContestError, ShortensALongWord) {
  // 100 is past the 80 that the excerpt shows, but far below the 4096 bytes at which a word is
  // refused for its length, so this is still reported as a score that is not a number.
  std::string word(100, 'x');
  // The word stands where the first score belongs, with four good scores after it, so it is the
  // one mistake in the file.
  std::string report = reportFor("1\nDana " + word + " 1 2 3 4\n");
  // "Dana " puts five columns before the word, hence six spaces between the bar and the caret. The
  // caret and 39 tildes make the 40 columns at which the mark stops, though 80 letters are shown
  // above it.
  std::string expected = "    2 | Dana " + std::string(80, 'x') + "...\n" + "      |      ^" +
                         std::string(39, '~') + "\n";
  // find() yields just a position, so the report is printed as well for a failure to be readable.
  EXPECT_NE(report.find(expected), std::string::npos) << report;
}

// Without the file to read again, or for a read error, the report is the
// first line alone.
TEST(DescribeContestError, LeavesOutTheLineWithoutTheFile) {
  // Set by hand, with just the fields this kind is described from; the others keep their defaults.
  ContestError error;
  error.kind = ContestError::Kind::kCountNotWhole;
  error.word = "x";
  EXPECT_EQ(describeContestError(nullptr, error, "f"),
            "contest-scorer: f: the number of contestants must be a whole number, not \"x\"\n"
            "hint: the file must start with the number of contestants as a whole number, such as "
            "3\n");
  ContestError cannotRead;
  cannotRead.kind = ContestError::Kind::kCannotRead;
  // The detail goes into the report as it stands, after the prefix. It has the form that
  // WordScanner::error() gives.
  cannotRead.detail = "cannot read: Input/output error";
  // A source that can be read is passed on purpose: a read error must yield no excerpt and no hint
  // even when the text is at hand.
  StringSource contest("3\n");
  EXPECT_EQ(describeContestError(&contest, cannotRead, "f"),
            "contest-scorer: f: cannot read: Input/output error\n");
}

// The hint for a line it cannot be sure of: what is wrong, and no line to
// write. The last line of each report is its hint.
TEST(DescribeContestError, ProposesNoLineWhereTheMeaningIsUnsure) {
  struct Case {
    std::string contest;
    // Without the line feed at its end, which the loop takes off the report before comparing.
    std::string hint;
  } cases[] = {
      {"3,4\nDana 9 8 7 6 5\n",
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV export, and line 1 must hold the number of contestants alone, such as 3"},
      {"1\nDana,9.5,8,7,6.5,10" + repeated(",x", 300) + "\n",
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV export: write each line as a name and five scores"},
      {"Contest results\nDana 9 8 7 6 5\n",
       "hint: the file must start with the number of contestants as a whole number, such as 3"},
      {"Name,J1,J2\nDana 9 8 7 6 5\n",
       "hint: the first line looks like a spreadsheet's header row: replace it with the number of "
       "contestants, such as 3"},
  };
  for (const Case& c : cases) {
    // One of the contests is over 600 bytes long; its first 40 are enough to know it by. substr()
    // takes what there is if the text is shorter.
    SCOPED_TRACE(c.contest.substr(0, 40));
    std::string report = reportFor(c.contest);
    // The report ends in a line feed, which would otherwise be the one found below and leave
    // nothing after it to compare. reportFor() returns some text even when there is no mistake, so
    // there is a character to remove.
    report.pop_back();
    // The last line starts after the last line feed still there. If there is none, rfind() gives
    // npos, and adding 1 wraps it to 0: the whole text is compared, and fails visibly.
    EXPECT_EQ(report.substr(report.rfind('\n') + 1), c.hint) << report;
  }
}

// The second pass may meet a file that is no longer what the run read (cut
// short, or edited in between): then no line number and no excerpt, never
// a line of another file.
TEST(DescribeContestError, LeavesOutTheLineOfAFileThatChanged) {
  // The word "x" is at offset 25: 2 bytes for the count's line, 15 for Dana's, then "Lee 5 5 ".
  // The changed texts below are built around that place.
  const std::string contest = "2\nDana 9 8 7 6 5\nLee 5 5 x 5 5\n";
  StringSource source(contest);
  // Read with the default block size, unlike in reportFor(), as block bounds are not what is
  // tested here.
  ContestReader in(source);
  StringSink results;
  ResultsWriter out(results);
  ContestError mistake;
  // Stops the test if no mistake is found, since what follows would describe an empty one.
  ASSERT_FALSE(scoreContest(in, out, &mistake));
  // No ":3" after the file name: contestant, score and word are known from the first pass, but the
  // line is known from the second, and that one no longer fits.
  const std::string firstLine =
      "contest-scorer: corvanta.dat: contestant 2 (\"Lee\"): score 3 of 5 is \"x\", which is not "
      "a number\n";
  // The type is spelled out because the braces mix std::string and literals, from which no common
  // type could be deduced. Cutting at 20 leaves the text ending in "Lee"; cutting at 25 leaves the
  // space before "x". With "Les" for "Lee" the word is still "x" at offset 25, so the name has to
  // be compared too.
  for (const std::string& again : std::vector<std::string>{
           std::string(),                         // emptied
           contest.substr(0, 20),                 // cut before the word
           contest.substr(0, contest.find('x')),  // cut just before it
           "2\nDana 9 8 7 6 5\nLee 5 5 y 5 5\n",  // another word in its place
           "2\nDana 9 8 7 6 5\nLes 5 5 x 5 5\n",  // another name
           "2\nDana 9 8 7 6\nLee 5 5 x 5 5 5\n",  // moved one byte on
       }) {
    SCOPED_TRACE(again);
    StringSource changed(again);
    std::string report = describeContestError(&changed, mistake, "corvanta.dat");
    // Just the first line is compared, as a hint may follow it.
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), firstLine);
    // Both lines of an excerpt have a bar after the line number's column, so its absence shows
    // that neither was written.
    EXPECT_EQ(report.find(" | "), std::string::npos) << report;
  }
  // The counterpart: with the text unchanged, the same mistake gets its line number and excerpt,
  // which shows that the changes above were what took them away.
  StringSource same(contest);
  EXPECT_EQ(describeContestError(&same, mistake, "corvanta.dat"),
            "contest-scorer: corvanta.dat:3: contestant 2 (\"Lee\"): score 3 of 5 is \"x\", which "
            "is not a number\n"
            "    3 | Lee 5 5 x 5 5\n"
            "      |         ^\n");
}

// Each part appears when it is given: a name adds "results.dat: ", and a line number goes between
// the name and its colon, as in "corvanta.dat:12: ". The prefix ends in a space, so that the
// message can be appended directly.
TEST(ErrorPrefix, NamesTheProgramTheFileAndTheLine) {
  EXPECT_EQ(errorPrefix(""), "contest-scorer: ");
  EXPECT_EQ(errorPrefix("results.dat"), "contest-scorer: results.dat: ");
  EXPECT_EQ(errorPrefix("corvanta.dat", 12), "contest-scorer: corvanta.dat:12: ");
}

// The cut counts characters, not bytes: 59 letters and a two-byte character are 60 characters in
// 61 bytes, and all of them are shown before the dots. Bytes that do not form a whole UTF-8
// character, such as a sequence that breaks off after \xE2\x82, are escaped one by one.
TEST(QuotedWord, EscapesWhatDoesNotPrintAndCutsLongWords) {
  struct Case {
    // A std::string and not a pointer, so that the zero byte in "nul\0x", given with its length of
    // 5, is part of the text.
    std::string text;
    // With the quotation marks that quotedWord() puts around the word. The dots for a cut stand
    // inside them.
    std::string shown;
  } cases[] = {
      {"Dana", "\"Dana\""},
      {"", "\"\""},
      {"Zo\xC3\xAB", "\"Zo\xC3\xAB\""},
      {"a\tb\x1b[31m\x7f", "\"a\\tb\\x1b[31m\\x7f\""},
      {std::string("nul\0x", 5), "\"nul\\x00x\""},
      {std::string(61, 'x'), "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
      // Cut at a whole character, not inside one.
      {std::string(59, 'x') + "\xC3\xAB!", "\"" + std::string(59, 'x') + "\xC3\xAB...\""},
      // Nothing that could move the cursor, turn the text around or hide.
      {"a\xC2\x9B"
       "31m",
       "\"a\\xc2\\x9b31m\""},
      {"\xE2\x80\xAE"
       "cba\xE2\x81\xA6",
       "\"\\xe2\\x80\\xaecba\\xe2\\x81\\xa6\""},
      {"\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82",
       "\"\\xc0\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80\\xe2\\x82\""},
      {"a\xC2\xA0"
       "b\xE2\x80\x87"
       "c",
       "\"a\\xc2\\xa0b\\xe2\\x80\\x87c\""},
  };
  for (const Case& c : cases) EXPECT_EQ(quotedWord(c.text), c.shown);
}

}  // namespace
