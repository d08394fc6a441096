// SSE2, which every x86-64 processor has, and AVX2 where the processor has
// it, chosen when the program runs.
#include <immintrin.h>

#include "whitespace_map.h"

namespace {

// Whitespace is ' ' or a byte from '\t' to '\r': c - '\t', taken unsigned, is
// at most 4. SSE2 has no unsigned comparison, but min(x, 4) == x is one.
void mapWhitespaceSse2(const char* text, std::size_t chunks, std::uint64_t* bits) {
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i four = _mm_set1_epi8(4);
  for (std::size_t chunk = 0; chunk < chunks; ++chunk, text += 64) {
    std::uint64_t spaces = 0;
    for (unsigned i = 0; i < 64; i += 16) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      const __m128i control = _mm_sub_epi8(c, tab);
      const __m128i isSpace = _mm_or_si128(_mm_cmpeq_epi8(c, space),
                                           _mm_cmpeq_epi8(_mm_min_epu8(control, four), control));
      spaces |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(isSpace))} << i;
    }
    bits[chunk] = spaces;
  }
}

__attribute__((target("avx2"))) void mapWhitespaceAvx2(const char* text, std::size_t chunks,
                                                       std::uint64_t* bits) {
  const __m256i space = _mm256_set1_epi8(' ');
  const __m256i tab = _mm256_set1_epi8('\t');
  const __m256i four = _mm256_set1_epi8(4);
  for (std::size_t chunk = 0; chunk < chunks; ++chunk, text += 64) {
    std::uint64_t spaces = 0;
    for (unsigned i = 0; i < 64; i += 32) {
      const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
      const __m256i control = _mm256_sub_epi8(c, tab);
      const __m256i isSpace = _mm256_or_si256(
          _mm256_cmpeq_epi8(c, space), _mm256_cmpeq_epi8(_mm256_min_epu8(control, four), control));
      spaces |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(isSpace))} << i;
    }
    bits[chunk] = spaces;
  }
}

}  // namespace

std::vector<NamedWhitespaceMapper> whitespaceMappers() {
  std::vector<NamedWhitespaceMapper> mappers;
  if (__builtin_cpu_supports("avx2")) mappers.push_back({"avx2", mapWhitespaceAvx2});
  mappers.push_back({"sse2", mapWhitespaceSse2});
  mappers.push_back({"plain", mapWhitespacePlain});
  return mappers;
}
