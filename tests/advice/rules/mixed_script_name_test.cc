// The warning of a name that mixes Latin letters with Cyrillic or Greek ones
// that look like them: its words, its edit as data, results.dat as the file
// has it, whichever way the file is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contest_run.h"
#include "every_read.h"
#include "whitespace_map.h"

namespace {

struct MixCase {
  std::string contest;
  std::string warnings;  // every finding's text, or "" for none
  std::string results;
  // The hint where the name's line is not held whole (in blocks smaller than
  // a line), in words; "" where it is the same.
  std::string unheldHint{};
};

// `text` with its line that starts with "hint: " as `hint`.
std::string withHint(const std::string& text, const std::string& hint) {
  const std::size_t at = text.find("\nhint: ");
  if (hint.empty() || at == std::string::npos) return text;
  return text.substr(0, at) + "\nhint: " + hint + text.substr(text.find('\n', at + 1));
}

// The first name that mixes them is told, with the letter that does not
// belong and the one it looks like, and how many more; where the word is
// Latin but for letters that look Latin, the hint writes its line with the
// Latin letters. Names of one alphabet, or of two in words of their own,
// are not told. Read in blocks of every size and by every mapper.
TEST(MixedScriptName, IsToldWithTheLetterThatLooksLikeAnother) {
  const std::string told =
      ": results.dat keeps it, so that a search for the name it looks like does not find it";
  const std::vector<MixCase> cases = {
      // "Аnn" with a Cyrillic А (U+0410).
      {"2\n\xD0\x90nn 9 8 7 6 5\nBob 1 2 3 4 5\n",
       "warning: corvanta.dat:2: the name of contestant 1, \"\xD0\x90nn\", mixes Latin letters "
       "with the Cyrillic \"\xD0\x90\" (U+0410), which looks like the Latin \"A\"" +
           told + "\nhint: write line 2 as \"Ann 9 8 7 6 5\"\n",
       "\xD0\x90nn 7.00\nBob 3.00\n", "write the name as \"Ann\""},
      // "Аnn_Lee": a name longer than the smallest blocks, whose mixed
      // word lies blocks before the name's end.
      {"1\n\xD0\x90nn_Lee 9 8 7 6 5\n",
       "warning: corvanta.dat:2: the name of contestant 1, \"\xD0\x90nn_Lee\", mixes Latin "
       "letters with the Cyrillic \"\xD0\x90\" (U+0410), which looks like the Latin \"A\"" +
           told + "\nhint: write line 2 as \"Ann_Lee 9 8 7 6 5\"\n",
       "\xD0\x90nn_Lee 7.00\n", "write the name as \"Ann_Lee\""},
      // "Olga" with a Greek Ο (U+039F), the first on the count's line, which
      // its line keeps; and two more, the next on line 3.
      {"3 \xCE\x9Flga 1 2 3 4 5\nEm\xD0\xB0 1 1 1 1 1\nK\xD0\xB0te 2 2 2 2 2\n",
       "warning: corvanta.dat:1: the name of contestant 1, \"\xCE\x9Flga\", mixes Latin letters "
       "with the Greek \"\xCE\x9F\" (U+039F), which looks like the Latin \"O\"" +
           told +
           " (2 more names mix alphabets, the next on line 2)\nhint: write line 1 as \"3 Olga 1 2 "
           "3 4 5\"\n",
       "\xCE\x9Flga 3.00\nEm\xD0\xB0 1.00\nK\xD0\xB0te 2.00\n", "write the name as \"Olga\""},
      // "Иван" with a Latin a: a Cyrillic word, told the other way round,
      // with no line to write.
      {"1\n\xD0\x98\xD0\xB2"
       "a\xD0\xBD 1 2 3 4 5\n",
       "warning: corvanta.dat:2: the name of contestant 1, \"\xD0\x98\xD0\xB2"
       "a\xD0\xBD\", "
       "mixes Cyrillic letters with the Latin \"a\" (U+0061), which looks like the Cyrillic "
       "\"\xD0\xB0\"" +
           told + "\nhint: write the name in one alphabet\n",
       "\xD0\x98\xD0\xB2"
       "a\xD0\xBD 3.00\n"},
      // "quinn" with the Cyrillic ԛ (U+051B), of the last of their lead bytes.
      {"1\n\xD4\x9Buinn 1 2 3 4 5\n",
       "warning: corvanta.dat:2: the name of contestant 1, \"\xD4\x9Buinn\", mixes Latin letters "
       "with the Cyrillic \"\xD4\x9B\" (U+051B), which looks like the Latin \"q\"" +
           told + "\nhint: write line 2 as \"quinn 1 2 3 4 5\"\n",
       "\xD4\x9Buinn 3.00\n", "write the name as \"quinn\""},
      // A Latin word with a Cyrillic letter that looks like none (Ж): told,
      // but which letter was meant is not plain.
      {"1\nP\xD0\xB5\xD0\x96y 1 2 3 4 5\n",
       "warning: corvanta.dat:2: the name of contestant 1, \"P\xD0\xB5\xD0\x96y\", mixes Latin "
       "letters with the Cyrillic \"\xD0\xB5\" (U+0435), which looks like the Latin \"e\"" +
           told + "\nhint: write the name in one alphabet\n",
       "P\xD0\xB5\xD0\x96y 3.00\n"},
      // A Cyrillic word with a Latin letter that looks like none of its
      // letters (f): no look-alike, none told.
      {"1\n\xD0\x98\xD0\xB2"
       "f\xD0\xBD 1 2 3 4 5\n",
       "",
       "\xD0\x98\xD0\xB2"
       "f\xD0\xBD 3.00\n"},
      // Of one alphabet each, or of two in words of their own, accents, a
      // tab between the words, CR LF: none told.
      {"4\r\n\xD0\x9F\xD1\x91\xD1\x82\xD1\x80\t1 2 3 4 5\r\nIvan_\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80"
       "\xD0\xBE\xD0\xB2 1 2 3 4 5\r\nJos\xC3\xA9 1 2 3 4 5\r\n\xCE\x9F\xCE\xBB\xCE\xB3\xCE\xB1 "
       "1 2 3 4 5\r\n",
       "",
       "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80 3.00\nIvan_\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE"
       "\xD0\xB2 3.00\nJos\xC3\xA9 3.00\n\xCE\x9F\xCE\xBB\xCE\xB3\xCE\xB1 3.00\n"},
  };
  for (const MixCase& c : cases) {
    // In blocks smaller than a line, the name's line may not be held
    // whole, nor then written.
    expectEveryReadWarns(c.contest, c.warnings, withHint(c.warnings, c.unheldHint), c.results);
  }
}

// The edit, made as data to the line it names, gives the contest meant,
// and the warning is told no more.
TEST(MixedScriptName, ItsEditGivesTheContestMeant) {
  const struct {
    std::string contest, meant;
  } cases[] = {
      {"2\nBob 1 2 3 4 5\n\xD0\x90nn 9 8 7 6 5\n", "2\nBob 1 2 3 4 5\nAnn 9 8 7 6 5\n"},
      // The word that mixes them before another of the name's, kept as it is.
      {"2\n\xD0\x90nn_Lee 9 8 7 6 5\nBob 1 2 3 4 5\n", "2\nAnn_Lee 9 8 7 6 5\nBob 1 2 3 4 5\n"},
      // "Olaf" with a Greek Ο and a Cyrillic а, on the count's line.
      {"1 \xCE\x9Fl\xD0\xB0"
       "f 1 2 3 4 5\n",
       "1 Olaf 1 2 3 4 5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contest);
    StringSource source(c.contest);
    StringSink results;
    const RunOutcome outcome = runContest(source, results, RunSettings{});
    ASSERT_EQ(outcome.findings.all().size(), 1u);
    const Diagnostic& finding = outcome.findings.all()[0];
    EXPECT_EQ(finding.rule, "mixed-script-name");
    ASSERT_EQ(finding.edits.size(), 1u);
    const ProposedEdit& edit = finding.edits[0];
    ASSERT_EQ(edit.kind, ProposedEdit::Kind::kWriteLine);
    std::string edited;
    long line = 1;
    std::size_t start = 0;
    for (std::size_t end; (end = c.contest.find('\n', start)) != std::string::npos;
         start = end + 1, ++line) {
      edited += (line == edit.line ? edit.text : c.contest.substr(start, end - start)) + "\n";
    }
    EXPECT_EQ(edited, c.meant);
    StringSource again(edited);
    StringSink meantResults;
    const RunOutcome after = runContest(again, meantResults, RunSettings{});
    EXPECT_EQ(after.status, 0);
    EXPECT_TRUE(after.findings.all().empty()) << after.findings.text();
  }
}

}  // namespace
