// WebAssembly's 128-bit SIMD, for the page, built in as whitespace_map_wasm.cc
// is: the x86 scorer's way with 32-bit lanes four at a time, the first
// four scores in one register and the fifth in another. The most usual
// lines, in one look at the bounds and with scores of four bytes at most,
// take a loop of their own; from the first line it does not take on, a
// second loop takes the others too.
#include <wasm_simd128.h>

#include <algorithm>
#include <cstring>

#include "contest_format.h"
#include "line_scorer.h"

namespace {

// Each score is loaded as 4 bytes from its start, 3 past a score of one
// (a score of five bytes as its first byte and its last four).
static_assert(sizeof(std::uint32_t) - 1 <= kReadPastWord, "a score's load reads past the word");

inline std::int32_t fourBytesAt(const char* p) {
  std::int32_t bytes = 0;
  std::memcpy(&bytes, p, sizeof bytes);
  return bytes;
}

// A line's five scores between the two passes: their digits, and the
// powers of ten the digits are over (lanes 5 to 7 unused).
struct Digits {
  std::int32_t digits[8];
  std::int32_t powers[8];
};

// The bounds from text[at] on, bit 0 for that byte, with bits `reach` to
// 63 set: a guard bit for each bound that lies further, so that each look
// for a bound finds one. REQUIRES: reach <= kWindowReach.
inline std::uint64_t windowAt(const std::uint64_t* bounds, std::size_t at, std::size_t reach) {
  return boundsAt(bounds, at) | ~((std::uint64_t{1} << reach) - 1);
}

// The bounds of the line whose search starts at text[from], counted from
// there: the name's start and end, then each score's. False if the line
// reaches further than a line scorer takes (see line_scorer.h): with
// kOneLook, further than kLineReach.
template <bool kOneLook>
inline bool lineBounds(const std::uint64_t* bounds, std::size_t from, int* at) {
  if constexpr (kOneLook) {
    std::uint64_t window = windowAt(bounds, from, kLineReach);
    for (std::size_t i = 0; i < kBoundsInLine; ++i) {
      at[i] = __builtin_ctzll(window);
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

// Up to four scores into digits[0..3] and powers[0..3], lane by lane:
// `bytes` the 4 bytes from where each starts, `length` its length, `lanes`
// all ones in the lanes that hold a score. With kFive, a score may be five
// bytes long: its lane of `bytes` then holds its last four bytes, `lead`
// its first (other lanes '0', all 32 bits), and `five` is set. Returns
// false if any score is not usual; else sets, in `*outside`, the lanes of
// those taken as 0 for lying outside 0 to 10 (to be counted once the whole
// line is taken).
template <bool kFive>
inline bool parseScores(v128_t bytes, v128_t length, v128_t lead, v128_t five, v128_t lanes,
                        std::int32_t* digitsOut, std::int32_t* powersOut, v128_t* outside) {
  const v128_t one = wasm_i32x4_splat(1);
  const v128_t zero = wasm_i32x4_splat(0);
  const v128_t minus = wasm_i32x4_splat('-' ^ '0');
  // One to four bytes: length - 1 has no bit above the lowest two.
  v128_t bad = wasm_v128_andnot(wasm_i32x4_sub(length, one), wasm_i32x4_splat(3));
  // Each byte XOR '0', so that a digit is its value and the point 0x1E.
  v128_t y = wasm_v128_xor(bytes, wasm_i8x16_splat('0'));
  // A minus sign first: the score is negative, so it counts as 0 (unless it
  // is -0, which stays -0, left to the word-by-word path). The sign becomes
  // a leading zero. (In a five-byte score's last four bytes it is no sign.)
  v128_t negative = wasm_i32x4_eq(wasm_v128_and(y, wasm_i32x4_splat(0xFF)), minus);
  if constexpr (kFive) negative = wasm_v128_andnot(negative, five);
  y = wasm_v128_xor(y, wasm_v128_and(negative, minus));
  // Moved up so that the last byte is the lane's highest; below it come
  // zeros, leading zeros of the number: times 2^(32 - 8 * length), made as
  // a float's exponent. (A length above 4 makes it 0, and is marked bad
  // already.)
  const v128_t exponent = wasm_i32x4_sub(wasm_i32x4_splat(127 + 32), wasm_i32x4_shl(length, 3));
  const v128_t scale = wasm_i32x4_trunc_sat_f32x4(wasm_i32x4_shl(exponent, 23));
  y = wasm_i32x4_mul(y, scale);

  // Nothing but digits and at most one point, which is not all there is.
  const v128_t point = wasm_i8x16_eq(y, wasm_i8x16_splat(0x1E));
  const v128_t aboveNine = wasm_u8x16_sub_sat(y, wasm_i8x16_splat(9));
  bad = wasm_v128_or(bad, wasm_v128_andnot(aboveNine, point));
  const v128_t pointBit =
      wasm_v128_and(point, wasm_i8x16_splat(1));  // 2^(8k) for a point in byte k
  bad = wasm_v128_or(bad, wasm_v128_and(pointBit, wasm_i32x4_sub(pointBit, one)));
  const v128_t alone =
      wasm_v128_and(wasm_i32x4_eq(y, wasm_i32x4_splat(0x1E000000)), wasm_i32x4_eq(length, one));
  bad = wasm_v128_or(bad, alone);

  // The point goes, and the bytes before it move up into its place.
  const v128_t noPoint = wasm_i32x4_eq(pointBit, zero);
  const v128_t below = wasm_v128_andnot(wasm_i32x4_sub(pointBit, one), noPoint);
  const v128_t before = wasm_v128_and(y, below);
  y = wasm_v128_andnot(y, point);
  y = wasm_i32x4_add(wasm_i32x4_sub(y, before), wasm_i32x4_shl(before, 8));
  // The four digits into one number: pairs (each 16 bits' low byte ten
  // times, and its high byte), then the two pairs.
  const v128_t pairs =
      wasm_i16x8_add(wasm_i16x8_mul(wasm_v128_and(y, wasm_i16x8_splat(0xFF)), wasm_i16x8_splat(10)),
                     wasm_u16x8_shr(y, 8));
  v128_t digits = wasm_i32x4_dot_i16x8(pairs, wasm_i32x4_splat(0x00010064));
  if constexpr (kFive) {
    // A five-byte score's first byte is a digit, above the digits of the
    // other four: three of them with a point among them, else four.
    const v128_t leadDigit = wasm_v128_xor(lead, wasm_i32x4_splat('0'));
    bad = wasm_v128_or(bad, wasm_i32x4_gt(leadDigit, wasm_i32x4_splat(9)));
    const v128_t above =
        wasm_v128_bitselect(wasm_i32x4_splat(10000), wasm_i32x4_splat(1000), noPoint);
    digits = wasm_i32x4_add(digits, wasm_i32x4_mul(leadDigit, above));
  }
  bad = wasm_v128_or(bad, wasm_v128_and(negative, wasm_i32x4_eq(digits, zero)));
  if (wasm_v128_any_true(wasm_v128_and(bad, lanes))) return false;

  // 10 to the number of digits after the point: 3 for a point in byte 0,
  // none without one.
  v128_t power = one;
  power = wasm_v128_bitselect(wasm_i32x4_splat(1000), power, wasm_i32x4_eq(pointBit, one));
  power = wasm_v128_bitselect(wasm_i32x4_splat(100), power,
                              wasm_i32x4_eq(pointBit, wasm_i32x4_splat(1 << 8)));
  power = wasm_v128_bitselect(wasm_i32x4_splat(10), power,
                              wasm_i32x4_eq(pointBit, wasm_i32x4_splat(1 << 16)));
  // A negative score, or one above 10 (digits above 10 times that power),
  // counts as 0: validScore's rule, lane by lane. (Counted, to be told to
  // the organiser.)
  const v128_t aboveTen = wasm_i32x4_gt(digits, wasm_i32x4_mul(power, wasm_i32x4_splat(10)));
  *outside = wasm_v128_and(wasm_v128_or(negative, aboveTen), lanes);
  digits = wasm_v128_andnot(digits, *outside);
  wasm_v128_store(digitsOut, digits);
  wasm_v128_store(powersOut, power);
  return true;
}

// The first pass over the line whose search starts at text[from]: true if
// it is usual and ends before text[size], with `*line` but for its scores,
// `*scores`, and `*end` (the index just past its last word) set. Without
// kAny, only the most usual lines: within one look at the bounds, each
// score of four bytes at most; the others are read again with kAny.
template <bool kAny>
inline bool readLine(const char* text, const std::uint64_t* bounds, std::size_t from,
                     std::size_t size, BatchLine* line, Digits* scores, std::size_t* end,
                     v128_t* outsideCount) {
  int at[kBoundsInLine];  // from text[from]
  if (!lineBounds<true>(bounds, from, at) && (!kAny || !lineBounds<false>(bounds, from, at))) {
    return false;
  }
  if (from + at[kBoundsInLine - 1] >= size) return false;  // it may go on in the next block
  const int nameSize = at[1] - at[0];
  if (nameSize > static_cast<int>(kBatchName)) return false;
  const char* const p = text + from;
  // Scores 0 to 3 in the first register, score 4 in lane 0 of the second.
  const v128_t firstFour = wasm_i32x4_splat(-1);
  const v128_t fifthAlone = wasm_i32x4_make(-1, 0, 0, 0);
  const v128_t length = wasm_i32x4_sub(wasm_i32x4_make(at[3], at[5], at[7], at[9]),
                                       wasm_i32x4_make(at[2], at[4], at[6], at[8]));
  const v128_t fifthLength = wasm_i32x4_make(at[11] - at[10], 1, 1, 1);
  const v128_t five = wasm_i32x4_eq(length, wasm_i32x4_splat(5));
  const v128_t fifthFive = wasm_i32x4_eq(fifthLength, wasm_i32x4_splat(5));
  const v128_t zeroDigits = wasm_i32x4_splat('0');
  bool usual = false;
  v128_t outside = wasm_i32x4_splat(0);
  v128_t fifthOutside = wasm_i32x4_splat(0);
  if (!kAny || !wasm_v128_any_true(wasm_v128_or(five, fifthFive))) {
    const v128_t bytes = wasm_i32x4_make(fourBytesAt(p + at[2]), fourBytesAt(p + at[4]),
                                         fourBytesAt(p + at[6]), fourBytesAt(p + at[8]));
    const v128_t fifthBytes = wasm_i32x4_make(fourBytesAt(p + at[10]), '0', '0', '0');
    usual = parseScores<false>(bytes, length, zeroDigits, five, firstFour, scores->digits,
                               scores->powers, &outside) &&
            parseScores<false>(fifthBytes, fifthLength, zeroDigits, fifthFive, fifthAlone,
                               scores->digits + 4, scores->powers + 4, &fifthOutside);
  } else {
    // A score of five bytes, as 10.00 or 9.125: its last four bytes, and its
    // first apart.
    const auto lastFourAt = [&at](int score) {
      return at[2 * score + 2] + (at[2 * score + 3] - at[2 * score + 2] == 5);
    };
    const v128_t bytes =
        wasm_i32x4_make(fourBytesAt(p + lastFourAt(0)), fourBytesAt(p + lastFourAt(1)),
                        fourBytesAt(p + lastFourAt(2)), fourBytesAt(p + lastFourAt(3)));
    const v128_t fifthBytes = wasm_i32x4_make(fourBytesAt(p + lastFourAt(4)), '0', '0', '0');
    const unsigned char* const u = reinterpret_cast<const unsigned char*>(p);
    const v128_t lead = wasm_v128_bitselect(wasm_i32x4_make(u[at[2]], u[at[4]], u[at[6]], u[at[8]]),
                                            zeroDigits, five);
    const v128_t fifthLead =
        wasm_v128_bitselect(wasm_i32x4_make(u[at[10]], 0, 0, 0), zeroDigits, fifthFive);
    usual =
        parseScores<true>(bytes, wasm_i32x4_add(length, five), lead, five, firstFour,
                          scores->digits, scores->powers, &outside) &&
        parseScores<true>(fifthBytes, wasm_i32x4_add(fifthLength, fifthFive), fifthLead, fifthFive,
                          fifthAlone, scores->digits + 4, scores->powers + 4, &fifthOutside);
  }
  if (!usual) return false;
  *outsideCount = wasm_i32x4_sub(wasm_i32x4_sub(*outsideCount, outside), fifthOutside);
  line->nameText = p + at[0];
  line->nameSize = static_cast<std::size_t>(nameSize);
  line->nameAt = from + static_cast<std::size_t>(at[0]);
  *end = from + static_cast<std::size_t>(at[kBoundsInLine - 1]);
  return true;
}

// The lines that readLine<kAny> takes, from text[*from] on, up to `count`,
// into lines[0] and scores[0] on; returns how many, with *from past them.
template <bool kAny>
inline std::size_t readLines(const char* text, const std::uint64_t* bounds, std::size_t* from,
                             std::size_t size, BatchLine* lines, Digits* scores, std::size_t count,
                             v128_t* outsideCount) {
  std::size_t read = 0;
  for (std::size_t end = 0; read < count && readLine<kAny>(text, bounds, *from, size, &lines[read],
                                                           &scores[read], &end, outsideCount);
       ++read) {
    *from = end + 1;
  }
  return read;
}

// The second pass: the line's scores from their digits. Below 10^5 and
// over an exact power of ten: one division, which IEEE 754 rounds
// correctly, as the word-by-word parse does.
inline void finishLine(const Digits& scores, BatchLine* line) {
  for (std::size_t i = 0; i < 4; i += 2) {
    const v128_t digits = wasm_f64x2_convert_low_i32x4(wasm_v128_load(scores.digits + i));
    const v128_t powers = wasm_f64x2_convert_low_i32x4(wasm_v128_load(scores.powers + i));
    wasm_v128_store(line->scores.data() + i, wasm_f64x2_div(digits, powers));
  }
  line->scores[4] = static_cast<double>(scores.digits[4]) / static_cast<double>(scores.powers[4]);
}

std::size_t scoreLinesSimd128(const char* text, const std::uint64_t* bounds, std::size_t* at,
                              std::size_t size, BatchLine* lines, std::size_t count,
                              std::size_t* outside) {
  // Lane by lane, how many scores of the lines taken were outside 0 to 10
  // (only a line that is taken gets this far).
  v128_t outsideCount = wasm_i32x4_splat(0);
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
    std::size_t read =
        readLines<false>(text, bounds, &from, size, run, scores, runLines, &outsideCount);
    if (read < runLines) {
      read += readLines<true>(text, bounds, &from, size, run + read, scores + read, runLines - read,
                              &outsideCount);
    }
    for (std::size_t i = 0; i < read; ++i) finishLine(scores[i], &run[i]);
    taken += read;
    if (read < runLines) break;
  }
  *at = from;
  if (wasm_v128_any_true(outsideCount)) {
    alignas(16) std::int32_t lanes[4];
    wasm_v128_store(lanes, outsideCount);
    for (std::int32_t lane : lanes) *outside += static_cast<std::size_t>(lane);
  }
  return taken;
}

}  // namespace

std::vector<NamedLineScorer> lineScorers() {
  // Its lanes hold five scores: for another number of judges the plain
  // scorer serves alone.
  if (kScoresPerContestant == 5) return {{"simd128", scoreLinesSimd128}, kPlainLineScorer};
  return {kPlainLineScorer};
}
