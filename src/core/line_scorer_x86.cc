// AVX2, where the processor has it (with BMI1 and BMI2, which came with it),
// chosen when the program runs: one 32-bit lane for each score. The most
// usual lines, in one look at the bounds and with scores of four bytes at
// most, take a loop of their own; from the first line it does not take on,
// a second loop takes the others too.
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "contest_format.h"
#include "line_scorer.h"

namespace {

#define CONTEST_SCORER_AVX2 __attribute__((target("avx2,bmi,bmi2")))

// Each score is loaded as 4 bytes from its start, 3 past a score of one
// (a score of five bytes as its first byte and its last four).
static_assert(sizeof(int) - 1 <= kReadPastWord, "a score's load reads past the word");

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
    asm("" : "+x"(five), "+x"(zeroDigit), "+x"(nine), "+x"(thousand), "+x"(tenThousand));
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
  // For scores of five bytes.
  __m256i five = _mm256_set1_epi32(5);
  __m256i zeroDigit = _mm256_set1_epi32('0');
  __m256i nine = _mm256_set1_epi32(9);
  __m256i thousand = _mm256_set1_epi32(1000);
  __m256i tenThousand = _mm256_set1_epi32(10000);
};

// A line's five scores between the two passes: their digits, and the
// powers of ten the digits are over (lanes 5 to 7 unused).
struct Digits {
  std::int32_t digits[8];
  float powers[8];
};

// The bounds from text[at] on, bit 0 for that byte, with bits `reach` to
// 63 set: a guard bit for each bound that lies further, so that each look
// for a bound finds one. REQUIRES: reach <= kWindowReach.
CONTEST_SCORER_AVX2 inline std::uint64_t windowAt(const std::uint64_t* bounds, std::size_t at,
                                                  std::size_t reach) {
  return boundsAt(bounds, at) | ~((std::uint64_t{1} << reach) - 1);
}

// The bounds of the line whose search starts at text[from], counted from
// there: the name's start and end, then each score's. False if the line
// reaches further than a line scorer takes (see line_scorer.h): with
// kOneLook, further than kLineReach.
template <bool kOneLook>
CONTEST_SCORER_AVX2 inline bool lineBounds(const std::uint64_t* bounds, std::size_t from,
                                           std::array<int, kBoundsInLine>& at) {
  if constexpr (kOneLook) {
    std::uint64_t window = windowAt(bounds, from, kLineReach);
    for (int& bound : at) {
      bound = __builtin_ctzll(window);
      window &= window - 1;
    }
    return at[kBoundsInLine - 1] < static_cast<int>(kLineReach);
  }
  // The name, then the scores from the name's end.
  std::uint64_t window = windowAt(bounds, from, kNameReach);
  at[0] = __builtin_ctzll(window);
  window &= window - 1;
  at[1] = __builtin_ctzll(window);
  if (__builtin_expect(at[1] >= static_cast<int>(kNameReach), 0)) {  // a long name, perhaps
    if (at[0] >= static_cast<int>(kNameReach - kLongNameSkip)) return false;
    const int skipped = at[0] + static_cast<int>(kLongNameSkip);
    at[1] = skipped +
            __builtin_ctzll(windowAt(bounds, from + static_cast<std::size_t>(skipped), kNameReach));
    if (at[1] - skipped >= static_cast<int>(kNameReach)) return false;
  }
  window = windowAt(bounds, from + static_cast<std::size_t>(at[1]), kScoresReach);
  window &= window - 1;  // the name's end
  for (std::size_t i = 2; i < kBoundsInLine; ++i) {
    at[i] = at[1] + __builtin_ctzll(window);
    window &= window - 1;
  }
  return at[kBoundsInLine - 1] - at[1] < static_cast<int>(kScoresReach);
}

// The five scores of a line into `*scores`, lane by lane: `bytes` the 4
// bytes from where each starts, `length` its length. With kFive, a score may
// be five bytes long: its lane of `bytes` then holds its last four bytes,
// `lead` its first (other lanes '0', all 32 bits), and `five` is set. Returns false if
// any score is not usual.
template <bool kFive>
CONTEST_SCORER_AVX2 inline bool parseScores(const Constants& c, __m256i bytes, __m256i length,
                                            __m256i lead, __m256i five, Digits* scores,
                                            __m256i* outsideCount) {
  // One to four bytes: length - 1 has no bit above the lowest two.
  __m256i bad = _mm256_andnot_si256(c.three, _mm256_sub_epi32(length, c.one));
  // Each byte XOR '0', so that a digit is its value and the point 0x1E.
  __m256i y = _mm256_xor_si256(bytes, c.zeros);
  // A minus sign first: the score is negative, so it counts as 0 (unless it
  // is -0, which stays -0, left to the word-by-word path). The sign becomes
  // a leading zero. (In a five-byte score's last four bytes it is no sign.)
  __m256i negative = _mm256_cmpeq_epi32(_mm256_and_si256(y, c.firstByte), c.minus);
  if constexpr (kFive) negative = _mm256_andnot_si256(five, negative);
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
  const __m256i noPoint = _mm256_cmpeq_epi32(pointBit, _mm256_setzero_si256());
  const __m256i below = _mm256_andnot_si256(noPoint, _mm256_sub_epi32(pointBit, c.one));
  const __m256i before = _mm256_and_si256(y, below);
  y = _mm256_andnot_si256(point, y);
  y = _mm256_add_epi32(_mm256_sub_epi32(y, before), _mm256_slli_epi32(before, 8));
  // The four digits into one number: pairs, then the two pairs.
  __m256i digits = _mm256_madd_epi16(_mm256_maddubs_epi16(y, c.tenAndOne), c.hundredAndOne);
  if constexpr (kFive) {
    // A five-byte score's first byte is a digit, above the digits of the
    // other four: three of them with a point among them, else four.
    const __m256i leadDigit = _mm256_xor_si256(lead, c.zeroDigit);
    bad = _mm256_or_si256(bad, _mm256_cmpgt_epi32(leadDigit, c.nine));
    const __m256i above = _mm256_blendv_epi8(c.thousand, c.tenThousand, noPoint);
    digits = _mm256_add_epi32(digits, _mm256_mullo_epi32(leadDigit, above));
  }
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
  // (Marked, to be told to the organiser.)
  const __m256i aboveTen =
      _mm256_cmpgt_epi32(digits, _mm256_permutevar8x32_epi32(c.tenTimesPowers, index));
  const __m256i outside = _mm256_or_si256(negative, aboveTen);
  digits = _mm256_andnot_si256(outside, digits);
  *outsideCount = _mm256_sub_epi32(*outsideCount, _mm256_and_si256(outside, c.scoreLanes));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(scores->digits), digits);
  _mm256_storeu_ps(scores->powers, powers);
  return true;
}

// The first pass over the line whose search starts at text[from]: true if
// it is usual and ends before text[size], with `*line` but for its scores,
// `*scores`, and `*end` (the index just past its last word) set. Without
// kAny, only the most usual lines: within one look at the bounds, each
// score of four bytes at most; the others are read again with kAny.
template <bool kAny>
CONTEST_SCORER_AVX2 inline bool readLine(const Constants& c, const char* text,
                                         const std::uint64_t* bounds, std::size_t from,
                                         std::size_t size, BatchLine* line, Digits* scores,
                                         std::size_t* end, __m256i* outsideCount) {
  std::array<int, kBoundsInLine> at;  // from text[from]
  if (!lineBounds<true>(bounds, from, at) && (!kAny || !lineBounds<false>(bounds, from, at))) {
    return false;
  }
  if (from + at[kBoundsInLine - 1] >= size) return false;  // it may go on in the next block
  const int nameSize = at[1] - at[0];
  if (nameSize > static_cast<int>(kBatchName)) return false;
  const char* const p = text + from;
  const __m256i starts = _mm256_setr_epi32(at[2], at[4], at[6], at[8], at[10], 0, 0, 0);
  const __m256i length =
      _mm256_sub_epi32(_mm256_setr_epi32(at[3], at[5], at[7], at[9], at[11], 0, 0, 0), starts);
  const __m256i five = _mm256_cmpeq_epi32(length, c.five);
  bool usual = false;
  if (!kAny || _mm256_testz_si256(five, c.scoreLanes)) {
    const __m256i bytes =
        _mm256_setr_epi32(fourBytesAt(p + at[2]), fourBytesAt(p + at[4]), fourBytesAt(p + at[6]),
                          fourBytesAt(p + at[8]), fourBytesAt(p + at[10]), 0, 0, 0);
    usual = parseScores<false>(c, bytes, length, c.zeroDigit, five, scores, outsideCount);
  } else {
    // A score of five bytes, as 10.00 or 9.125: its last four bytes, and its
    // first apart.
    const auto lastFourAt = [&at](int score) {
      return at[2 * score + 2] + (at[2 * score + 3] - at[2 * score + 2] == 5);
    };
    const __m256i bytes =
        _mm256_setr_epi32(fourBytesAt(p + lastFourAt(0)), fourBytesAt(p + lastFourAt(1)),
                          fourBytesAt(p + lastFourAt(2)), fourBytesAt(p + lastFourAt(3)),
                          fourBytesAt(p + lastFourAt(4)), 0, 0, 0);
    const unsigned char* const u = reinterpret_cast<const unsigned char*>(p);
    const __m256i firsts =
        _mm256_setr_epi32(u[at[2]], u[at[4]], u[at[6]], u[at[8]], u[at[10]], 0, 0, 0);
    const __m256i lead = _mm256_blendv_epi8(c.zeroDigit, firsts, five);
    usual = parseScores<true>(c, bytes, _mm256_add_epi32(length, five), lead, five, scores,
                              outsideCount);
  }
  if (!usual) return false;
  line->nameText = p + at[0];
  line->nameSize = static_cast<std::size_t>(nameSize);
  line->nameAt = from + static_cast<std::size_t>(at[0]);
  *end = from + static_cast<std::size_t>(at[kBoundsInLine - 1]);
  return true;
}

// The lines that readLine<kAny> takes, from text[*from] on, up to `count`,
// into lines[0] and scores[0] on; returns how many, with *from past them.
template <bool kAny>
CONTEST_SCORER_AVX2 inline std::size_t readLines(const Constants& c, const char* text,
                                                 const std::uint64_t* bounds, std::size_t* from,
                                                 std::size_t size, BatchLine* lines, Digits* scores,
                                                 std::size_t count, __m256i* outsideCount) {
  std::size_t read = 0;
  for (std::size_t end = 0;
       read < count && readLine<kAny>(c, text, bounds, *from, size, &lines[read], &scores[read],
                                      &end, outsideCount);
       ++read) {
    *from = end + 1;
  }
  return read;
}

// The second pass: the line's scores from their digits.
CONTEST_SCORER_AVX2 inline void finishLine(const Digits& scores, BatchLine* line) {
  const __m256i digits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(scores.digits));
  const __m256 powers = _mm256_loadu_ps(scores.powers);
  // Below 10^4 and over an exact power of ten: one division, which IEEE 754
  // rounds correctly, as the word-by-word parse does.
  const __m256d first = _mm256_div_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(digits)),
                                      _mm256_cvtps_pd(_mm256_castps256_ps128(powers)));
  const __m128d fifth = _mm_div_sd(_mm_cvtepi32_pd(_mm256_extracti128_si256(digits, 1)),
                                   _mm_cvtps_pd(_mm256_extractf128_ps(powers, 1)));
  _mm256_storeu_pd(line->scores.data(), first);
  _mm_store_sd(&line->scores[4], fifth);
}

CONTEST_SCORER_AVX2 std::size_t scoreLinesAvx2(const char* text, const std::uint64_t* bounds,
                                               std::size_t* at, std::size_t size, BatchLine* lines,
                                               std::size_t count, std::size_t* outside) {
  Constants constants;
  // Lane by lane, how many scores of the lines taken were outside 0 to 10
  // (only a line that is taken gets this far).
  __m256i outsideCount = _mm256_setzero_si256();
  std::size_t from = *at;
  std::size_t taken = 0;
  // Two passes over runs of lines: a line's divisions, and the sums after
  // them, take longer than reading the next line, which would otherwise
  // wait for them.
  constexpr std::size_t kRun = 32;
  Digits scores[kRun];
  while (taken < count) {
    const std::size_t runLines = std::min(kRun, count - taken);
    BatchLine* const run = lines + taken;
    // The most usual lines, then, from the first that is not, any the
    // scorer takes.
    std::size_t read = readLines<false>(constants, text, bounds, &from, size, run, scores, runLines,
                                        &outsideCount);
    if (read < runLines) {
      read += readLines<true>(constants, text, bounds, &from, size, run + read, scores + read,
                              runLines - read, &outsideCount);
    }
    for (std::size_t i = 0; i < read; ++i) finishLine(scores[i], &run[i]);
    taken += read;
    if (read < runLines) break;
  }
  *at = from;
  if (!_mm256_testz_si256(outsideCount, outsideCount)) {
    alignas(32) std::int32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), outsideCount);
    for (std::int32_t lane : lanes) *outside += static_cast<std::size_t>(lane);
  }
  return taken;
}

}  // namespace

std::vector<NamedLineScorer> lineScorers() {
  // Its lanes hold five scores: for another number of judges the plain
  // scorer serves alone.
  if (kScoresPerContestant == 5 && __builtin_cpu_supports("avx2") &&
      __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")) {
    return {{"avx2", scoreLinesAvx2}, kPlainLineScorer};
  }
  return {kPlainLineScorer};
}
