#include "whitespace_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "contest_reader.h"
#include "unicode_text.h"

namespace {

// Every byte value at every place in a chunk, and random text over many
// chunks: each mapper marks exactly the bytes isSpace takes for whitespace,
// and counts the line ends as the report does, for any number of chunks
// (the SIMD mappers sum their counts every few hundred).
TEST(WhitespaceMap, EveryMapperMarksExactlyTheWhitespaceAndCountsTheLineEnds) {
  std::string text;
  for (int round = 0; round < 64; ++round) {
    for (int c = 0; c < 256; ++c) text += static_cast<char>((c + round) % 256);
  }
  std::mt19937 random(3);
  const char likely[] =
      " \t\n\n\r\r\v\f\r\x08\x0E\x1F!\x7F\x80\x89\x8A\xA0\xFF"
      "a0.";
  while (text.size() % 64 != 0 || text.size() < std::size_t{64} * 1024) {
    text += likely[random() % (sizeof likely - 1)];
  }
  const std::size_t chunks = text.size() / 64;
  text += '\n';  // the byte after the last chunk, which tells whether a carriage return ends a line
  auto lineEnds = [&text](std::size_t chunks) {
    std::size_t ends = 0;
    for (std::size_t i = 0; i < chunks * 64; ++i) {
      ends += text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n');
    }
    return ends;
  };
  ASSERT_GE(whitespaceMappers().size(), 1u);
  EXPECT_STREQ(whitespaceMappers().back().name, "plain");
  for (const NamedWhitespaceMapper& mapper : whitespaceMappers()) {
    SCOPED_TRACE(mapper.name);
    std::vector<std::uint64_t> bits(chunks + 1, 0x5A5A5A5A5A5A5A5A);
    EXPECT_EQ(mapper.map(text.data(), chunks, bits.data()).lineEnds, lineEnds(chunks));
    int wrong = 0;
    for (std::size_t i = 0; i < chunks * 64; ++i) {
      const bool marked = (bits[i / 64] >> (i % 64)) & 1;
      if (marked != isWhitespace(text[i]) && ++wrong <= 5) {
        ADD_FAILURE() << "byte " << i << " (0x" << std::hex << (text[i] & 0xFF) << ")";
      }
    }
    EXPECT_EQ(bits[chunks], 0x5A5A5A5A5A5A5A5Au) << "written past the last chunk";
    for (std::size_t some : {1, 2, 63, 64, 127, 128, 255, 300}) {
      SCOPED_TRACE(some);
      EXPECT_EQ(mapper.map(text.data(), some, bits.data()).lineEnds, lineEnds(some));
    }
    // Without a carriage return, as most files are.
    std::string lineFeeds = text;
    std::replace(lineFeeds.begin(), lineFeeds.end(), '\r', 'r');
    std::swap(text, lineFeeds);
    EXPECT_EQ(mapper.map(text.data(), chunks, bits.data()).lineEnds, lineEnds(chunks));
    std::swap(text, lineFeeds);
  }
}

// Whether a byte is beyond ASCII, wherever the one byte is, with carriage
// returns in the block or none.
TEST(WhitespaceMap, EveryMapperSeesAByteBeyondAscii) {
  for (const NamedWhitespaceMapper& mapper : whitespaceMappers()) {
    SCOPED_TRACE(mapper.name);
    for (const char* line : {"Dana 9 8 7 6 5\n", "Dana 9 8 7 6 5\r\n"}) {
      constexpr std::size_t kChunks = 600;
      std::string text;
      while (text.size() < kChunks * 64) text += line;
      text.resize(kChunks * 64);
      text += '\n';
      std::vector<std::uint64_t> bits(kChunks + 1);
      EXPECT_FALSE(mapper.map(text.data(), kChunks, bits.data()).beyondAscii);
      for (std::size_t at :
           {std::size_t{0}, std::size_t{31}, std::size_t{32}, std::size_t{63}, std::size_t{64},
            std::size_t{8191}, std::size_t{8192}, kChunks * 64 - 1}) {
        SCOPED_TRACE(at);
        for (char high : {'\x80', '\xEF', '\xFF'}) {
          std::swap(text[at], high);
          EXPECT_TRUE(mapper.map(text.data(), kChunks, bits.data()).beyondAscii);
          std::swap(text[at], high);
        }
      }
    }
  }
}

}  // namespace

namespace {

// Whether a byte is a control other than whitespace, or DEL, wherever the
// one byte is; whitespace and bytes beyond ASCII are none.
TEST(WhitespaceMap, EveryMapperSeesAControlByte) {
  for (const NamedWhitespaceMapper& mapper : whitespaceMappers()) {
    SCOPED_TRACE(mapper.name);
    for (const char* line : {"Dana 9 8 7 6 5\n", "Dana\t9 8 7\v6\f5\r\n", "Jos\xC3\xA9 \xFF 5\n"}) {
      constexpr std::size_t kChunks = 600;
      std::string text;
      while (text.size() < kChunks * 64) text += line;
      text.resize(kChunks * 64);
      text += '\n';
      std::vector<std::uint64_t> bits(kChunks + 1);
      EXPECT_FALSE(mapper.map(text.data(), kChunks, bits.data()).controls);
      for (std::size_t at : {std::size_t{0}, std::size_t{17}, std::size_t{63}, std::size_t{8192},
                             kChunks * 64 - 1}) {
        SCOPED_TRACE(at);
        for (char control : {'\x00', '\x01', '\x08', '\x0E', '\x1B', '\x1F', '\x7F'}) {
          std::swap(text[at], control);
          EXPECT_TRUE(mapper.map(text.data(), kChunks, bits.data()).controls);
          std::swap(text[at], control);
        }
      }
    }
  }
}

// Whether a byte may decorate a name (isNameMarkByte), wherever the one
// byte is; every other byte, ASCII or not, is none.
TEST(WhitespaceMap, EveryMapperSeesAByteThatMayDecorateAName) {
  for (const NamedWhitespaceMapper& mapper : whitespaceMappers()) {
    SCOPED_TRACE(mapper.name);
    constexpr std::size_t kChunks = 600;
    std::string text;
    while (text.size() < kChunks * 64) text += "Jos\xC3\xA9 9.5 8 7 6 5\r\n";
    text.resize(kChunks * 64);
    text += '\n';
    std::vector<std::uint64_t> bits(kChunks + 1);
    EXPECT_FALSE(mapper.map(text.data(), kChunks, bits.data()).marks);
    for (std::size_t at : {std::size_t{0}, std::size_t{31}, std::size_t{63}, kChunks * 64 - 1}) {
      SCOPED_TRACE(at);
      for (int byte = 0; byte < 256; ++byte) {
        char c = static_cast<char>(byte);
        std::swap(text[at], c);
        EXPECT_EQ(mapper.map(text.data(), kChunks, bits.data()).marks,
                  isNameMarkByte(static_cast<unsigned char>(byte)))
            << byte;
        std::swap(text[at], c);
      }
    }
  }
}

}  // namespace
