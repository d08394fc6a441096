// WebAssembly's 128-bit SIMD, for the page. A module runs on an engine
// that has every instruction in it or on none, so this mapper is built in
// (with -msimd128 for this file alone) rather than chosen as the page runs:
// the page needs a browser with WebAssembly SIMD, as every current one has.
#include <wasm_simd128.h>

#include <algorithm>

#include "whitespace_map.h"

namespace {

// The line ends are counted in byte lanes, each adding 1 (subtracting the
// comparison's -1) for a line feed or, `kReturns`, for a carriage return
// whose next byte is none; a lane takes at most 255 before the lanes are
// summed. Most files hold no carriage return: without kReturns only whether
// there is one is seen, and the map gives up (returns kSawReturn) at the
// group of chunks that holds one, for the map that counts them to start
// again.
constexpr std::size_t kSawReturn = ~std::size_t{0};

template <bool kReturns>
std::size_t mapWhitespaceSimd128(const char* text, std::size_t chunks, std::uint64_t* bits,
                                 BlockMap* map) {
  // Whitespace is ' ' or a byte from '\t' to '\r': c - '\t', taken
  // unsigned, is at most 4.
  const v128_t space = wasm_i8x16_splat(' ');
  const v128_t tab = wasm_i8x16_splat('\t');
  const v128_t four = wasm_i8x16_splat(4);
  const v128_t lineFeed = wasm_i8x16_splat('\n');
  const v128_t carriageReturn = wasm_i8x16_splat('\r');
  const v128_t lastControl = wasm_i8x16_splat(0x1F);
  const v128_t del = wasm_i8x16_splat(0x7F);
  const v128_t lowBits = wasm_i8x16_splat(0x0F);
  // The bytes that may decorate a name differ in their low four bits
  // (' is 7, " 2, ` 0, : A, = D, ) 9, # 3): a byte is one if the entry of
  // this table by those bits is the byte itself.
  const v128_t markByLowBits =
      wasm_i8x16_make('`', 0, '"', '#', 0, 0, 0, '\'', 0, ')', ':', 0, 0, '=', 0, 0);
  std::size_t lineEnds = 0;
  v128_t high = wasm_i8x16_splat(0);
  // The least byte that is no whitespace, lane by lane (a control byte if
  // 0x1F or less), and whether one was DEL.
  v128_t leastWord = wasm_i8x16_splat(-1);
  v128_t dels = wasm_i8x16_splat(0);
  v128_t marks = wasm_i8x16_splat(0);
  for (std::size_t chunk = 0; chunk < chunks;) {
    v128_t lanes = wasm_i8x16_splat(0);
    v128_t returns = wasm_i8x16_splat(0);
    const std::size_t last = chunk + std::min<std::size_t>(chunks - chunk, 255 / 4);
    for (; chunk < last; ++chunk, text += 64) {
      std::uint64_t spaces = 0;
      for (unsigned i = 0; i < 64; i += 16) {
        const v128_t c = wasm_v128_load(text + i);
        high = wasm_v128_or(high, c);
        const v128_t isSpace =
            wasm_v128_or(wasm_i8x16_eq(c, space), wasm_u8x16_le(wasm_i8x16_sub(c, tab), four));
        spaces |= std::uint64_t{static_cast<std::uint16_t>(wasm_i8x16_bitmask(isSpace))} << i;
        // Whitespace counts as 0xFF.
        leastWord = wasm_u8x16_min(leastWord, wasm_v128_or(c, isSpace));
        dels = wasm_v128_or(dels, wasm_i8x16_eq(c, del));
        marks = wasm_v128_or(
            marks, wasm_i8x16_eq(wasm_i8x16_swizzle(markByLowBits, wasm_v128_and(c, lowBits)), c));
        v128_t lineEnd = wasm_i8x16_eq(c, lineFeed);
        if (kReturns) {
          const v128_t next = wasm_v128_load(text + i + 1);
          lineEnd = wasm_v128_or(lineEnd, wasm_v128_andnot(wasm_i8x16_eq(c, carriageReturn),
                                                           wasm_i8x16_eq(next, lineFeed)));
        } else {
          returns = wasm_v128_or(returns, wasm_i8x16_eq(c, carriageReturn));
        }
        lanes = wasm_i8x16_sub(lanes, lineEnd);
      }
      bits[chunk] = spaces;
    }
    if (!kReturns && wasm_v128_any_true(returns)) return kSawReturn;
    const v128_t sums = wasm_u32x4_extadd_pairwise_u16x8(wasm_u16x8_extadd_pairwise_u8x16(lanes));
    lineEnds += wasm_u32x4_extract_lane(sums, 0) + wasm_u32x4_extract_lane(sums, 1) +
                wasm_u32x4_extract_lane(sums, 2) + wasm_u32x4_extract_lane(sums, 3);
  }
  map->beyondAscii = wasm_i8x16_bitmask(high) != 0;
  map->controls = wasm_v128_any_true(wasm_v128_or(dels, wasm_u8x16_le(leastWord, lastControl)));
  map->marks = wasm_v128_any_true(marks);
  return lineEnds;
}

// The contract's mapper: the pass that only sees whether there is a
// carriage return, and where there is, the one that counts them.
BlockMap mapSimd128(const char* text, std::size_t chunks, std::uint64_t* bits) {
  BlockMap map;
  map.lineEnds = mapWhitespaceSimd128<false>(text, chunks, bits, &map);
  if (map.lineEnds == kSawReturn)
    map.lineEnds = mapWhitespaceSimd128<true>(text, chunks, bits, &map);
  return map;
}

}  // namespace

std::vector<NamedWhitespaceMapper> whitespaceMappers() {
  return {{"simd128", mapSimd128}, {"plain", mapWhitespacePlain}};
}
