#include "contest_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <regex>

#include "rules.h"
#include "unicode_text.h"

namespace {

// Every word of `text` with its offset, as the reader hands them out.
std::vector<std::pair<std::string, std::int64_t>> wordsOf(
    const std::string& text, std::size_t blockSize = 1 << 16,
    WhitespaceMapper map = fastestWhitespaceMapper()) {
  StringSource source(text);
  WordScanner reader(source, blockSize, map);
  std::vector<std::pair<std::string, std::int64_t>> words;
  Word word;
  while (reader.readWord(&word) && !word.text.empty()) {
    words.emplace_back(word.text, word.offset);
  }
  EXPECT_EQ(reader.error(), "");
  words.emplace_back("<end>", word.offset);
  return words;
}

using Words = std::vector<std::pair<std::string, std::int64_t>>;

TEST(ContestReader, SplitsOnEveryKindOfWhitespaceAndSkipsOneByteOrderMark) {
  struct Case {
    std::string text;
    Words words;  // the last is the end, just past the last word
  } cases[] = {
      {" \tDana\r\n9.5\v8\f7\n\n  Zo\xC3\xAB\x01!  ",
       {{"Dana", 2}, {"9.5", 8}, {"8", 12}, {"7", 14}, {"Zo\xC3\xAB\x01!", 19}, {"<end>", 25}}},
      {"\xEF\xBB\xBF"
       "3 x",
       {{"3", 3}, {"x", 5}, {"<end>", 6}}},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "3",
       {{"\xEF\xBB\xBF"
         "3",
         3},
        {"<end>", 7}}},
      {" 3 \xEF\xBB\xBF", {{"3", 1}, {"\xEF\xBB\xBF", 3}, {"<end>", 6}}},
      {"\xEF\xBB\xBF", {{"<end>", 0}}},
      {"", {{"<end>", 0}}},
      {" \n ", {{"<end>", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (const NamedWhitespaceMapper& mapper : whitespaceMappers()) {
      for (std::size_t blockSize : {1, 2, 3, 4, 1 << 16}) {
        EXPECT_EQ(wordsOf(c.text, blockSize, mapper.map), c.words)
            << mapper.name << ", block size " << blockSize;
      }
    }
  }
}

// Where blocks and the map's 64-byte chunks end: a word ending exactly at
// the end of a block or a chunk, or starting just after; a block of nothing
// but whitespace; a word over several chunks.
TEST(ContestReader, FindsWordsAtTheEdgesOfBlocksAndChunks) {
  for (std::size_t blockSize : {64, 100, 128}) {
    const std::string block(blockSize, ' ');
    const std::string full(blockSize, 'w');
    struct Case {
      std::string text;
      Words words;
    } cases[] = {
        {full + " y", {{full, 0}, {"y", blockSize + 1}, {"<end>", blockSize + 2}}},
        {full + "\n", {{full, 0}, {"<end>", blockSize}}},
        {full.substr(1) + " y", {{full.substr(1), 0}, {"y", blockSize}, {"<end>", blockSize + 1}}},
        {std::string("a").append(block).append(block).append("b"),
         {{"a", 0}, {"b", 2 * blockSize + 1}, {"<end>", 2 * blockSize + 2}}},
        {std::string(block).append(full).append(full).append(" z"),
         {{full + full, blockSize}, {"z", 3 * blockSize + 1}, {"<end>", 3 * blockSize + 2}}},
        {std::string(63, 'a') + " b" + std::string(62, ' ') + "c",
         {{std::string(63, 'a'), 0}, {"b", 64}, {"c", 127}, {"<end>", 128}}},
    };
    for (const Case& c : cases) {
      for (const NamedWhitespaceMapper& mapper : whitespaceMappers()) {
        SCOPED_TRACE(std::string(mapper.name) + ", block size " + std::to_string(blockSize));
        EXPECT_EQ(wordsOf(c.text, blockSize, mapper.map), c.words);
      }
    }
  }
}

// The file's first word starts its line however far the reading has gone;
// a word after more whitespace than is held is taken for one that does not.
TEST(WordScanner, TellsALineStartBeyondTheBytesHeld) {
  const std::string text = "3" + std::string(WordScanner::kHeld + 200, ' ') + "x";
  StringSource source(text);
  WordScanner scanner(source, 64, fastestWhitespaceMapper());
  Word word;
  ASSERT_TRUE(scanner.readWord(&word));
  ASSERT_TRUE(scanner.readWord(&word));
  ASSERT_EQ(word.text, "x");
  ASSERT_GT(scanner.heldStart(), 1);
  EXPECT_TRUE(scanner.startsLine(0));
  EXPECT_FALSE(scanner.startsLine(word.offset));
}

// Words and whitespace runs of many lengths, some longer than the map's
// 64-byte chunks, across many blocks, split as a plain byte-by-byte reading
// splits them, by every mapper.
TEST(ContestReader, MatchesAPlainSplitAcrossBlocks) {
  std::mt19937 random(7);
  std::string text;
  Words expected;
  const char spaces[] = " \t\n\v\f\r";
  while (text.size() < 1'500'000) {
    std::size_t length = random() % 8 == 0 ? 4000 + random() % 97 : 1 + random() % 12;
    std::size_t gap = random() % 16 == 0 ? 60 + random() % 140 : 1 + random() % 3;
    std::string word(length, static_cast<char>('a' + random() % 26));
    expected.emplace_back(word, text.size());
    text += word;
    for (std::size_t n = gap; n > 0; --n) text += spaces[random() % 6];
  }
  expected.emplace_back("<end>", text.find_last_not_of(spaces) + 1);
  for (const NamedWhitespaceMapper& mapper : whitespaceMappers()) {
    for (std::size_t blockSize : {1, 7, 63, 64, 65, 4096, 1 << 16}) {
      SCOPED_TRACE(std::string(mapper.name) + ", block size " + std::to_string(blockSize));
      EXPECT_TRUE(wordsOf(text, blockSize, mapper.map) == expected);
    }
  }
}

// A source that gives one byte a read, as a pipe may give fewer than asked.
class TrickleSource : public ByteSource {
 public:
  explicit TrickleSource(std::string_view bytes) : bytes_(bytes) {}
  bool read(char* data, std::size_t size, std::size_t* got, std::string* /*err*/) override {
    *got = std::min<std::size_t>({size, bytes_.size(), 1});
    bytes_.copy(data, *got);
    bytes_.remove_prefix(*got);
    return true;
  }

 private:
  std::string_view bytes_;
};

// A source whose first read gives one byte and each read after it as many as
// asked, as a pipe may: the reader never asks for more than its block holds.
class OneByteFirstSource : public ByteSource {
 public:
  explicit OneByteFirstSource(std::string_view bytes) : bytes_(bytes) {}
  bool read(char* data, std::size_t size, std::size_t* got, std::string* /*err*/) override {
    mostAsked = std::max(mostAsked, size);
    *got = std::min<std::size_t>(first_ ? 1 : size, bytes_.size());
    first_ = false;
    bytes_.copy(data, *got);
    bytes_.remove_prefix(*got);
    return true;
  }
  std::size_t mostAsked = 0;

 private:
  std::string_view bytes_;
  bool first_ = true;
};

TEST(ContestReader, AsksForNoMoreThanItsBlockHolds) {
  constexpr std::size_t kBlock = 4096;
  std::string text = "2";
  while (text.size() < 3 * kBlock) text += " Dana";
  OneByteFirstSource source(text);
  ContestRecords records;
  ContestReader reader(source, records, kBlock);
  Word word;
  std::size_t words = 0;
  while (reader.readWord(&word) && !word.text.empty()) ++words;
  EXPECT_EQ(words, 1 + (text.size() - 1) / 5);
  EXPECT_LE(source.mostAsked, kBlock);
}

TEST(ContestReader, TakesShortReadsAsTheyCome) {
  std::string text =
      "\xEF\xBB\xBF"
      "2 Dana\t9.5\r\n" +
      std::string(kLongestWord, 'w') + " x";
  TrickleSource source(text);
  ContestRecords records;
  ContestReader reader(source, records, 4096);
  Words words;
  Word word;
  while (reader.readWord(&word) && !word.text.empty()) words.emplace_back(word.text, word.offset);
  EXPECT_TRUE(words == (Words{{"2", 3},
                              {"Dana", 5},
                              {"9.5", 10},
                              {std::string(kLongestWord, 'w'), 15},
                              {"x", 16 + static_cast<std::int64_t>(kLongestWord)}}));
}

// A word of the longest length passes whole, however the blocks fall.
TEST(ContestReader, KeepsAWordOfTheLongestLengthWhole) {
  for (std::size_t blockSize : {std::size_t{5}, std::size_t{4096}, std::size_t{1} << 18}) {
    SCOPED_TRACE(blockSize);
    std::string name(kLongestWord, 'n');
    std::string text = "1 " + name + " 1 2 3 4 5";
    StringSource source(text);
    ContestRecords records;
    ContestReader in(source, records, blockSize);
    std::int32_t count = 0;
    ASSERT_TRUE(readContestantCount(in, count));
    EXPECT_EQ(readContestantName(in), name);
  }
}

// A word too long that runs across blocks comes cut one byte past the limit,
// so that no word can make the reader grow without bound.
TEST(ContestReader, CutsAWordTooLong) {
  for (std::size_t blockSize : {std::size_t{5}, std::size_t{4096}, std::size_t{4098}}) {
    SCOPED_TRACE(blockSize);
    std::string text = "3 " + std::string(kLongestWord + 1, 'x') + " 5";
    StringSource source(text);
    ContestRecords records;
    ContestReader reader(source, records, blockSize);
    Word word;
    ASSERT_TRUE(reader.readWord(&word));
    ASSERT_TRUE(reader.readWord(&word));
    EXPECT_EQ(word.text, std::string(kLongestWord + 1, 'x'));
    EXPECT_EQ(word.offset, 2);
  }
}

// Past a word too long, cut, the words go on in file order: the rest of it
// may come as words of its own, but no byte is handed out twice, however the
// blocks fall (one short of a chunk's multiple among them).
TEST(WordScanner, GoesOnInFileOrderPastAWordTooLong) {
  const std::string text = "3 " + std::string(kLongestWord + 900, 'x') + " 5 6";
  for (std::size_t blockSize : {64, 127, 191, 4095, 4096, 4098}) {
    SCOPED_TRACE(blockSize);
    const Words words = wordsOf(text, blockSize);
    ASSERT_GE(words.size(), 4u);
    EXPECT_EQ(words[1],
              (std::pair<std::string, std::int64_t>{std::string(kLongestWord + 1, 'x'), 2}));
    for (std::size_t i = 1; i < words.size(); ++i) {
      EXPECT_GE(words[i].second,
                words[i - 1].second + static_cast<std::int64_t>(words[i - 1].first.size()))
          << words[i].first.size() << " bytes at " << words[i].second;
    }
    const std::int64_t five = static_cast<std::int64_t>(text.size()) - 3;
    EXPECT_EQ(words[words.size() - 3], (std::pair<std::string, std::int64_t>{"5", five}));
    EXPECT_EQ(words[words.size() - 2], (std::pair<std::string, std::int64_t>{"6", five + 2}));
  }
}

// A source that fails after some bytes, as a disk may.
class FailingSource : public ByteSource {
 public:
  explicit FailingSource(std::string_view before) : before_(before) {}
  bool read(char* data, std::size_t size, std::size_t* got, std::string* err) override {
    if (before_.empty()) {
      *err = "cannot read: Input/output error";
      return false;
    }
    *got = std::min(size, before_.size());
    before_.copy(data, *got);
    before_.remove_prefix(*got);
    return true;
  }

 private:
  std::string_view before_;
};

// The words read before the failing read count, however few bytes that
// was: the report says how far the file was read.
TEST(ContestReader, PassesOnAReadError) {
  struct Case {
    const char* before;
    int words;
  };
  const Case cases[] = {
      {"2\nDana 9.5 8 7", 4},  // "7" may yet continue in the block that failed
      {"2 \n", 1},             // as long as a byte order mark, and then the failure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    FailingSource source(c.before);
    WordScanner reader(source, 4, fastestWhitespaceMapper());
    Word word;
    int words = 0;
    while (reader.readWord(&word)) ++words;
    EXPECT_EQ(reader.error(), "cannot read: Input/output error");
    EXPECT_EQ(words, c.words);
  }
}

// A source that fails once, after some bytes, then reads on, as a read
// interrupted by something other than a signal may.
class FailingOnceSource : public ByteSource {
 public:
  FailingOnceSource(std::string_view before, std::string_view after)
      : before_(before), after_(after) {}
  bool read(char* data, std::size_t size, std::size_t* got, std::string* err) override {
    if (before_.empty() && !failed_) {
      failed_ = true;
      *err = "cannot read: Input/output error";
      return false;
    }
    std::string_view& next = before_.empty() ? after_ : before_;
    *got = std::min(size, next.size());
    next.copy(data, *got);
    next.remove_prefix(*got);
    return true;
  }

 private:
  std::string_view before_, after_;
  bool failed_ = false;
};

// A read that fails leaves the lines counted as they were: where the
// reading goes on after it, the lines are numbered on from there.
TEST(WordScanner, CountsTheLinesOnAfterAReadThatFailed) {
  FailingOnceSource source("1\n2\n", "3\n4\n");
  WordScanner scanner(source, 4, fastestWhitespaceMapper());
  Word word;
  std::vector<long> lines;
  while (true) {
    if (!scanner.readWord(&word)) continue;  // the failure, once
    if (word.text.empty()) break;
    lines.push_back(scanner.lineOf(word.offset));
  }
  EXPECT_EQ(scanner.error(), "cannot read: Input/output error");
  EXPECT_EQ(lines, (std::vector<long>{1, 2, 3, 4}));
}

TEST(ReadContestantName, ReturnsEmptyAtEndOfInput) {
  StringSource source("42 Mary Ann\n");
  ContestRecords records;
  ContestReader in(source, records);
  EXPECT_EQ(readContestantName(in), "42");
  EXPECT_EQ(readContestantName(in), "Mary");
  EXPECT_EQ(readContestantName(in), "Ann");
  EXPECT_EQ(readContestantName(in), "");
  EXPECT_EQ(records.mistakes().recorded.at(0).kind, ContestMistake::Kind::kNameMissing);
  EXPECT_EQ(records.mistakes().recorded.at(0).offset, 11);
}

// Names and scores in any order of calls, mixed with readWord, offset() and
// nameOffset(), over lines the line scorer takes and lines it does not: each
// call gives the next word of a plain split, a score its strtod value within
// 0 to 10, and a name stays readable, and where it starts known, until the
// next name, whatever the block size and the line scorer.
TEST(ReadContestantNameAndReadScore, GiveThePlainSplitsWordsInAnyOrderOfCalls) {
  std::mt19937 random(23);
  const char* scores[] = {"9.5", "8", "10", "0", "7.25", ".5", "-1", "11", "9.125", "10.00"};
  std::string text;
  for (int line = 0; line < 400; ++line) {
    text +=
        std::string(1 + random() % (line % 7 == 0 ? 40 : 10), static_cast<char>('a' + line % 26));
    for (int i = 0; i < 5; ++i) text += std::string(" ") + scores[random() % (line % 3 ? 6 : 10)];
    text += line % 11 == 0 ? "   \r\n" : "\n";
  }
  std::vector<std::pair<std::string, std::int64_t>> words;  // the plain split
  for (std::size_t at = text.find_first_not_of(" \r\n"); at != std::string::npos;) {
    const std::size_t end = text.find_first_of(" \r\n", at);
    words.emplace_back(text.substr(at, end - at), static_cast<std::int64_t>(at));
    at = text.find_first_not_of(" \r\n", end);
  }
  std::vector<NamedLineScorer> lineScorers = ::lineScorers();
  lineScorers.push_back({"none", nullptr});
  for (const NamedLineScorer& lines : lineScorers) {
    for (std::size_t blockSize : {64, 300, 1 << 16}) {
      SCOPED_TRACE(std::string(lines.name) + ", block size " + std::to_string(blockSize));
      StringSource source(text);
      ContestRecords records;
      ContestReader in(source, records, blockSize, fastestWhitespaceMapper(), lines.score);
      std::size_t next = 0;
      std::string_view name;
      std::string nameWas;
      std::int64_t nameOffsetWas = 0;
      // Mostly a name and five scores, as the run reads them; now and then
      // a call out of turn.
      for (int turn = 0; next < words.size(); turn = (turn + 1) % 6) {
        unsigned kind = turn == 0 ? 0 : 1;  // a name is due, or a score
        if (random() % 8 == 0) kind = random() % 8;
        const auto& [word, offset] = words[next];
        if (kind == 0) {
          name = readContestantName(in);
          nameWas = word;
          nameOffsetWas = offset;
          ASSERT_EQ(name, word);
        } else if (kind <= 5) {
          double score = -99;
          const char* end = nullptr;
          const double value = std::strtod(word.c_str(), const_cast<char**>(&end));
          const bool number = *end == '\0';
          ASSERT_EQ(readScore(in, score), number) << word;
          if (number) {
            EXPECT_EQ(score, value < 0 || value > 10 ? 0.0 : value) << word;
          }
        } else if (kind == 6) {
          Word read;
          ASSERT_TRUE(in.readWord(&read));
          ASSERT_EQ(read.text, word);
          ASSERT_EQ(read.offset, offset);
        } else {
          ASSERT_EQ(in.offset(), next == 0
                                     ? 0
                                     : words[next - 1].second +
                                           static_cast<std::int64_t>(words[next - 1].first.size()));
          continue;
        }
        ++next;
        if (!nameWas.empty()) {
          ASSERT_EQ(name, nameWas);
          ASSERT_EQ(in.nameOffset(), nameOffsetWas);
        }
      }
      EXPECT_EQ(readContestantName(in), "");
    }
  }
}

// Reads the whole of `contest`, which must read without a mistake, with
// every line scorer and none, in blocks of several sizes, and hands what
// each reader reported and its block size to `check`.
template <typename Check>
void readEveryWay(const std::string& contest, Check check,
                  const std::vector<NameCheck>& checks = {}) {
  std::vector<NamedLineScorer> lineScorers = ::lineScorers();
  lineScorers.push_back({"none", nullptr});
  for (const NamedLineScorer& lines : lineScorers) {
    for (std::size_t blockSize : {64, 300, 1 << 16}) {
      SCOPED_TRACE(std::string(lines.name) + ", block size " + std::to_string(blockSize) + ": " +
                   contest.substr(0, 30));
      StringSource source(contest);
      ContestRecords records(checks);
      ContestReader in(source, records, blockSize, fastestWhitespaceMapper(), lines.score);
      std::int32_t count = 0;
      ASSERT_TRUE(readContestantCount(in, count));
      for (std::int32_t i = 0; i < count; ++i) {
        ASSERT_FALSE(readContestantName(in).empty());
        double score = 0;
        for (int s = 0; s < 5; ++s) ASSERT_TRUE(readScore(in, score));
      }
      check(records, blockSize);
    }
  }
}

// What the name check whose predicate is `holds` held.
const NamesHolding& holding(const ContestRecords& records, bool (*holds)(std::string_view)) {
  for (const NamesHolding& held : records.namesHolding()) {
    if (held.holds == holds) return held;
  }
  static const NamesHolding kNone;
  return kNone;
}

// A name that holds a character that shows as nothing is noted, with its
// line and its contestant, whichever way the reader reads it: in a line the
// line scorer takes, word by word, too long for the short copy, across
// blocks. Such a character outside a name is not; accents are not.
TEST(ContestReader, NotesANameThatHoldsACharacterThatShowsAsNothing) {
  const std::string bom = "\xEF\xBB\xBF", zeroWidth = "\xE2\x80\x8B";
  std::string manyLines;
  for (int i = 0; i < 1499; ++i) manyLines += "Ana 9 8 7 6 5\n";
  const struct {
    std::string contest;
    long line;
    std::int32_t contestant, more;
  } cases[] = {
      {"3\nDana 9 8 7 6 5\n" + bom + "Lee 5 5 5 5 5\nKai" + zeroWidth + " 1 2 3 4 5\n", 3, 2, 1},
      {"2\nRen\xC3\xA9 9 8 7 6 5\nLe" + zeroWidth + " 5 5 5 5 5\n", 3, 2, 0},
      {"1\n" + std::string(40, 'a') + "\xC2\xAD" + "b 9 8 7 6 5\n", 2, 1, 0},
      {"1500\n" + manyLines +
           "\xE2\x81\xA0"
           "Eve 1 1 1 1 1\n",
       1501, 1500, 0},
      {"2\nDana 9 8 7 6 5\nLee 5 5 5 5 5 " + bom + "\n", 0, 0, 0},
      {"2\nDana 9 8 7 6 5\nRen\xC3\xA9"
       "e 5 5 5 5 5\n",
       0, 0, 0},
  };
  for (const auto& c : cases) {
    readEveryWay(c.contest, [&c](const ContestRecords& records, std::size_t) {
      EXPECT_EQ(records.invisible().line, c.line);
      EXPECT_EQ(records.invisible().contestant, c.contestant);
      EXPECT_EQ(records.invisible().namesAfter, c.more);
      if (c.more > 0) {
        EXPECT_EQ(records.invisible().nextLine, 4);
      }
    });
  }
}

// What is valid input but likely a typo is noted whichever way the reader
// reads it (a line the line scorer takes, word by word, across blocks):
// each score outside 0 to 10 with its line, contestant and word (the first
// three, and how many), the first name in quotes and the first with a
// no-break space, each with its line whole.
TEST(ContestReader, NotesWhatIsValidButLikelyATypo) {
  std::string manyLines;
  for (int i = 0; i < 300; ++i) manyLines += "Ana 9 8 7 6 5\n";
  const struct {
    std::string contest;
    std::vector<std::string> outside;  // "line contestant score word"
    std::int64_t outsideCount;
    long quotedLine, noBreakLine;
  } cases[] = {
      {"2\nDana 9 85 7 6 5\nLee 5 5 5 5 -1\n", {"2 1 2 85", "3 2 5 -1"}, 2, 0, 0},
      {"302\n" + manyLines + "Kai 11 9 9 9 10.5\nMax 1 2 3 4 100000\n",
       {"302 301 1 11", "302 301 5 10.5", "303 302 5 100000"},
       3,
       0,
       0},
      {"2\nA 11 12 13 14 15\nB 1 2 3 4 5\n", {"2 1 1 11", "2 1 2 12", "2 1 3 13"}, 5, 0, 0},
      {"302\n" + manyLines + "\"Kai\" 1 2 3 4 5\nMary\xC2\xA0Jane 1 2 3 4 5\n", {}, 0, 302, 303},
      {"2\n\xE2\x80\x9CKai\xE2\x80\x9D 1 2 3 4 5\nO'Neil 1 2 3 4 5\n", {}, 0, 2, 0},
      {"1\nDana 0 10 10.00 -0 0.0\n", {}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    readEveryWay(
        c.contest,
        [&c](const ContestRecords& records, std::size_t blockSize) {
          const ContestTypos typos = records.typos();
          std::vector<std::string> outside;
          for (const TypoSeen& seen : typos.outOfRange) {
            outside.push_back(std::to_string(seen.line) + " " + std::to_string(seen.contestant) +
                              " " + std::to_string(seen.scoreNumber) + " " + seen.word);
          }
          EXPECT_EQ(outside, c.outside);
          EXPECT_EQ(typos.outOfRangeCount, c.outsideCount);
          const NamesHolding& quoted = holding(records, holdsDoubleQuote);
          const NamesHolding& noBreakSpace = holding(records, holdsNoBreakSpace);
          EXPECT_EQ(quoted.first.line, c.quotedLine);
          EXPECT_EQ(noBreakSpace.first.line, c.noBreakLine);
          if (blockSize == 1 << 16 && c.quotedLine == 302) {
            EXPECT_EQ(quoted.first.lineText, "\"Kai\" 1 2 3 4 5");
            EXPECT_EQ(noBreakSpace.first.name, "Mary\xC2\xA0Jane");
          }
        },
        nameChecks());
  }
}

// A name check as data: its finder and its predicate counted (the reader
// is one-threaded, and the tests too), the names it holds kept in order.
struct CheckCalls {
  int finds = 0;
  int looks = 0;
};
CheckCalls gCalls;  // (a function pointer takes no state)

void findHashes(const NameBlock& block, std::vector<std::size_t>* starts) {
  ++gCalls.finds;
  findBytes(block, "#", nullptr, starts);
}
bool holdsHash(std::string_view name) {
  ++gCalls.looks;
  return name.find('#') != std::string_view::npos;
}

// The reader runs a name check of its reporter's on the names that reach
// over a place its finder notes, whichever way it takes them, and keeps the
// first, how many more and the next one's line; a file of plain names has
// the finder run on no block, nor the predicate on any name.
TEST(ContestReader, RunsItsReportersNameChecksOnlyWhereTheirFindersLook) {
  std::string plain = "300\n";
  for (int i = 1; i <= 300; ++i) plain += "Ana_" + std::to_string(i) + " 9 8 7 6 5\n";
  std::string marked = plain;
  marked.replace(marked.find("Ana_150 "), 7, "Ana#150");
  marked.replace(marked.find("Ana_290 "), 7, "Ana#290");
  const NameCheck check{NameBlock::kMarks, findHashes, holdsHash};
  gCalls = {};
  readEveryWay(plain,
               [](const ContestRecords& records, std::size_t) {
                 ASSERT_EQ(records.namesHolding().size(), 1u);
                 EXPECT_EQ(records.namesHolding()[0].first.line, 0);
               },
               {check});
  EXPECT_EQ(gCalls.finds, 0);
  EXPECT_EQ(gCalls.looks, 0);
  readEveryWay(marked,
               [](const ContestRecords& records, std::size_t) {
                 const NamesHolding& held = records.namesHolding()[0];
                 EXPECT_EQ(held.holds, holdsHash);
                 EXPECT_EQ(held.first.line, 151);
                 EXPECT_EQ(held.first.contestant, 150);
                 EXPECT_EQ(held.first.name, "Ana#150");
                 EXPECT_EQ(held.more, 1);
                 EXPECT_EQ(held.nextLine, 291);
                 // The two names, and those read across the blocks around them.
                 EXPECT_GE(gCalls.looks, 2);
                 EXPECT_LE(gCalls.looks, 8);
                 gCalls.looks = 0;
               },
               {check});
  EXPECT_GT(gCalls.finds, 0);
  gCalls = {};
}

// The line of a note is shown as it reads: the file's first line without
// the byte order mark that may start it, and whole where there is none.
TEST(ContestReader, NotesTheFileFirstLineAsItReads) {
  const std::string line = "1 \"Kai\" 1 2 3 4 5";
  for (const std::string& contest : {line + "\n", "\xEF\xBB\xBF" + line + "\n"}) {
    readEveryWay(
        contest,
        [&line](const ContestRecords& records, std::size_t) {
          const NamesHolding& quoted = holding(records, holdsDoubleQuote);
          EXPECT_EQ(quoted.first.line, 1);
          EXPECT_EQ(quoted.first.lineText, line);
        },
        nameChecks());
  }
}

// The names decorated as in a list, whichever way the reader takes them:
// with a mark in the block, or numbered (which no byte tells) anywhere in a
// numbered list; one in double quotes among them; none for O'Neil or 12Ann.
TEST(ContestReader, NotesTheNamesDecoratedAsInAList) {
  std::string numbered = "300\n";
  for (int i = 1; i <= 300; ++i) numbered += std::to_string(i) + ".Ana 9 8 7 6 5\n";
  std::string fixedFirst = "300\n";
  for (int i = 1; i <= 300; ++i) {
    fixedFirst += (i <= 280 ? "" : std::to_string(i) + ")") + std::string("Ana 9 8 7 6 5\n");
  }
  const struct {
    std::string contest;
    std::vector<long> lines;  // of the names noted, kMostDecorated at most
    std::int32_t more;
  } cases[] = {
      {"3\nName=Pia 1 2 3 4 5\nVera: 1 2 3 4 5\n'Ruth' 1 2 3 4 5\n", {2, 3, 4}, 0},
      {"2\n\"Kai\" 1 2 3 4 5\n#2Lee 1 2 3 4 5\n", {2, 3}, 0},
      {"2\n\xE2\x80\x98Kai\xE2\x80\x99 1 2 3 4 5\n\xE2\x80\xB9Lee\xE2\x80\xBA 1 2 3 4 5\n",
       {2, 3},
       0},
      {"3\nO'Neil 1 2 3 4 5\n12Ann 1 2 3 4 5\nAnn:Lee 1 2 3 4 5\n", {}, 0},
      {numbered, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, 280},
      {fixedFirst,
       {282, 283, 284, 285, 286, 287, 288, 289, 290, 291,
        292, 293, 294, 295, 296, 297, 298, 299, 300, 301},
       0},
  };
  for (const auto& c : cases) {
    readEveryWay(c.contest, [&c](const ContestRecords& in, std::size_t) {
      const ContestTypos typos = in.typos();
      std::vector<long> lines;
      for (const TypoSeen& seen : typos.decorated) lines.push_back(seen.line);
      EXPECT_EQ(lines, c.lines);
      EXPECT_EQ(typos.decoratedMore, c.more);
    });
  }
}

TEST(ReadContestantCount, Table) {
  using Kind = ContestMistake::Kind;
  struct Case {
    const char* input;
    bool ok;
    std::int32_t count;  // when ok, else 0
    Kind kind;           // when not ok
    std::int64_t offset;
  } cases[] = {
      {"3\n", true, 3, Kind::kEmpty, 0},
      {"  007 Dana", true, 7, Kind::kEmpty, 0},
      {"+3", true, 3, Kind::kEmpty, 0},
      {"-0", true, 0, Kind::kEmpty, 0},
      {"0", true, 0, Kind::kEmpty, 0},
      {"\xEF\xBB\xBF"
       "2\r\n",
       true, 2, Kind::kEmpty, 0},
      {"2147483647", true, 2147483647, Kind::kEmpty, 0},
      {"2147483648", false, 0, Kind::kCountTooLarge, 0},
      {"\n -2", false, 0, Kind::kCountNegative, 2},
      {"-2147483648", false, 0, Kind::kCountNegative, 0},
      {"-99999999999", false, 0, Kind::kCountNegative, 0},
      {"abc", false, 0, Kind::kCountNotWhole, 0},
      {"3.0", false, 0, Kind::kCountNotWhole, 0},
      {"3x", false, 0, Kind::kCountNotWhole, 0},
      {"+-3", false, 0, Kind::kCountNotWhole, 0},
      {"-", false, 0, Kind::kCountNotWhole, 0},
      {"1e3", false, 0, Kind::kCountNotWhole, 0},
      {"\xEF\xBB"
       "3",
       false, 0, Kind::kCountNotWhole, 0},
      {"", false, 0, Kind::kEmpty, 0},
      {" \r\n\t", false, 0, Kind::kEmpty, 0},
      {"\xEF\xBB\xBF", false, 0, Kind::kEmpty, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    StringSource source(c.input);
    ContestRecords records;
    ContestReader in(source, records);
    std::int32_t count = 0;
    ASSERT_EQ(readContestantCount(in, count), c.ok);
    EXPECT_EQ(count, c.count);
    if (!c.ok) {
      EXPECT_EQ(records.mistakes().recorded.at(0).kind, c.kind);
      EXPECT_EQ(records.mistakes().recorded.at(0).offset, c.offset);
    }
  }
}

TEST(ReadScore, AcceptsWhatExtractionAcceptsAndClampsToZeroToTen) {
  struct Case {
    const char* token;
    double score;
  } cases[] = {
      {"0", 0.0},
      {"10", 10.0},
      {"7.25", 7.25},
      {"+5", 5.0},
      {"-0", 0.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e1", 10.0},
      {"1E+1", 10.0},
      {"25e-1", 2.5},
      {"0.00000000000000000000000000000000000000000000000009e50", 9.0},
      {"10.000000000000000000001", 10.0},  // rounds to 10 before the check
      {"10.00000000000001", 0.0},
      {"10.5", 0.0},
      {"10.01", 0.0},
      {"11", 0.0},
      {"-1", 0.0},
      {"-0.5", 0.0},
      {"1e400", 0.0},
      {"-1e400", 0.0},
      {"1e-400", 0.0},
      {"8.1", 8.1},
      // Fifteen digits take the short path, sixteen must not: a division of
      // a 16-digit integer is no longer exact.
      {"9.58866933300640", 9.58866933300640},
      {"9.588669333006409", 9.588669333006409},
      // A long mantissa must round correctly, not digit by digit.
      {"9.99999999999999999999999999999999999999999", 10.0},
      {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    std::string text = std::string(c.token) + " next";
    StringSource source(text);
    ContestRecords records;
    ContestReader in(source, records);
    double score = -99;
    ASSERT_TRUE(readScore(in, score));
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(readContestantName(in), "next");
  }
}

TEST(ReadScore, RejectsWordsThatAreNotWholeNumbers) {
  for (const char* token : {"Ann", "8,5", "5e", "5e+", "--5", "+-5", ".", "-.", "e5", "nan", "inf",
                            "-inf", "infinity", "0x1p3", "0x10", "5B", "1..2", "1.2.3", "٣"}) {
    SCOPED_TRACE(token);
    std::string text = std::string("  ") + token;
    StringSource source(text);
    ContestRecords records;
    ContestReader in(source, records);
    double score = 4.0;
    EXPECT_FALSE(readScore(in, score));
    EXPECT_EQ(records.mistakes().recorded.at(0).kind, ContestMistake::Kind::kScoreNotNumber);
    EXPECT_EQ(records.mistakes().recorded.at(0).word, token);
    EXPECT_EQ(records.mistakes().recorded.at(0).offset, 2);
    EXPECT_EQ(score, 4.0);
  }
}

TEST(ReadScore, ReportsTheEndJustPastTheLastWord) {
  StringSource source(" 9 \n");
  ContestRecords records;
  ContestReader in(source, records);
  double score = 0;
  EXPECT_TRUE(readScore(in, score));
  EXPECT_FALSE(readScore(in, score));
  EXPECT_EQ(records.mistakes().recorded.at(0).kind, ContestMistake::Kind::kScoreMissing);
  EXPECT_EQ(records.mistakes().recorded.at(0).offset, 2);
  EXPECT_EQ(score, 9.0);
}

// Every short word over the characters of a number: accepted exactly when it
// matches the grammar, with strtod's value (0 beyond a double's range).
TEST(ParseDecimal, AcceptsExactlyTheGrammar) {
  const std::regex grammar(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
  const std::string alphabet = "09+-.eEx";
  std::vector<std::string> words{""};
  for (std::size_t i = 0; i < words.size() && words.size() < 400'000; ++i) {
    if (words[i].size() == 6) break;
    for (char c : alphabet) words.push_back(words[i] + c);
  }
  for (const std::string& word : words) {
    double value = -1;
    bool accepted = parseDecimal(word, value);
    ASSERT_EQ(accepted, std::regex_match(word, grammar)) << word;
    if (accepted) {
      double expected = std::strtod(word.c_str(), nullptr);
      ASSERT_EQ(value, std::isinf(expected) ? 0.0 : expected) << word;
    }
  }
}

// Long mantissas of random digits, which only the exact path gets right.
TEST(ParseDecimal, RoundsLongMantissasAsStrtodDoes) {
  std::mt19937_64 random(3);
  for (int i = 0; i < 200'000; ++i) {
    std::string word = std::to_string(random() % 10) + ".";
    for (std::size_t n = 1 + random() % 20; n > 0; --n)
      word += static_cast<char>('0' + random() % 10);
    double value = -1;
    ASSERT_TRUE(parseDecimal(word, value));
    ASSERT_EQ(value, std::strtod(word.c_str(), nullptr)) << word;
  }
}

}  // namespace
