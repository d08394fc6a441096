// SSE2, which every x86-64 processor has, and AVX2 where the processor has
// it, chosen when the program runs.
#include <immintrin.h>

#include <algorithm>

#include "whitespace_map.h"

namespace {

// Whitespace is ' ' or a byte from '\t' to '\r': c - '\t', taken unsigned, is
// at most 4. SSE2 has no unsigned comparison, but min(x, 4) == x is one.
//
// The line ends are counted in byte lanes, each adding 1 (subtracting the
// comparison's -1) for a line feed or, `kReturns`, for a carriage return
// whose next byte is none; a lane takes at most 255 before the lanes are
// summed. Most files hold no carriage return: without kReturns only whether
// there is one is seen, and the map gives up (returns kSawReturn) at the
// group of chunks that holds one, for the map that counts them to start
// again.
constexpr std::size_t kSawReturn = ~std::size_t{0};

template <bool kReturns>
std::size_t mapWhitespaceSse2(const char* text, std::size_t chunks, std::uint64_t* bits,
                              BlockMap* map) {
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i four = _mm_set1_epi8(4);
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i lastControl = _mm_set1_epi8(0x1F);
  const __m128i del = _mm_set1_epi8(0x7F);
  std::size_t lineEnds = 0;
  __m128i high = _mm_setzero_si128();
  __m128i controls = _mm_setzero_si128();
  __m128i marks = _mm_setzero_si128();
  for (std::size_t chunk = 0; chunk < chunks;) {
    __m128i lanes = _mm_setzero_si128();
    __m128i returns = _mm_setzero_si128();
    const std::size_t last = chunk + std::min<std::size_t>(chunks - chunk, 255 / 4);
    for (; chunk < last; ++chunk, text += 64) {
      std::uint64_t spaces = 0;
      for (unsigned i = 0; i < 64; i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        high = _mm_or_si128(high, c);
        const __m128i control = _mm_sub_epi8(c, tab);
        const __m128i isSpace = _mm_or_si128(_mm_cmpeq_epi8(c, space),
                                             _mm_cmpeq_epi8(_mm_min_epu8(control, four), control));
        spaces |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(isSpace))} << i;
        // A byte of 0x1F or less that is no whitespace, or DEL.
        controls = _mm_or_si128(
            controls,
            _mm_or_si128(_mm_andnot_si128(isSpace, _mm_cmpeq_epi8(_mm_min_epu8(c, lastControl), c)),
                         _mm_cmpeq_epi8(c, del)));
        // A byte that may decorate a name (isNameMarkByte).
        marks = _mm_or_si128(
            marks, _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('\'')),
                                                          _mm_cmpeq_epi8(c, _mm_set1_epi8('"'))),
                                             _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('`')),
                                                          _mm_cmpeq_epi8(c, _mm_set1_epi8(':')))),
                                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('=')),
                                                          _mm_cmpeq_epi8(c, _mm_set1_epi8(')'))),
                                             _mm_cmpeq_epi8(c, _mm_set1_epi8('#')))));
        __m128i lineEnd = _mm_cmpeq_epi8(c, lineFeed);
        if (kReturns) {
          const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 1));
          lineEnd = _mm_or_si128(lineEnd, _mm_andnot_si128(_mm_cmpeq_epi8(next, lineFeed),
                                                           _mm_cmpeq_epi8(c, carriageReturn)));
        } else {
          returns = _mm_or_si128(returns, _mm_cmpeq_epi8(c, carriageReturn));
        }
        lanes = _mm_sub_epi8(lanes, lineEnd);
      }
      bits[chunk] = spaces;
    }
    if (!kReturns && _mm_movemask_epi8(returns) != 0) return kSawReturn;
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    lineEnds += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
  map->beyondAscii = _mm_movemask_epi8(high) != 0;
  map->controls = _mm_movemask_epi8(controls) != 0;
  map->marks = _mm_movemask_epi8(marks) != 0;
  return lineEnds;
}

template <bool kReturns>
__attribute__((target("avx2"))) std::size_t mapWhitespaceAvx2(const char* text, std::size_t chunks,
                                                              std::uint64_t* bits, BlockMap* map) {
  // The whitespace bytes differ in their low four bits: a byte is one if the
  // entry of a table by those bits is the byte itself (a byte of 0x80 or
  // more looks up 0); the other entries hold a byte of other low bits.
  const __m256i spaceByLowBits =
      _mm256_setr_epi8(' ', 0, 1, 1, 1, 1, 1, 1, 1, '\t', '\n', '\v', '\f', '\r', 1, 1, ' ', 0, 1,
                       1, 1, 1, 1, 1, 1, '\t', '\n', '\v', '\f', '\r', 1, 1);
  const __m256i lineFeed = _mm256_set1_epi8('\n');
  const __m256i carriageReturn = _mm256_set1_epi8('\r');
  const __m256i lastControl = _mm256_set1_epi8(0x1F);
  const __m256i del = _mm256_set1_epi8(0x7F);
  // The bytes that may decorate a name differ in their low four bits too
  // (' is 7, " 2, ` 0, : A, = D, ) 9, # 3): looked up the same way.
  const __m256i markByLowBits =
      _mm256_setr_epi8('`', 0, '"', '#', 0, 0, 0, '\'', 0, ')', ':', 0, 0, '=', 0, 0, '`', 0, '"',
                       '#', 0, 0, 0, '\'', 0, ')', ':', 0, 0, '=', 0, 0);
  std::size_t lineEnds = 0;
  __m256i high = _mm256_setzero_si256();
  // The least byte that is no whitespace, lane by lane (a control byte if
  // 0x1F or less), and whether one was DEL.
  __m256i leastWord = _mm256_set1_epi8(-1);
  __m256i dels = _mm256_setzero_si256();
  __m256i marks = _mm256_setzero_si256();
  for (std::size_t chunk = 0; chunk < chunks;) {
    __m256i lanes = _mm256_setzero_si256();
    __m256i returns = _mm256_setzero_si256();
    const std::size_t last = chunk + std::min<std::size_t>(chunks - chunk, 255 / 2);
    for (; chunk < last; ++chunk, text += 64) {
      std::uint64_t spaces = 0;
      for (unsigned i = 0; i < 64; i += 32) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
        high = _mm256_or_si256(high, c);
        const __m256i isSpace = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(spaceByLowBits, c), c);
        spaces |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(isSpace))} << i;
        // A byte of 0x1F or less that is no whitespace (whitespace counts as
        // 0xFF), or DEL.
        leastWord = _mm256_min_epu8(leastWord, _mm256_or_si256(c, isSpace));
        dels = _mm256_or_si256(dels, _mm256_cmpeq_epi8(c, del));
        marks = _mm256_or_si256(marks, _mm256_cmpeq_epi8(_mm256_shuffle_epi8(markByLowBits, c), c));
        __m256i lineEnd = _mm256_cmpeq_epi8(c, lineFeed);
        if (kReturns) {
          const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + 1));
          lineEnd =
              _mm256_or_si256(lineEnd, _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lineFeed),
                                                           _mm256_cmpeq_epi8(c, carriageReturn)));
        } else {
          returns = _mm256_or_si256(returns, _mm256_cmpeq_epi8(c, carriageReturn));
        }
        lanes = _mm256_sub_epi8(lanes, lineEnd);
      }
      bits[chunk] = spaces;
    }
    if (!kReturns && !_mm256_testz_si256(returns, returns)) return kSawReturn;
    const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
    const __m128i half =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    lineEnds += static_cast<std::size_t>(_mm_cvtsi128_si64(half)) +
                static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half)));
  }
  map->beyondAscii = _mm256_movemask_epi8(high) != 0;
  const __m256i controls =
      _mm256_or_si256(dels, _mm256_cmpeq_epi8(_mm256_min_epu8(leastWord, lastControl), leastWord));
  map->controls = !_mm256_testz_si256(controls, controls);
  map->marks = !_mm256_testz_si256(marks, marks);
  return lineEnds;
}

// A mapper of the contract: the pass that only sees whether there is a
// carriage return, and where there is, the one that counts them.
using Pass = std::size_t (*)(const char*, std::size_t, std::uint64_t*, BlockMap*);
template <Pass kWithoutReturns, Pass kWithReturns>
BlockMap mapWith(const char* text, std::size_t chunks, std::uint64_t* bits) {
  BlockMap map;
  map.lineEnds = kWithoutReturns(text, chunks, bits, &map);
  if (map.lineEnds == kSawReturn) map.lineEnds = kWithReturns(text, chunks, bits, &map);
  return map;
}

constexpr WhitespaceMapper mapSse2 = mapWith<mapWhitespaceSse2<false>, mapWhitespaceSse2<true>>;
constexpr WhitespaceMapper mapAvx2 = mapWith<mapWhitespaceAvx2<false>, mapWhitespaceAvx2<true>>;

}  // namespace

std::vector<NamedWhitespaceMapper> whitespaceMappers() {
  std::vector<NamedWhitespaceMapper> mappers;
  if (__builtin_cpu_supports("avx2")) mappers.push_back({"avx2", mapAvx2});
  mappers.push_back({"sse2", mapSse2});
  mappers.push_back({"plain", mapWhitespacePlain});
  return mappers;
}
