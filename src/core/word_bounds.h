// The bounds of the words of a block, as the reader keeps them and its line
// scorer reads them: bit i % 64 of bounds[i / 64] is set where byte i starts
// or ends a word. Both look at them 64 bits at a time, from any byte.
#ifndef CONTEST_SCORER_WORD_BOUNDS_H_
#define CONTEST_SCORER_WORD_BOUNDS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

// How many bits of the bounds one look holds at least: it starts at a whole
// byte of the map, up to 7 bits before where it looks.
inline constexpr std::size_t kWindowReach = 64 - 7;

// The bounds from byte `at` on, bit 0 for that byte: kWindowReach bits at
// least, then clear bits. REQUIRES: the 8 bytes of `bounds` from byte
// at / 8 on can be read.
inline std::uint64_t boundsAt(const std::uint64_t* bounds, std::size_t at) {
  std::uint64_t window = 0;
  std::memcpy(&window, reinterpret_cast<const unsigned char*>(bounds) + at / 8, sizeof window);
  if constexpr (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) window = __builtin_bswap64(window);
  return window >> (at % 8);
}

#endif  // CONTEST_SCORER_WORD_BOUNDS_H_
