/*
 * Checks that words read through a ContestStream, and the byte offsets it reports, match the
 * source text. Each test wraps a string's stream buffer and compares what readWord leaves in the
 * word with words known beforehand. The random text has a fixed seed, so a failure repeats.
 */
#include "contest_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

TEST(ContestStream, SplitsOnEveryKindOfWhitespace) {
  std::istringstream text(
      " \t\xEF\xBB\xBF"
      "Dana\r\n9.5\v8\f7\n\n  Zo\xC3\xAB\x01!  ");
  ContestStream in(*text.rdbuf());
  std::string word;
  // The literal breaks after \xBF because a hex escape takes every hex digit that follows, and D
  // and a are both hex digits.
  for (const char* expected : {"\xEF\xBB\xBF"
                               "Dana",
                               "9.5", "8", "7", "Zo\xC3\xAB\x01!"}) {
    ASSERT_TRUE(in.readWord(word));
    EXPECT_EQ(word, expected);
  }
  EXPECT_FALSE(in.readWord(word));
  EXPECT_EQ(word, "");
  EXPECT_FALSE(in.readWord(word));
}

// Words and whitespace runs of every length, across many blocks, split as a
// plain byte-by-byte reading splits them; offsets count every byte.
TEST(ContestStream, MatchesAPlainSplitAcrossBlocks) {
  std::mt19937 random(7);
  std::string text;
  std::vector<std::string> words;
  const char spaces[] = " \t\n\v\f\r";
  while (text.size() < 1'500'000) {
    // One draw in four can reach 299,999 bytes, more than the largest block of 262,144, so words
    // can span blocks at each block size.
    std::size_t length = random() % 4 == 0 ? random() % 300'000 : 1 + random() % 12;
    std::string word(std::max<std::size_t>(length, 1), 'a' + random() % 26);
    words.push_back(word);
    text += word;
    for (std::size_t n = 1 + random() % 3; n > 0; --n) text += spaces[random() % 6];
  }
  for (std::size_t blockSize : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 18}) {
    SCOPED_TRACE(blockSize);
    std::istringstream source(text);
    ContestStream in(*source.rdbuf(), blockSize);
    std::string word;
    std::size_t end = 0;
    for (const std::string& expected : words) {
      ASSERT_TRUE(in.readWord(word));
      ASSERT_EQ(word, expected);
      // Only whitespace lies between the last end and the next word, so the first match is that
      // word.
      end = text.find(expected, end) + expected.size();
      ASSERT_EQ(in.offset(), static_cast<std::streamoff>(end));
    }
    EXPECT_FALSE(in.readWord(word));
    EXPECT_EQ(in.offset(), static_cast<std::streamoff>(text.size()));
  }
}

TEST(ContestStream, SeeksBackForReports) {
  std::istringstream source("3\nDana 9.5 8 7 6.5 10\n");
  ContestStream in(*source.rdbuf());
  std::string word;
  in.readWord(word);
  in.readWord(word);
  // "3\n" fills bytes 0 and 1 and "Dana" bytes 2 to 5, so the position is 6.
  EXPECT_EQ(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in), 6);
  EXPECT_EQ(in.rdbuf()->pubseekpos(2, std::ios::in), 2);
  EXPECT_EQ(in.rdbuf()->sbumpc(), 'D');
  ASSERT_TRUE(in.readWord(word));
  EXPECT_EQ(word, "ana");
  EXPECT_EQ(in.offset(), 6);
}

}  // namespace
