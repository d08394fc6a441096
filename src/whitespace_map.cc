#include "whitespace_map.h"

void mapWhitespacePlain(const char* text, std::size_t chunks, std::uint64_t* bits) {
  for (std::size_t chunk = 0; chunk < chunks; ++chunk, text += 64) {
    std::uint64_t spaces = 0;
    for (unsigned i = 0; i < 64; ++i) {
      const char c = text[i];
      spaces |= std::uint64_t{c == ' ' || (c >= '\t' && c <= '\r')} << i;
    }
    bits[chunk] = spaces;
  }
}

WhitespaceMapper fastestWhitespaceMapper() { return whitespaceMappers().front().map; }
