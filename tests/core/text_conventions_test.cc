#include "text_conventions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Off Windows a file is taken for UTF-8 alone: no byte beyond ASCII stands
// for a character of a code page, so each is shown escaped.
TEST(AnsiCodePoint, StandsForNoCharacterOffWindows) {
  if (kOnWindows) GTEST_SKIP() << "the code page is Windows'";
  std::vector<int> standing;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (ansiCodePoint(static_cast<unsigned char>(byte)) != 0) standing.push_back(byte);
  }
  EXPECT_EQ(standing, std::vector<int>{});
}

TEST(TextLineEnd, IsTheSystemsOwn) {
  EXPECT_EQ(std::string(kTextLineEnd), kOnWindows ? "\r\n" : "\n");
}

}  // namespace
