#include "whitespace_map.h"

#include <cstring>

BlockMap mapWhitespacePlain(const char* text, std::size_t chunks, std::uint64_t* bits) {
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    const char* const bytes = text + chunk * 64;
    std::uint64_t spaces = 0;
    for (unsigned i = 0; i < 64; ++i) {
      const char c = bytes[i];
      spaces |= std::uint64_t{c == ' ' || (c >= '\t' && c <= '\r')} << i;
    }
    bits[chunk] = spaces;
  }
  // The line ends in a loop of their own, which the compiler can make run
  // many bytes at a time: line feeds, and carriage returns not followed by
  // one only where there are any, as in few files.
  const bool returns = std::memchr(text, '\r', chunks * 64) != nullptr;
  std::size_t lineEnds = 0;
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    const char* const bytes = text + chunk * 64;
    std::uint8_t ends = 0;  // summed a byte at a time, which vectorizes well
    if (returns) {
      for (unsigned i = 0; i < 64; ++i) {
        ends += (bytes[i] == '\n') | ((bytes[i] == '\r') & (bytes[i + 1] != '\n'));
      }
    } else {
      for (unsigned i = 0; i < 64; ++i) ends += bytes[i] == '\n';
    }
    lineEnds += ends;
  }
  unsigned char high = 0;
  bool controls = false, marks = false;
  for (std::size_t i = 0; i < chunks * 64; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    high |= byte;
    controls |= (byte < 0x20 && !(byte >= '\t' && byte <= '\r')) || byte == 0x7F;
    marks |= byte == '\'' || byte == '"' || byte == '`' || byte == ':' || byte == '=' ||
             byte == ')' || byte == '#';
  }
  return {lineEnds, high >= 0x80, controls, marks};
}

WhitespaceMapper fastestWhitespaceMapper() {
  static const WhitespaceMapper fastest = whitespaceMappers().front().map;
  return fastest;
}
