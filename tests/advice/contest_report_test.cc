#include "contest_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "byte_stream.h"
#include "report_text.h"
#include "score_contest.h"
#include "shown_text.h"
#include "trickling_source.h"
#include "unicode_text.h"

namespace {

// `piece` `times` over.
std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The whole report of the run on `source`.
std::string reportOf(ByteSource& source, std::size_t blockSize) {
  ContestRecords records;
  ContestReader in(source, records, blockSize);
  StringSink results;
  ResultsWriter out(results);
  if (scoreContest(in, out)) return "no mistake";
  return describeContestMistakes(records.mistakes(), "corvanta.dat");
}

// The whole report for a contest file with mistakes.
std::string reportFor(const std::string& contest) {
  StringSource source(contest);
  return reportOf(source, 5);  // small blocks, which the report must not care about
}

// Each mistake's first line, for a contest file with several.
std::vector<std::string> firstLinesFor(const std::string& contest) {
  std::vector<std::string> lines;
  const std::string report = reportFor(contest);
  for (std::size_t at = 0; at < report.size();) {
    const std::size_t end = report.find('\n', at);
    const std::string line = report.substr(at, end - at);
    if (line.rfind("contest-scorer: ", 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

TEST(DescribeContestMistake, ShowsTheLineTheWordAndAdviceWhereTheCauseIsClear) {
  struct Case {
    std::string contest;
    std::string report;
  } cases[] = {
      {"2\nMary Ann 9 8 7 6 5\nLee 5 5 5 5 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Mary\"): score 1 of 5 is \"Ann\", which is "
       "not a number\n"
       "    2 | Mary Ann 9 8 7 6 5\n"
       "      |      ^~~\n"
       "hint: a name is one word: if \"Mary Ann\" is one name, write line 2 as "
       "\"Mary_Ann 9 8 7 6 5\"\n"},
      {"1\nDana 9 8,5 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is \"8,5\", which is "
       "not a number\n"
       "    2 | Dana 9 8,5 7 6 5\n"
       "      |        ^~~\n"
       "hint: the decimal mark is a point: write line 2 as \"Dana 9 8.5 7 6 5\"\n"},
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
       "hint: the first number says 3 contestants but the file holds 1: write the count as 1, or "
       "add the 2 missing records\n"},
      {"2\nDana 9.5 8 7 6.5 10\nLee 5\n5",
       "contest-scorer: corvanta.dat:4: the file ends at contestant 2 (\"Lee\"): score 3 of 5\n"
       "    4 | 5\n"
       "      |  ^\n"
       "hint: each contestant needs five scores, and \"Lee\" has only 2: add the missing ones\n"},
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
      // A row of a spreadsheet's error values, in the name's cell too.
      {"1\n#VALUE!,#VALUE!,#DIV/0!,#DIV/0!,#DIV/0!,#DIV/0!\nAnn 9 8 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 "
       "(\"#VALUE!,#VALUE!,#DIV/0!,#DIV/0!,#DIV/0!,#DIV/0!\"): score 1 of 5 is \"Ann\", on line 3, "
       "which is not a number\n"
       "    2 | #VALUE!,#VALUE!,#DIV/0!,#DIV/0!,#DIV/0!,#DIV/0!\n"
       "      | ^~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"
       "hint: line 2 holds a spreadsheet's error values, not a contestant: delete line 2\n"},
      {"1\n#VALUE!,9,8,7,6,5\nAnn 9 8 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"#VALUE!,9,8,7,6,5\"): score 1 of 5 is "
       "\"Ann\", on line 3, which is not a number\n"
       "    2 | #VALUE!,9,8,7,6,5\n"
       "      | ^~~~~~~~~~~~~~~~~\n"
       "hint: line 2 holds a spreadsheet's error values, not a contestant: delete line 2\n"},
      // A CSV row with an empty field: the score it stands for cannot be told.
      {"1\nDana,9.5,,7,6.5,10\n",
       "contest-scorer: corvanta.dat:2: the file ends at contestant 1 (\"Dana,9.5,,7,6.5,10\"): "
       "score 1 of 5\n"
       "    2 | Dana,9.5,,7,6.5,10\n"
       "      | ^~~~~~~~~~~~~~~~~~\n"
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV export\n"
       "hint: line 2 has an empty field where a score should be: write it as a name and five "
       "scores, separated by spaces, with the score it stands for in place of the empty field "
       "(the file cannot tell it)\n"},
      // Windows' line ends, an empty line first: the line is named as counted.
      {"\r\n1\r\nDana 9,5 8 7 6 5\r\n",
       "contest-scorer: corvanta.dat:3: contestant 1 (\"Dana\"): score 1 of 5 is \"9,5\", which is "
       "not a number\n"
       "    3 | Dana 9,5 8 7 6 5\n"
       "      |      ^~~\n"
       "hint: the decimal mark is a point: write line 3 as \"Dana 9.5 8 7 6 5\"\n"},
      // The first contestant on the count's line, short of scores: the next
      // line starts the next contestant.
      {"2 Dana 9 x 7\nLee 5 5 5 5 5\n",
       "contest-scorer: corvanta.dat:1: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which is "
       "not a number\n"
       "    1 | 2 Dana 9 x 7\n"
       "      |          ^\n"
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 4 of 5 is \"Lee\", which is "
       "not a number\n"
       "    2 | Lee 5 5 5 5 5\n"
       "      | ^~~\n"
       "hint: each contestant needs five scores, and \"Dana\" has only 3 before \"Lee\"\n"},
      // A heading that holds the count, as many as follow.
      {"Contestants: 1\nDana 9 8 7 6 5\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Contestants:\"\n"
       "    1 | Contestants: 1\n"
       "      | ^~~~~~~~~~~~\n"
       "hint: the number of contestants stands alone on its line: write line 1 as \"1\"\n"},
      {"Contestants: 0\n",  // none, as a contest may have
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Contestants:\"\n"
       "    1 | Contestants: 0\n"
       "      | ^~~~~~~~~~~~\n"
       "hint: the number of contestants stands alone on its line: write line 1 as \"0\"\n"},
      // Titles in the count's place: the count proposed, one contestant or more.
      {"Name J1 J2 J3 J4 J5\nAnn 9 8 7 6 5\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Name\"\n"
       "    1 | Name J1 J2 J3 J4 J5\n"
       "      | ^~~~\n"
       "hint: line 1 holds column titles, and 1 contestant follows: write line 1 as \"1\"\n"},
      {"Name J1 J2 J3 J4 J5\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Name\"\n"
       "    1 | Name J1 J2 J3 J4 J5\n"
       "      | ^~~~\n"
       "hint: line 1 holds column titles, and 2 contestants follow: write line 1 as \"2\"\n"},
      // The count on the last line, after the one line of contestants (the
      // reading took that line for titles): the count of those it holds.
      {"Ann 9 8 7 6 5\n1\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Ann\"\n"
       "    1 | Ann 9 8 7 6 5\n"
       "      | ^~~\n"
       "hint: the number of contestants, 1, goes before the contestants, not after them on line 2: "
       "delete line 2 and write \"1\" as a line of its own before line 1\n"},
      {"Ann 9 8 7 6 5\n3\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Ann\"\n"
       "    1 | Ann 9 8 7 6 5\n"
       "      | ^~~\n"
       "hint: the number of contestants goes before the contestants, and line 1 holds 1 "
       "contestant, not the 3 that line 2 after it says: delete line 2 and write \"1\" as a line "
       "of its own before line 1, or add the 2 missing records\n"},
      {"Ann 9 8 7 6 5 Bob 1 2 3 4 5\n1\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Ann\"\n"
       "    1 | Ann 9 8 7 6 5 Bob 1 2 3 4 5\n"
       "      | ^~~\n"
       "hint: the number of contestants goes before the contestants, and line 1 holds 2 "
       "contestants, not the 1 that line 2 after it says: delete line 2 and write \"2\" as a "
       "line of its own before line 1\n"},
      // A number between contestants: which contest is meant, the file cannot tell.
      {"Ann 9 8 7 6 5\n1\nBob 1 2 3 4 5\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Ann\"\n"
       "    1 | Ann 9 8 7 6 5\n"
       "      | ^~~\n"
       "hint: the file must start with the number of contestants as a whole number, such as 3\n"},
      // A count with a thousands separator, three digits before it: the
      // count of those that follow.
      {"100,000\nAnn 9 8 7 6 5\nBob 1 2 3 4 5\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"100,000\"\n"
       "    1 | 100,000\n"
       "      | ^~~~~~~\n"
       "hint: 2 contestants follow: write line 1 as \"2\"\n"},
      // All the scores of the only contestant marked as not given: left out,
      // none is left, and the count is 0.
      {"1\nDana DNS\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 1 of 5 is \"DNS\", which is "
       "not a number\n"
       "    2 | Dana DNS\n"
       "      |      ^~~\n"
       "hint: \"DNS\" stands for all the scores of \"Dana\", and the file cannot tell whether to "
       "score them: to leave \"Dana\" out of the results, delete line 2 and write the count as 0\n"
       "hint: or, to score \"Dana\" 0, write line 2 as \"Dana 0 0 0 0 0\", which scores \"Dana\" "
       "0\n"},
      // One title word is no row of titles.
      {"Name Scores\nAnn 9 8 7 6 5\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Name\"\n"
       "    1 | Name Scores\n"
       "      | ^~~~\n"
       "hint: line 1 holds no number of contestants, and 1 contestant follows: write line 1 as "
       "\"1\"\n"},
      // A number for the first name: no contestant before it had a score too many.
      {"1\n7 Ann 9 8 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"7\"): score 1 of 5 is \"Ann\", which is "
       "not a number\n"
       "    2 | 7 Ann 9 8 7 6 5\n"
       "      |   ^~~\n"
       "hint: a name is one word: if \"7 Ann\" is one name, write line 2 as \"7_Ann 9 8 7 6 5\"\n"},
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
      // Windows line ends and tabs (shown as tabs, the caret line with a tab
      // where the line has one); bytes that do not print are escaped.
      {"1\r\nDana\t9 x\x01 7 6 5\r\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is \"x\\x01\", which "
       "is not a number\n"
       "    2 | Dana\t9 x\\x01 7 6 5\n"
       "      |     \t  ^~~~~\n"},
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
       "hint: each contestant needs five scores, and \"Lee\" has none: add the missing ones\n"},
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
       "contest-scorer: corvanta.dat:2: contestant 2 (\"6\"): score 1 of 5 is \"Lee\", on line 3, "
       "which is not a number\n"
       "    2 | Dana 1 2 3 4 5 6\n"
       "      |                ^\n"
       "hint: the contestant before may have six scores: \"6\", taken as the next contestant's "
       "name, is a number\n"},
      {"2\nDana\xC2\xA0"
       "9.5 8 7 6.5 10\nLee 5 5 5 5 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\\xc2\\xa09.5\"): score 5 of 5 is "
       "\"Lee\", on line 3, which is not a number\n"
       "    2 | Dana\\xc2\\xa09.5 8 7 6.5 10\n"
       "      | ^~~~~~~~~~~~~~~\n"
       "hint: \"Dana\\xc2\\xa09.5\" holds a no-break space (U+00A0), which does not separate "
       "words: write line 2 as \"Dana 9.5 8 7 6.5 10\"\n"},
      {"1\nDana 9.5 8\xE3\x80\x80"
       "7 6.5 10\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is "
       "\"8\\xe3\\x80\\x807\", which is not a number\n"
       "    2 | Dana 9.5 8\\xe3\\x80\\x807 6.5 10\n"
       "      |          ^~~~~~~~~~~~~~\n"
       "hint: \"8\\xe3\\x80\\x807\" holds an ideographic space (U+3000), which does not "
       "separate words: write line 2 as \"Dana 9.5 8 7 6.5 10\"\n"},
      {"\xFF\xFE" + std::string("2\0\n\0D\0a\0n\0a\0", 12),
       "contest-scorer: corvanta.dat:1: the file is saved as UTF-16 (\"Unicode\"), which this "
       "program does not read\n"
       "hint: save it as UTF-8 (or ANSI) instead: in Notepad, File > Save As, then Encoding\n"},
      // Without a byte order mark, an empty line first: the file as a whole.
      {std::string("\r\0\n\0"
                   "2\0\r\0\n\0D\0a\0n\0a\0",
                   18),
       "contest-scorer: corvanta.dat:1: the file is saved as UTF-16 (\"Unicode\"), which this "
       "program does not read\n"
       "hint: save it as UTF-8 (or ANSI) instead: in Notepad, File > Save As, then Encoding\n"},
      {std::string("\xFF\xFE\0\0"
                   "2\0\0\0\n\0\0\0",
                   12),
       "contest-scorer: corvanta.dat:1: the file is saved as UTF-32, which this program does not "
       "read\n"
       "hint: save it as UTF-8 (or ANSI) instead: in Notepad, File > Save As, then Encoding\n"},
      // UTF-32 the other way round, as big-endian machines write it.
      {std::string("\0\0\xFE\xFF"
                   "\0\0\0"
                   "2\0\0\0\n",
                   12),
       "contest-scorer: corvanta.dat:1: the file is saved as UTF-32, which this program does not "
       "read\n"
       "hint: save it as UTF-8 (or ANSI) instead: in Notepad, File > Save As, then Encoding\n"},
      // Titles with the judges numbered, from 1.
      {"Name Judge 1 Judge 2 Judge 3 Judge 4 Judge 5\nAnn 9 8 7 6 5\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Name\"\n"
       "    1 | Name Judge 1 Judge 2 Judge 3 Judge 4 Judge 5\n"
       "      | ^~~~\n"
       "hint: line 1 holds column titles, and 1 contestant follows: write line 1 as \"1\"\n"},
      // A spreadsheet or a document saved in its own format.
      {std::string("PK\x03\x04\x14\0\x06\0", 8) + "[Content_Types].xml",
       "contest-scorer: corvanta.dat:1: the file is a spreadsheet or document in its own format "
       "(.xlsx or .ods), not text\n"
       "hint: open it in the program that made it and save it as text, with a tab between fields: "
       "in Excel, File > Save As > \"Text (Tab delimited)\"\nhint: in LibreOffice, File > Save "
       "As > \"Text CSV\" with {Tab} as the field delimiter; named corvanta.dat\n"},
      {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10),
       "contest-scorer: corvanta.dat:1: the file is a spreadsheet or document in its own format "
       "(.xls or .doc), not text\n"
       "hint: open it in the program that made it and save it as text, with a tab between fields: "
       "in Excel, File > Save As > \"Text (Tab delimited)\"\nhint: in LibreOffice, File > Save "
       "As > \"Text CSV\" with {Tab} as the field delimiter; named corvanta.dat\n"},
      {"{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Calibri;}}\n2\\par\nDana 9 8 7 6 5\\par\n}",
       "contest-scorer: corvanta.dat:1: the file is a rich-text document (RTF, as WordPad saves "
       "it), not plain text\n"
       "hint: open it in WordPad and save it as plain text: File > Save As > \"Plain text "
       "document\", named corvanta.dat\n"},
      {"Name,J1,J2,J3,J4,J5\nDana,9,8,7,6,5\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"Name,J1,J2,J3,J4,J5\"\n"
       "    1 | Name,J1,J2,J3,J4,J5\n"
       "      | ^~~~~~~~~~~~~~~~~~~\n"
       "hint: line 1 holds column titles, and 1 contestant follows: write line 1 as \"1\"\n"},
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
       "hint: \"8\\xef\\xbb\\xbf\" is no number: if 8 is meant, write line 2 as \"Dana 9 8 7 6 "
       "5\"\n"},
      {"2\nDana,9.5,8,7,6.5,10\nLee,5,5,5,5,5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana,9.5,8,7,6.5,10\"): score 1 of 5 is "
       "\"Lee,5,5,5,5,5\", on line 3, which is not a number\n"
       "    2 | Dana,9.5,8,7,6.5,10\n"
       "      | ^~~~~~~~~~~~~~~~~~~\n"
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV export: write line 2 as \"Dana 9.5 8 7 6.5 10\"\n"
       "contest-scorer: corvanta.dat:3: the file ends at contestant 2 (\"Lee,5,5,5,5,5\"): score 1 "
       "of 5\n"
       "    3 | Lee,5,5,5,5,5\n"
       "      | ^~~~~~~~~~~~~\n"
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV export: write line 3 as \"Lee 5 5 5 5 5\"\n"},
      {"2;;;;;\nDana;9.5;8;7;6.5;10\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\"2;;;;;\"\n"
       "    1 | 2;;;;;\n"
       "      | ^~~~~~\n"
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV export: write line 1 as \"2\"\n"},
      // An export with no count whose first row is empty: the count goes on that row.
      {",,,,,\nDana,9.5,8,7,6.5,10\nLee,5,5,5,5,5\n",
       "contest-scorer: corvanta.dat:1: the number of contestants must be a whole number, not "
       "\",,,,,\"\n"
       "    1 | ,,,,,\n"
       "      | ^~~~~\n"
       "hint: line 1 is an empty row of a spreadsheet's CSV export, and the number of contestants "
       "goes there: write line 1 as \"2\"\n"},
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
       "hint: a name is one word: if \"Mary Ann\" is one name, join its words with \"_\"\n"},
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
      {"1\nDana 9 \x81\xC2\x85 7 6 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is "
       "\"\\x81\\xc2\\x85\", which is not a number\n"
       "    2 | Dana 9 \\x81\\xc2\\x85 7 6 5\n"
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
       "hint: the first number says 1 contestant but the file holds none: add the contestants, a "
       "name and five scores each\n"},
      {"\xEF\xBB\xBF",
       "contest-scorer: corvanta.dat:1: the file is empty\n"
       "hint: the file must start with the number of contestants as a whole number, such as 3\n"},
      // A long line is shortened around the word, and a long word is too.
      {"30 " + repeated("A 1 2 3 4 5 ", 29) + "B 1 2 Z 4 5\n",
       "contest-scorer: corvanta.dat:1: contestant 30 (\"B\"): score 3 of 5 is \"Z\", which is not "
       "a number\n"
       "    1 | ...1 2 3 4 5 A 1 2 3 4 5 A 1 2 3 4 5 B 1 2 Z 4 5\n"
       "      |                                            ^\n"},
      // Shortened at a whole character: 40 bytes before the word is the
      // middle of an "é".
      {"1\n" + repeated("\xC3\xA9", 30) + " 1 2 x 4 5\n",
       "contest-scorer: corvanta.dat:2: contestant 1 (\"" + repeated("\xC3\xA9", 30) +
           "\"): score 3 of 5 is \"x\", which is not a number\n"
           "    2 | ..." +
           repeated("\xC3\xA9", 17) +
           " 1 2 x 4 5\n"
           "      |                          ^\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contest);
    EXPECT_EQ(reportFor(c.contest), c.report);
  }
}

// Lines indented, or ended with blanks, are read on after a mistake as
// their plain twins are: each line's first word is still the first of its line.
TEST(DescribeContestMistakes, ReadsIndentedLinesOnAsPlainOnes) {
  const std::vector<std::string> contests = {
      "3\nDana 9 8 7 6\nLee 5 5 5 5 5\nKai 1 2 x 4 5\n",
      "2\nDana 9 8 7 6 5 4\nLee 5 5 5 5 5\n",
      "3\nMary Ann 9 8 7 6 5\nLee 5 5 5 5 5\nKai 1 2 3 4 y\n",
  };
  for (const std::string& plain : contests) {
    for (const char* indent : {"  ", "\t", " \t "}) {
      SCOPED_TRACE(plain + "indented by \"" + indent + "\"");
      std::string indented, trailing;
      for (std::size_t at = 0; at < plain.size();) {
        const std::size_t end = plain.find('\n', at);
        const std::string line = plain.substr(at, end - at);
        indented += indent + line + "\n";
        trailing += line + indent + "\n";
        at = end + 1;
      }
      EXPECT_EQ(firstLinesFor(indented), firstLinesFor(plain));
      EXPECT_EQ(firstLinesFor(trailing), firstLinesFor(plain));
    }
  }
}

// After a mistake, a contestant whose name is a number and starts the next
// line is still the next contestant: its line is not skipped.
TEST(DescribeContestMistakes, ANumberThatStartsTheNextLineIsTheNextName) {
  EXPECT_EQ(firstLinesFor("3\nDana 9 x 7 6 5\n42 1 2 3 4 5\nKai 1 2 3 4 y\n"),
            (std::vector<std::string>{
                "contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", "
                "which is not a number",
                "contest-scorer: corvanta.dat:4: contestant 3 (\"Kai\"): score 5 of 5 is \"y\", "
                "which is not a number"}));
}

// Each typo that is valid input is told once, with how many more there are.
TEST(WarnOfTypos, TellsTheFirstOfEachAndHowManyMore) {
  ContestTypos typos;
  const std::vector<NamesHolding> names = {
      {holdsDoubleQuote, {4, 3, "\"Ann\"", "", 0, "\"Ann\" 1 2 3 4 5"}, 1, 6},
      {holdsNoBreakSpace, {5, 4, "Mary\xC2\xA0Jane", "", 0, ""}, 2, 8}};
  typos.outOfRange = {{2, 1, "Dana", "85", 2, "Dana 9 85 7 6 5"}};
  typos.outOfRangeCount = 3;
  Diagnostics findings;
  warnOfTypos(typos, 5, "f", &findings, names);
  EXPECT_EQ(
      findings.text(),
      "warning: f:2: contestant 1 (\"Dana\"): score 2 of 5, \"85\", is outside 0 to 10, so it "
      "counts as 0\n"
      "hint: if 8.5 is meant, write line 2 as \"Dana 9 8.5 7 6 5\"\n"
      "warning: f: and 2 more scores outside 0 to 10, each counted as 0\n"
      "warning: f:4: the name of contestant 3, \"\"Ann\"\", is in quotes, which results.dat "
      "keeps as part of the name (1 more name is, on line 6)\n"
      "hint: write line 4 as \"Ann 1 2 3 4 5\"\n"
      "warning: f:5: the name of contestant 4, \"Mary\\xc2\\xa0Jane\", holds a no-break space "
      "(U+00A0), which results.dat shows as a space, as if the name were two words (2 more "
      "names hold one, the next on line 8)\n"
      "hint: join the name's words with \"_\"\n");
}

// The first contestant on the count's line: a line written for its name
// keeps the count, or no line is proposed; a name of digits on a line of its
// own is a name, mended as one.
TEST(WarnOfTypos, AFirstContestantOnTheCountsLineKeepsItsCount) {
  const ContestTypos typos;
  Diagnostics onCountLine;
  warnOfTypos(
      typos, 1, "f", &onCountLine,
      {{holdsNoBreakSpace, {1, 1, "Dana\xC2\xA0Lee", "", 0, "1 Dana\xC2\xA0Lee 9 8 7 6 5"}}});
  EXPECT_EQ(onCountLine.text().find("write line 1 as \"1_"), std::string::npos)
      << onCountLine.text();
  Diagnostics ofItsOwn;
  warnOfTypos(typos, 2, "f", &ofItsOwn,
              {{holdsNoBreakSpace, {2, 1, "42\xC2\xA0Lee", "", 0, "42\xC2\xA0Lee 9 8 7 6 5"}}});
  EXPECT_NE(ofItsOwn.text().find("hint: write line 2 as \"42_Lee 9 8 7 6 5\"\n"), std::string::npos)
      << ofItsOwn.text();
}

// A hint over a line's room is broken at "; " outside quotes, as few times
// as it takes; one that cannot be broken stays whole.
TEST(HintLines, BreaksALongHintAtItsSemicolons) {
  const std::string a(120, 'a'), b(100, 'b'), c(50, 'c');
  using Lines = std::vector<std::string>;
  EXPECT_EQ(hintLines(""), Lines{});
  EXPECT_EQ(hintLines(a + "; " + c), (Lines{a + "; " + c}));
  EXPECT_EQ(hintLines(a + "; " + b), (Lines{a, b}));
  EXPECT_EQ(hintLines(a + "; " + c + "; " + b), (Lines{a + "; " + c, b}));
  EXPECT_EQ(hintLines(a + " \"x; " + b + "\""), (Lines{a + " \"x; " + b + "\""}));
  EXPECT_EQ(hintLines(a + b), (Lines{a + b}));
  EXPECT_EQ(hintLines(a + " (x; " + b + ")"), (Lines{a + " (x; " + b + ")"}));
}

// A command goes on a line of its own, whole, however long, and whatever
// its quotes hold: the shell's single quotes are no quotes to the words.
TEST(HintLines, GivesEachCommandALineOfItsOwn) {
  const std::string a(120, 'a'), b(100, 'b');
  const std::string command = "cd '/srv/" + a + "; " + b + "/it'\\''s' && ./contest-scorer";
  using Lines = std::vector<std::string>;
  EXPECT_EQ(hintLines("run it there:\n" + command), (Lines{"run it there:", command}));
  EXPECT_EQ(hintLines(a + "; " + b + ":\n" + command + "\n" + command),
            (Lines{a, b + ":", command, command}));
  EXPECT_EQ(hintLines("words:\nx; y"), (Lines{"words:", "x; y"}));
}

TEST(DescribeContestMistake, ShortensALongWord) {
  std::string word(100, 'x');
  std::string report = reportFor("1\nDana " + word + " 1 2 3 4\n");
  std::string expected = "    2 | Dana " + std::string(80, 'x') + "...\n" + "      |      ^" +
                         std::string(39, '~') + "\n";
  EXPECT_NE(report.find(expected), std::string::npos) << report;
}

// Where the record knows no line (a read error, bytes no longer held), the
// report is the first line and the hint alone.
TEST(DescribeContestMistake, LeavesOutTheLineWhereItIsNotKnown) {
  ContestMistake error;
  error.kind = ContestMistake::Kind::kCountNotWhole;
  error.word = "x";
  EXPECT_EQ(describeContestMistake(error, "f"),
            "contest-scorer: f: the number of contestants must be a whole number, not \"x\"\n"
            "hint: the file must start with the number of contestants as a whole number, such as "
            "3\n");
  ContestMistake cannotRead;
  cannotRead.kind = ContestMistake::Kind::kCannotRead;
  cannotRead.detail = "cannot read: Input/output error";
  cannotRead.line = 3;
  EXPECT_EQ(describeContestMistake(cannotRead, "f"),
            "contest-scorer: f:3: cannot read: Input/output error\n");
}

// The hint for a line it cannot be sure of: what is wrong, and no line to
// write.
TEST(DescribeContestMistake, ProposesNoLineWhereTheMeaningIsUnsure) {
  struct Case {
    std::string contest;
    std::string hint;
  } cases[] = {
      {"3,4\nDana 9 8 7 6 5\n",
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV export, and line 1 must hold the number of contestants alone, such as 3"},
      // One field, but no whole number in it: none to propose.
      {"3.5,\nDana 9 8 7 6 5\n",
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV export, and line 1 must hold the number of contestants alone, such as 3"},
      {"-3;\nDana 9 8 7 6 5\n",
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV export, and line 1 must hold the number of contestants alone, such as 3"},
      {"1\nDana,9.5,8,7,6.5,10" + repeated(",x", 300) + "\n",
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV export: write each line as a name and five scores"},
      // The count meant is not known where the file runs on past 64 MiB.
      {"Contest results\nDana 9 8 x 6 5\n" + repeated("Lee 1 2 3 4 5\n", 5'000'000),
       "hint: the file must start with the number of contestants as a whole number, such as 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contest.substr(0, 40));
    const std::string report = reportFor(c.contest);
    const std::string::size_type hint = report.find("hint: ");
    EXPECT_EQ(report.substr(hint, report.find('\n', hint) - hint), c.hint) << report;
  }
}

// A line to write that would hold an escape (a byte that is no character)
// cannot be typed in as shown: the edit is said in words.
TEST(DescribeContestMistake, SaysTheEditInWordsWhereTheLineWouldHoldAnEscape) {
  // (0x81 is no character in UTF-8, nor in Windows' Western code page.)
  const struct {
    std::string contest, hint;
  } cases[] = {
      {"1\nRen\x81 9,5 8 7 6,5 10\n",
       "hint: the decimal mark is a point: on line 2, write each decimal comma as a point"},
      {"1\nRen\x81 Lee 9,5 8 7 6 5\n",
       "hint: a name is one word; the decimal mark is a point: if \"Ren\\x81 Lee\" is one name, on "
       "line 2, join the name's words with \"_\" and write each decimal comma as a point"},
      {"1\nRen\x81 Lee 9 8 7 6 5\n",
       "hint: a name is one word: if \"Ren\\x81 Lee\" is one name, on line 2, join the name's "
       "words with \"_\""},
      {"1\nRen\x81;9,5;8;7;6,5;10\n",
       "hint: fields are separated by spaces, not by commas or semicolons as in a spreadsheet's "
       "CSV "
       "export: on line 2, put a space in place of each separator, and write decimal commas as "
       "points"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contest);
    const std::string report = reportFor(c.contest);
    const std::string::size_type hint = report.find("hint: ");
    ASSERT_NE(hint, std::string::npos) << report;
    EXPECT_EQ(report.substr(hint, report.find('\n', hint) - hint), c.hint);
  }
}

// Every mistake of a run in one report, in file order: after a score that is
// no number the words are still in step; a word missing or one too many in
// a file of one contestant a line puts the next line's first word in step
// again; up to 20, then a count.
TEST(DescribeContestMistakes, ReportsEveryMistakeOfTheRunInFileOrder) {
  using Lines = std::vector<std::string>;
  const std::string prefix = "contest-scorer: corvanta.dat:";
  struct Case {
    const char* what;
    std::string contest;
    Lines lines;  // each mistake's first line, without the prefix
  } cases[] = {
      {"several on a line",
       "1\nDana 9,5 8 7 6,5 10\n",
       {"2: contestant 1 (\"Dana\"): score 1 of 5 is \"9,5\", which is not a number",
        "2: contestant 1 (\"Dana\"): score 4 of 5 is \"6,5\", which is not a number"}},
      {"two contestants on a line, then one",
       "3\nDana 9.5 8 x 6.5 10 Lee 5 5 y 5 5\nKai 11 9 9 z 9\n",
       {"2: contestant 1 (\"Dana\"): score 3 of 5 is \"x\", which is not a number",
        "2: contestant 2 (\"Lee\"): score 3 of 5 is \"y\", which is not a number",
        "3: contestant 3 (\"Kai\"): score 4 of 5 is \"z\", which is not a number"}},
      {"a contestant across lines",
       "3\nDana 9.5 8 x\n6.5 10\nLee 5 5 5 5 5\nKai 11 9 9 9 9\n",
       {"2: contestant 1 (\"Dana\"): score 3 of 5 is \"x\", which is not a number"}},
      {"one a line",
       "5\nDana 9 x 7 6 5\nLee 5 5 5 5 5\nKai 9 8,5 7 6 5\nMax 1 2 3\nEve 1 2 3 4 5\n",
       {"2: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which is not a number",
        "4: contestant 3 (\"Kai\"): score 2 of 5 is \"8,5\", which is not a number",
        "6: contestant 4 (\"Max\"): score 4 of 5 is \"Eve\", which is not a number"}},
      {"blank lines and CR LF",
       "3\r\n\r\nDana 9 x 7 6 5\r\n\r\nLee 5 5 y 5 5\r\nKai 1 2 3 4 5\r\n",
       {"3: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which is not a number",
        "5: contestant 2 (\"Lee\"): score 3 of 5 is \"y\", which is not a number"}},
      {"the last line short",
       "2\nDana 9 x 7 6 5\nLee 5 5\n",
       {"2: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which is not a number",
        "3: the file ends at contestant 2 (\"Lee\"): score 3 of 5"}},
      {"fewer lines than the count",
       "4\nDana 9 x 7 6 5\nLee 5 5 5 5 5\n",
       {"2: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which is not a number",
        "3: the file ends after 2 of the 4 contestants it announces"}},
      {"nothing after the last contestant",
       "2\nDana 9 x 7 6 5\nLee 5 5 5 5 5\nKai z\n",
       {"2: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which is not a number"}},
      {"a name of two words",
       "2\nMary Ann 9 8 7 6 5\nLee 5 5 y 5 5\n",
       {"2: contestant 1 (\"Mary\"): score 1 of 5 is \"Ann\", which is not a number",
        "3: contestant 2 (\"Lee\"): score 3 of 5 is \"y\", which is not a number"}},
      {"a score too many after a mistake",
       "2\nDana 9 x 7 6 5 6\nLee 5 5 y 5 5\n",
       {"2: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which is not a number",
        "3: contestant 2 (\"Lee\"): score 3 of 5 is \"y\", which is not a number"}},
      {"a score too many",
       "3\nTeam 7 9 8 7 6 5\nKai 1 2 3 4 5\nLee 5 5 y 5 5\n",
       {"2: contestant 2 (\"5\"): score 1 of 5 is \"Kai\", on line 3, which is not a number",
        "4: contestant 3 (\"Lee\"): score 3 of 5 is \"y\", which is not a number"}},
      {"a score too few, then a mistake",
       "3\nDana 9 8,5 7 6 5\nLee 5 5 5 5\nKai 1 2 3 x 5\n",
       {"2: contestant 1 (\"Dana\"): score 2 of 5 is \"8,5\", which is not a number",
        "4: contestant 2 (\"Lee\"): score 5 of 5 is \"Kai\", which is not a number",
        "4: contestant 3 (\"Kai\"): score 4 of 5 is \"x\", which is not a number"}},
      {"indented lines",
       "2\n  Dana 9 x 7 6 5\n\tLee 5 5 y 5 5\n",
       {"2: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which is not a number",
        "3: contestant 2 (\"Lee\"): score 3 of 5 is \"y\", which is not a number"}},
      {"the count with a contestant",
       "2 Dana 9 x 7 6 5\nLee 5 5 y 5 5\n",
       {"1: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which is not a number",
        "2: contestant 2 (\"Lee\"): score 3 of 5 is \"y\", which is not a number"}},
      {"a name on a line of its own",
       "2\nDana\n9 x 7 6 5\nLee 5 5 y 5 5\n",
       {"3: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which is not a number",
        "4: contestant 2 (\"Lee\"): score 3 of 5 is \"y\", which is not a number"}},
      {"the file ends in a word too long",
       "2\nDana 9 x 7 6 5\nLee " + std::string(5000, 'L'),
       {"2: contestant 1 (\"Dana\"): score 2 of 5 is \"x\", which is not a number",
        "3: the word \"" + std::string(60, 'L') +
            "...\" is longer than 4096 bytes, the most a name or a score may have"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines expected;
    for (const std::string& line : c.lines) expected.push_back(prefix + line);
    EXPECT_EQ(firstLinesFor(c.contest), expected);
  }
}

// A count one too high is mended by the count of those the file holds,
// however long the file, though only its end is held for the report.
TEST(DescribeContestMistakes, ProposesTheCountOfALongFile) {
  for (const int held : {3, 300}) {
    SCOPED_TRACE(held);
    std::string contest = std::to_string(held + 1) + "\n";
    for (int i = 0; i < held; ++i) contest += "N" + std::to_string(i) + " 1 2 3 4 5\n";
    const std::string n = std::to_string(held);
    std::string hint = "hint: the first number says ";
    hint.append(std::to_string(held + 1))
        .append(" contestants but the file holds ")
        .append(n)
        .append(": write the count as ")
        .append(n)
        .append(", or add the 1 missing record\n");
    EXPECT_NE(reportFor(contest).find(hint), std::string::npos) << reportFor(contest);
  }
}

TEST(DescribeContestMistakes, CountsThoseBeyondTheMost) {
  struct Case {
    int mistakes;
    std::string last;  // the report's last first line
  };
  const Case cases[] = {
      {20,
       "contest-scorer: corvanta.dat:21: contestant 20 (\"N19\"): score 3 of 5 is \"x\", "
       "which is not a number"},
      {21, "contest-scorer: corvanta.dat: and 1 more mistake"},
      {30, "contest-scorer: corvanta.dat: and 10 more mistakes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mistakes);
    std::string contest = std::to_string(c.mistakes) + "\n";
    for (int i = 0; i < c.mistakes; ++i) contest += "N" + std::to_string(i) + " 1 2 x 4 5\n";
    const std::vector<std::string> lines = firstLinesFor(contest);
    ASSERT_EQ(lines.size(), c.mistakes > 20 ? 21u : 20u);
    EXPECT_EQ(lines[19],
              "contest-scorer: corvanta.dat:21: contestant 20 (\"N19\"): score 3 of 5 is \"x\", "
              "which is not a number");
    EXPECT_EQ(lines.back(), c.last);
  }
}

// Beyond the most told, the lines of the mistakes only counted are told once
// for the file: the edit of each that mends alone, as a mistake's own hint
// would mend it; none where none does.
TEST(DescribeContestMistakes, ProposesTheEditOfEachLineBeyondTheMostThatMendsAlone) {
  const auto lines = [](int from, int to, const std::string& row) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "N" + std::to_string(i) + row + "\n";
    return text;
  };
  struct Case {
    std::string contest;
    std::string last;  // the report's last two lines, or its last
  };
  const Case cases[] = {
      {"23\n" + lines(1, 23, " 1 2 3,5 4 5"),
       "contest-scorer: corvanta.dat: and 3 more mistakes\n"
       "hint: of those, lines 22 to 24 each mend on their own: "
       "write line 22 as \"N21 1 2 3.5 4 5\"; write line 23 as \"N22 1 2 3.5 4 5\"; "
       "write line 24 as \"N23 1 2 3.5 4 5\"\n"},
      // Told or not, those above are no part of it.
      {"22\n" + lines(1, 20, " 1 2 x 4 5") + lines(21, 22, " 1 2 3,5 4 5"),
       "contest-scorer: corvanta.dat: and 2 more mistakes\n"
       "hint: of those, lines 22 and 23 each mend on their own: "
       "write line 22 as \"N21 1 2 3.5 4 5\"; write line 23 as \"N22 1 2 3.5 4 5\"\n"},
      {"6\n" + lines(1, 6, " 65% 50% 72.5% 70% 100%"),
       "contest-scorer: corvanta.dat: and 10 more mistakes\n"
       "hint: of those, lines 6 and 7 each mend on their own: if the numbers these write are "
       "meant, write line 6 as \"N5 6.5 5 7.25 7 10\"; write line 7 as \"N6 6.5 5 7.25 7 10\"\n"},
      {"6\n" + lines(1, 5, ", 6.5, 5, 7.25, 7, 10") + "N6, 1, 2, 3, 4, 5\n",
       "contest-scorer: corvanta.dat: and 4 more mistakes\n"
       "hint: of those, line 7 mends on its own: write line 7 as \"N6 1 2 3 4 5\"\n"},
      // Lines that mend and one that does not (its "x" is no number meant).
      {"24\n" + lines(1, 21, " 1 2 3,5 4 5") + "N22 1 2 x 4 5\n" + lines(23, 24, " 1 2 3,5 4 5"),
       "contest-scorer: corvanta.dat: and 4 more mistakes\n"
       "hint: of those, 3 lines from line 22 each mend on their own: write line 22 as "
       "\"N21 1 2 3.5 4 5\"; write line 24 as \"N23 1 2 3.5 4 5\"; write line 25 as "
       "\"N24 1 2 3.5 4 5\"\n"},
      {"25\n" + lines(1, 25, " 1 2 x 4 5"), "contest-scorer: corvanta.dat: and 5 more mistakes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contest.substr(0, 40));
    const std::string report = reportFor(c.contest);
    const std::size_t at = report.rfind("contest-scorer: ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(report.substr(at), c.last);
  }
}

// The findings of the file as a whole point at no span of it: where the
// reading stopped, how many more mistakes there were.
TEST(ReportContestMistakes, PointsAtNoSpanForTheFileAsAWhole) {
  ContestMistakes mistakes;
  mistakes.notRecorded = 2;
  mistakes.firstUnreadLine = 7;
  Diagnostics findings;
  reportContestMistakes(mistakes, "corvanta.dat", &findings);
  ASSERT_EQ(findings.all().size(), 2u);
  for (const Diagnostic& finding : findings.all()) {
    SCOPED_TRACE(finding.what);
    EXPECT_EQ(finding.offset, -1);
    EXPECT_EQ(finding.excerpt, "");
  }
  EXPECT_EQ(findings.all()[1].line, 7);
  EXPECT_EQ(findings.all()[0].rule, "more-mistakes");
  EXPECT_TRUE(findings.all()[0].edits.empty());  // no line of them held
}

// After a mistake the file is read on for a while, not to its end: the
// report of a file of gigabytes comes at once.
TEST(DescribeContestMistakes, ReadsNoFurtherThan64MiBPastTheFirstMistake) {
  const std::string line = "Dana 9 8 7 6 5\n";
  const std::size_t lines = (std::size_t{65} << 20) / line.size();
  std::string contest = std::to_string(lines + 2) + "\nLee 5 x 5 5 5\n";
  contest.reserve(contest.size() + lines * line.size() + 20);
  for (std::size_t i = 0; i < lines; ++i) contest += line;
  contest += "Kai 1 2 y 4 5\n";
  StringSource source(contest);
  ContestRecords records;
  ContestReader in(source, records);
  StringSink results;
  ResultsWriter out(results);
  ASSERT_FALSE(scoreContest(in, out));
  ASSERT_EQ(records.mistakes().recorded.size(), 1u);  // not Kai's
  const std::string report = describeContestMistakes(records.mistakes(), "corvanta.dat");
  const std::string last = report.substr(report.rfind("contest-scorer:"));
  const long firstUnreadLine = records.mistakes().firstUnreadLine;
  EXPECT_GT(firstUnreadLine, (64L << 20) / static_cast<long>(line.size()));
  EXPECT_LT(firstUnreadLine, static_cast<long>(lines));
  EXPECT_EQ(last, "contest-scorer: corvanta.dat:" + std::to_string(firstUnreadLine) +
                      ": the file was read no further, 64 MiB past the first mistake: mend "
                      "those above, then run again for any after\n");
  EXPECT_TRUE(results.bytes.empty());  // nothing of a contest with a mistake is written
}

// The report is made as the file is read, once: whatever the blocks and
// however few bytes each read brings, as from a pipe, it is the same.
TEST(DescribeContestMistakes, IsTheSameWhateverTheReads) {
  const std::string contests[] = {
      "3\nDana 9.5 8 x 6.5 10 Lee 5 5 y 5 5\nKai 11 9 9 z 9\n",
      std::string("2\nDana\xC2\xA0") + "9.5 8 7 6.5 10\nLee 5 5 5 5 5\n",
      "2\r\nDana,9.5,8,7,6.5,10\r\nLee,5,5,5,5,5\r\n",
      "30 " + repeated("A 1 2 3 4 5 ", 29) + "B 1 2 Z 4 5\n",
      "2\nMary Ann\n9 8 7 6 5\nLee 5 5 5 5 5\n",
      "1\nDana 1 2 3 4 " + std::string(5000, '9') + "\n",
      std::string("2\nDana 1 2 3 54 + 6a 1 2  7 5 \xff") + "85 5\n",
      std::string("2\r\nDana 9.5 8 7 6.5 \xff\xff\xff\xff\xff\xff\xff\x10") +
          "6.5 1e 5 5 5 5 5\r\n",
      "3002\n" + repeated("Dana 9 8 7 6 5\n", 3000) + "Lee 5 5 x 5\nKai 1 2 3 4 5" +
          std::string(3000, ' ') + "6\n",
      // Line ends of every kind across the blocks: CR LF, a lone CR, blank lines.
      "3002\r\n" + repeated("Dana 9 8 7 6 5\r\n\r", 3000) + "Lee 5 5 x 5\r\nKai 1 2 3 4 5\r\n",
      // The lines of the mistakes beyond the most, whatever the blocks they span.
      "30\n" + repeated("Dana 65% 50% 72.5% 70% 100%\n", 30),
      "30\r\n" + repeated("Dana, 6.5, 5, 7.25, 7, 10\r\n\r", 30),
      "40\n" + repeated("Dana 1 2 3,5 4 5\n", 20) + "Lee 1 2 3,5 4 5" + std::string(500, ' ') +
          "\n" + repeated("Kai 1 2 3,5 4 5\n", 19),
  };
  for (const std::string& contest : contests) {
    SCOPED_TRACE(contest.substr(0, 40));
    StringSource whole(contest);
    const std::string report = reportOf(whole, 1 << 16);
    for (std::size_t most : {1, 3, 64, 1000}) {
      for (std::size_t blockSize : {7, 64, 4096}) {
        TricklingSource pipe(contest, most);
        EXPECT_EQ(reportOf(pipe, blockSize), report) << most << " " << blockSize;
      }
    }
  }
}

TEST(ErrorPrefix, NamesTheProgramTheFileAndTheLine) {
  EXPECT_EQ(errorPrefix(""), "contest-scorer: ");
  EXPECT_EQ(errorPrefix("results.dat"), "contest-scorer: results.dat: ");
  EXPECT_EQ(errorPrefix("corvanta.dat", 12), "contest-scorer: corvanta.dat:12: ");
}

TEST(QuotedWordInReport, EscapesWhatDoesNotPrintAndCutsLongWords) {
  struct Case {
    std::string text;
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
#ifndef _WIN32  // (where these bytes are the ANSI code page's letters)
      {"\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82",
       "\"\\xc0\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80\\xe2\\x82\""},
#endif
      {"a\xC2\xA0"
       "b\xE2\x80\x87"
       "c",
       "\"a\\xc2\\xa0b\\xe2\\x80\\x87c\""},
  };
  for (const Case& c : cases) EXPECT_EQ(quotedWord(c.text), c.shown);
}

}  // namespace
