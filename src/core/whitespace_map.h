// Which bytes of a block separate words, as a bitmap, and how many lines end
// in it: the one step of reading that looks at every byte, so it runs 16 or
// 32 bytes at a time where the processor can.
#ifndef CONTEST_SCORER_WHITESPACE_MAP_H_
#define CONTEST_SCORER_WHITESPACE_MAP_H_

#include <cstddef>
#include <cstdint>
#include <vector>

// What a mapper tells of the bytes besides their whitespace.
struct BlockMap {
  std::size_t lineEnds = 0;  // a line feed, or a carriage return not followed by one
  bool beyondAscii = false;  // a byte is 0x80 or more
  bool controls = false;     // a byte is a control other than whitespace, or DEL
  bool marks = false;        // a byte may decorate a name (isNameMarkByte)
};

// Sets bit i % 64 of bits[i / 64] if byte i of the `chunks` * 64 bytes at
// `text` is whitespace (space, tab, line feed, vertical tab, form feed,
// carriage return) and clears it otherwise. Returns how many of the bytes end
// a line (the byte after the last chunk tells for the last byte), whether
// any is beyond ASCII, whether any is a control byte other than
// whitespace, or DEL (isControlByte), and whether any may decorate a name
// (isNameMarkByte). REQUIRES: that byte can be read.
using WhitespaceMapper = BlockMap (*)(const char* text, std::size_t chunks, std::uint64_t* bits);

struct NamedWhitespaceMapper {
  const char* name;  // "plain", "sse2", "avx2", "simd128"
  WhitespaceMapper map;
};

// A byte at a time; runs on any processor.
BlockMap mapWhitespacePlain(const char* text, std::size_t chunks, std::uint64_t* bits);

// The mappers this build can run on this processor, the fastest first; the
// plain loop is always there, last. A build without SIMD has it alone.
std::vector<NamedWhitespaceMapper> whitespaceMappers();

// The first of whitespaceMappers(), chosen once.
WhitespaceMapper fastestWhitespaceMapper();

#endif  // CONTEST_SCORER_WHITESPACE_MAP_H_
