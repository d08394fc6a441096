/*
 * Maps whitespace to bits, one 64-bit word per 64-byte chunk, and counts line ends.
 */
#include "whitespace_map.h"

std::size_t mapWhitespacePlain(const char* text, std::size_t chunks, std::uint64_t* bits) {
  std::size_t lineEnds = 0;
  for (std::size_t chunk = 0; chunk < chunks; ++chunk, text += 64) {
    std::uint64_t spaces = 0;
    for (unsigned i = 0; i < 64; ++i) {
      const char c = text[i];
      spaces |= std::uint64_t{c == ' ' || (c >= '\t' && c <= '\r')} << i;
      // "\r\n" counts once, at its "\n"; a "\r" ending the last chunk reads one byte beyond it.
      lineEnds += c == '\n' || (c == '\r' && text[i + 1] != '\n');
    }
    bits[chunk] = spaces;
  }
  return lineEnds;
}

WhitespaceMapper fastestWhitespaceMapper() { return whitespaceMappers().front().map; }
