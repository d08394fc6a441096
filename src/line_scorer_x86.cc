// AVX2, where the processor has it (with BMI1 and BMI2, which came with it),
// chosen when the program runs: one 32-bit lane for each score.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "contest_format.h"
#include "line_scorer.h"

namespace {

#define CONTEST_SCORER_AVX2 __attribute__((target("avx2,bmi,bmi2")))

// Each score is loaded as 4 bytes from its start, 3 past a score of one;
// each name as kShortName bytes.
static_assert(sizeof(int) - 1 <= kReadPastWord, "a score's load reads past the word");
static_assert(kShortName - 1 <= kReadPastWord, "a name's copy reads past the word");
static_assert(kShortName == sizeof(__m256i), "a name's copy is one load");

CONTEST_SCORER_AVX2 inline int fourBytesAt(const char* p) {
  int bytes = 0;
  std::memcpy(&bytes, p, sizeof bytes);
  return bytes;
}

// The constants each line needs, made once for a run of lines.
struct Constants {
  // Made opaque to the compiler, which would otherwise make each again for
  // every line (three instructions) when the registers run short, rather
  // than read it from the stack (no instruction: an operand).
  CONTEST_SCORER_AVX2 Constants() {
    asm(""
        : "+x"(scoreLanes), "+x"(one), "+x"(three), "+x"(thirtyTwo), "+x"(zeros), "+x"(firstByte),
          "+x"(minus), "+x"(points), "+x"(nines), "+x"(ones), "+x"(pointAlone), "+x"(tenAndOne),
          "+x"(hundredAndOne), "+x"(tenTimesPowers));
  }
  // Lanes 0 to 4 hold the scores, 5 to 7 nothing (and their answers are
  // never looked at).
  __m256i scoreLanes = _mm256_setr_epi32(-1, -1, -1, -1, -1, 0, 0, 0);
  __m256i one = _mm256_set1_epi32(1);
  __m256i three = _mm256_set1_epi32(3);
  __m256i thirtyTwo = _mm256_set1_epi32(32);
  __m256i zeros = _mm256_set1_epi8('0');
  __m256i firstByte = _mm256_set1_epi32(0xFF);
  __m256i minus = _mm256_set1_epi32('-' ^ '0');
  __m256i points = _mm256_set1_epi8(0x1E);  // '.' XOR '0'
  __m256i nines = _mm256_set1_epi8(9);
  __m256i ones = _mm256_set1_epi8(1);
  __m256i pointAlone = _mm256_set1_epi32(0x1E000000);
  __m256i tenAndOne = _mm256_set1_epi16(0x010A);
  __m256i hundredAndOne = _mm256_set1_epi32(0x00010064);
  __m256 powersOfTen = _mm256_setr_ps(1, 100, 0, 10, 0, 1, 0, 1000);
  __m256i tenTimesPowers = _mm256_setr_epi32(10, 1000, 0, 100, 0, 10, 0, 10000);
};

// A line's five scores between the two passes: their digits, and the
// powers of ten the digits are over (lanes 5 to 7 unused).
struct Digits {
  std::int32_t digits[8];
  float powers[8];
};

// The first pass over the line whose search starts at text[0], `window` its
// bounds from there (bit i for text[i]) with bits kLineReach to 63 set: true if it
// is usual, with line->name, `*scores` and `*end` (the index just past its
// last word) set.
CONTEST_SCORER_AVX2 inline bool readLine(const Constants& c, const char* text, std::uint64_t window,
                                         TakenLine* line, Digits* scores, std::size_t* end) {
  // The name's start and end, then each score's.
  int at[kBoundsInLine];
  for (int& bound : at) {
    bound = __builtin_ctzll(window);
    window &= window - 1;
  }
  const int lastBound = at[kBoundsInLine - 1];
  if (lastBound >= static_cast<int>(kLineReach)) return false;  // a guard bit: it goes on further
  const int nameSize = at[1] - at[0];
  if (nameSize > static_cast<int>(kShortName)) return false;

  const __m256i length =
      _mm256_sub_epi32(_mm256_setr_epi32(at[3], at[5], at[7], at[9], at[11], 0, 0, 0),
                       _mm256_setr_epi32(at[2], at[4], at[6], at[8], at[10], 0, 0, 0));
  const __m256i bytes = _mm256_setr_epi32(fourBytesAt(text + at[2]), fourBytesAt(text + at[4]),
                                          fourBytesAt(text + at[6]), fourBytesAt(text + at[8]),
                                          fourBytesAt(text + at[10]), 0, 0, 0);
  // One to four bytes: length - 1 has no bit above the lowest two.
  __m256i bad = _mm256_andnot_si256(c.three, _mm256_sub_epi32(length, c.one));
  // Each byte XOR '0', so that a digit is its value and the point 0x1E.
  __m256i y = _mm256_xor_si256(bytes, c.zeros);
  // A minus sign first: the score is negative, so it counts as 0 (unless it
  // is -0, which stays -0, left to the word-by-word path). The sign becomes
  // a leading zero.
  const __m256i negative = _mm256_cmpeq_epi32(_mm256_and_si256(y, c.firstByte), c.minus);
  y = _mm256_xor_si256(y, _mm256_and_si256(negative, c.minus));
  // Moved up so that the last byte is the lane's highest; below it come
  // zeros, leading zeros of the number. (A length above 4 shifts it all
  // out, and is marked bad already.)
  const __m256i shift = _mm256_sub_epi32(c.thirtyTwo, _mm256_slli_epi32(length, 3));
  y = _mm256_sllv_epi32(y, shift);

  // Nothing but digits and at most one point, which is not all there is.
  const __m256i point = _mm256_cmpeq_epi8(y, c.points);
  const __m256i aboveNine = _mm256_subs_epu8(y, c.nines);
  bad = _mm256_or_si256(bad, _mm256_andnot_si256(point, aboveNine));
  const __m256i pointBit = _mm256_and_si256(point, c.ones);  // 2^(8k) for a point in byte k
  bad = _mm256_or_si256(bad, _mm256_and_si256(pointBit, _mm256_sub_epi32(pointBit, c.one)));
  const __m256i alone =
      _mm256_and_si256(_mm256_cmpeq_epi32(y, c.pointAlone), _mm256_cmpeq_epi32(length, c.one));
  bad = _mm256_or_si256(bad, alone);

  // The point goes, and the bytes before it move up into its place.
  const __m256i below = _mm256_andnot_si256(_mm256_cmpeq_epi32(pointBit, _mm256_setzero_si256()),
                                            _mm256_sub_epi32(pointBit, c.one));
  const __m256i before = _mm256_and_si256(y, below);
  y = _mm256_andnot_si256(point, y);
  y = _mm256_add_epi32(_mm256_sub_epi32(y, before), _mm256_slli_epi32(before, 8));
  // The four digits into one number: pairs, then the two pairs.
  __m256i digits = _mm256_madd_epi16(_mm256_maddubs_epi16(y, c.tenAndOne), c.hundredAndOne);
  bad = _mm256_or_si256(
      bad, _mm256_and_si256(negative, _mm256_cmpeq_epi32(digits, _mm256_setzero_si256())));
  if (!_mm256_testz_si256(bad, c.scoreLanes)) return false;

  // 10 to the number of digits after the point. 2^(8k) as a float has the
  // exponent field 127 + 8k, whose bits 2 to 4 are 7, 1, 3, 5 for k = 0 to 3;
  // without a point the field is 0.
  const __m256i index = _mm256_srli_epi32(_mm256_castps_si256(_mm256_cvtepi32_ps(pointBit)), 25);
  const __m256 powers = _mm256_permutevar8x32_ps(c.powersOfTen, index);
  // A negative score, or one above 10 (digits above 10 times that power),
  // counts as 0: validScore's rule, lane by lane.
  const __m256i aboveTen =
      _mm256_cmpgt_epi32(digits, _mm256_permutevar8x32_epi32(c.tenTimesPowers, index));
  digits = _mm256_andnot_si256(_mm256_or_si256(negative, aboveTen), digits);

  _mm256_storeu_si256(reinterpret_cast<__m256i*>(scores->digits), digits);
  _mm256_storeu_ps(scores->powers, powers);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(line->nameBytes),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at[0])));
  line->name = std::string_view(line->nameBytes, static_cast<std::size_t>(nameSize));
  line->nameAt = static_cast<std::size_t>(at[0]);
  *end = static_cast<std::size_t>(lastBound);
  return true;
}

// The second pass: the line's scores from their digits.
CONTEST_SCORER_AVX2 inline void finishLine(const Digits& scores, TakenLine* line) {
  const __m256i digits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(scores.digits));
  const __m256 powers = _mm256_loadu_ps(scores.powers);
  // Below 10^4 and over an exact power of ten: one division, which IEEE 754
  // rounds correctly, as the word-by-word parse does.
  const __m256d first = _mm256_div_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(digits)),
                                      _mm256_cvtps_pd(_mm256_castps256_ps128(powers)));
  const __m128d fifth = _mm_div_sd(_mm_cvtepi32_pd(_mm256_extracti128_si256(digits, 1)),
                                   _mm_cvtps_pd(_mm256_extractf128_ps(powers, 1)));
  _mm256_storeu_pd(line->scores, first);
  _mm_store_sd(&line->scores[4], fifth);
}

CONTEST_SCORER_AVX2 std::size_t scoreLinesAvx2(const char* text, const std::uint64_t* bounds,
                                               std::size_t* at, std::size_t size, TakenLine* lines,
                                               std::size_t count) {
  Constants constants;
  std::size_t from = *at;
  std::size_t taken = 0;
  // Two passes over runs of lines: a line's divisions, and the sums after
  // them, take longer than reading the next line, which would otherwise
  // wait for them.
  constexpr std::size_t kRun = 32;
  Digits scores[kRun];
  while (taken < count) {
    const std::size_t wanted = std::min(kRun, count - taken);
    TakenLine* const run = lines + taken;
    std::size_t read = 0;
    for (; read < wanted; ++read) {
      std::uint64_t window = 0;  // the bounds from text[from] on
      std::memcpy(&window, reinterpret_cast<const unsigned char*>(bounds) + from / 8,
                  sizeof window);
      window = (window >> (from % 8)) | ~((std::uint64_t{1} << kLineReach) - 1);
      std::size_t end = 0;
      if (!readLine(constants, text + from, window, &run[read], &scores[read], &end) ||
          from + end >= size) {
        break;  // (a word ending at the block's end may go on in the next)
      }
      run[read].nameAt += from;
      from += end + 1;
    }
    for (std::size_t i = 0; i < read; ++i) finishLine(scores[i], &run[i]);
    taken += read;
    if (read < wanted) break;
  }
  *at = from;
  return taken;
}

}  // namespace

std::vector<NamedLineScorer> lineScorers() {
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("bmi2")) {
    return {{"avx2", scoreLinesAvx2}};
  }
  return {};
}
