/*
 * Checks three functions that work on proposed edits: isRightEdit, which judges an edit against
 * the file's lines and the count meant; heldLines, which cuts a mistake's recorded bytes into
 * numbered whole lines; and inWords, which puts an edit into a sentence. The first test runs a
 * table of edits over small contests built by allOf, the second cuts one byte string by hand, and
 * the third pins the wording. HeldLines joins the first two: heldLines makes one from a record,
 * and isRightEdit reads one.
 */
#include "proposed_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = ProposedEdit::Kind;

// The lines of `text`, held whole from line 1 to its end.
HeldLines allOf(const std::vector<std::string>& lines) {
  HeldLines held;
  held.first = 1;
  for (const std::string& line : lines) held.lines.push_back(line);
  // Both flags are set so that an edit is judged against the complete file; heldLines leaves them
  // false when the bytes may begin or stop inside a line.
  held.fromStart = held.toEnd = true;
  return held;
}

// An edit is shown only where it is right: a written line holds the
// contestants the line held, read cleanly, with names of one word and no
// separator or quote; a deleted line holds none; a count is the number meant.
TEST(IsRightEdit, ProposesOnlyWhatKeepsEveryContestant) {
  const std::vector<std::string> noCount = {"\"Ann Lee\"\t9\t8\t7\t6\t5", "Bob 5 5 5 5 5"};
  const std::vector<std::string> counted = {"2", "Name,J1,J2,J3,J4,J5", "Dana,9.5,8,7,6.5,10",
                                            "Lee 5 5 5 5 5"};
  const std::vector<std::string> withWords = {"2 contestants", "Ann 1 2 3 4 5", "Bob 1 2 3 4 5"};
  const std::vector<std::string> tooLow = {"1 contestant", "Ann 1 2 3 4 5", "Bob 1 2 3 4 5"};
  const std::vector<std::string> tooHigh = {"3 contestants", "Ann 1 2 3 4 5", "Bob 1 2 3 4 5"};
  const FileMeant none{0, 2};   // no count; two contestants meant
  const FileMeant first{1, 2};  // the count on line 1
  const struct {
    const char* what;
    // A pointer lets many cases share one contest; the loop dereferences it, so it must not be
    // null.
    const std::vector<std::string>* lines;
    FileMeant file;
    // The fields are kind, line, text and, for a rename, the old name. Line is 0 for kWriteCount
    // and kRename, which name no line.
    ProposedEdit edit;
    bool right;
  } cases[] = {
      {"the count over a contestant", &noCount, none, {Kind::kWriteLine, 1, "1", ""}, false},
      {"the count before it", &noCount, none, {Kind::kInsertLine, 1, "2", ""}, true},
      {"a count not meant before it", &noCount, none, {Kind::kInsertLine, 1, "1", ""}, false},
      {"a count before the second line", &noCount, none, {Kind::kInsertLine, 2, "2", ""}, false},
      {"the name joined", &noCount, none, {Kind::kWriteLine, 1, "Ann_Lee 9 8 7 6 5", ""}, true},
      {"the name with its quotes",
       &noCount,
       none,
       {Kind::kWriteLine, 1, "\"Ann_Lee\" 9 8 7 6 5", ""},
       false},
      {"two words left", &noCount, none, {Kind::kWriteLine, 1, "Ann Lee 9 8 7 6 5", ""}, false},
      {"a contestant dropped", &noCount, none, {Kind::kDeleteLine, 2, "", ""}, false},
      {"titles deleted", &counted, first, {Kind::kDeleteLine, 2, "", ""}, true},
      {"titles made a contestant",
       &counted,
       first,
       {Kind::kWriteLine, 2, "Name J1 J2 J3 J4 J5", ""},
       false},
      {"titles joined to a name",
       &counted,
       first,
       {Kind::kWriteLine, 3, "Name,J1,J2,J3,J4,J5_Dana 9.5 8 7 6.5 10", ""},
       false},
      {"a CSV row", &counted, first, {Kind::kWriteLine, 3, "Dana 9.5 8 7 6.5 10", ""}, true},
      {"a CSV row, a score short",
       &counted,
       first,
       {Kind::kWriteLine, 3, "Dana 9.5 8 7 6.5", ""},
       false},
      {"a CSV row with a sixth score",
       &counted,
       first,
       {Kind::kWriteLine, 3, "Dana 9.5 8 7 6.5 10 4", ""},
       false},
      {"the count deleted", &counted, first, {Kind::kDeleteLine, 1, "", ""}, false},
      {"the count written, alone", &withWords, first, {Kind::kWriteLine, 1, "2", ""}, true},
      {"the count in words", &withWords, first, {Kind::kWriteLine, 1, "two", ""}, false},
      {"a count written too low, alone", &tooLow, first, {Kind::kWriteLine, 1, "1", ""}, false},
      {"a count written too high, alone", &tooHigh, first, {Kind::kWriteLine, 1, "3", ""}, true},
      {"the count meant", &counted, first, {Kind::kWriteCount, 0, "2", ""}, true},
      {"a count not meant", &counted, first, {Kind::kWriteCount, 0, "3", ""}, false},
      {"a line not held", &counted, first, {Kind::kWriteLine, 9, "Ann 1 2 3 4 5", ""}, false},
      {"a name of one word", &counted, first, {Kind::kRename, 0, "Ann", "\"Ann\""}, true},
      {"a name that is a total", &counted, first, {Kind::kRename, 0, "Total", "Tot"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The edit in words is printed on failure, beside the case's label from the trace.
    EXPECT_EQ(isRightEdit(c.edit, allOf(*c.lines), c.file), c.right) << inWords(c.edit);
  }
}

// The lines a record holds, numbered as the reader numbers them; a line cut
// at either end of the bytes is not held.
TEST(HeldLines, AreTheWholeLinesOfTheRecordNumbered) {
  ContestMistake mistake;
  // CR LF, a lone CR and LF each end a line. "ne 1" may be the tail of a longer line, as the bytes
  // start at 100, and "Max 1" has no line end, so neither is held.
  mistake.bytes = "ne 1\r\nLee 5 5\r\n\rKai x 3\nMax 1";
  mistake.bytesStart = 100;
  // The offset counts from the file's start, not the record's: 'x' is at index 20, giving 120.
  mistake.offset = 100 + static_cast<std::int64_t>(mistake.bytes.find('x'));
  mistake.line = 12;
  const HeldLines held = heldLines(mistake);
  ASSERT_EQ(held.lines.size(), 3u);
  EXPECT_EQ(held.first, 10);
  EXPECT_EQ(held.lines[0], "Lee 5 5");
  EXPECT_EQ(held.lines[1], "");
  EXPECT_EQ(held.lines[2], "Kai x 3");
  EXPECT_FALSE(held.fromStart);
  EXPECT_FALSE(held.toEnd);
  // Once the bytes are known to reach the file's end, the last line is whole even without a line
  // break.
  mistake.bytesToEnd = true;
  EXPECT_EQ(heldLines(mistake).lines.back(), "Max 1");
}

// The rule tests look for these words in the hints, so a change of wording reaches beyond this
// test.
TEST(InWords, IsEachFixedForm) {
  EXPECT_EQ(inWords({Kind::kWriteLine, 3, "Ann 9 8 7 6 5", ""}),
            "write line 3 as \"Ann 9 8 7 6 5\"");
  EXPECT_EQ(inWords({Kind::kInsertLine, 1, "2", ""}),
            "write \"2\" as a line of its own before line 1");
  EXPECT_EQ(inWords({Kind::kDeleteLine, 2, "", ""}), "delete line 2");
  EXPECT_EQ(inWords({Kind::kWriteCount, 0, "4", ""}), "write the count as 4");
  // The new name comes first in the data but last in the words.
  EXPECT_EQ(inWords({Kind::kRename, 0, "B", "A"}), "rename \"A\" to \"B\"");
}

}  // namespace
