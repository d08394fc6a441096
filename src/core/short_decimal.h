// The usual score, a few digits with perhaps a point (7, 8.5, 9.25), parsed
// in one load of 4 or 8 bytes, without a branch on where the point is.
#ifndef CONTEST_SCORER_SHORT_DECIMAL_H_
#define CONTEST_SCORER_SHORT_DECIMAL_H_

#include <cstdint>
#include <cstring>
#include <string_view>

// The digits and point of parseShortDecimal, without a sign, in a word of
// `Bytes` (std::uint32_t or std::uint64_t), into `magnitude`.
// REQUIRES: 1 <= n <= sizeof(Bytes), n <= kShortDecimal, and sizeof(Bytes) bytes at p can
// be read.
template <typename Bytes>
inline bool parseShortDigits(const char* p, std::size_t n, double& magnitude) {
  constexpr Bytes kEachByte = static_cast<Bytes>(~Bytes{0}) / 0xFF;
  constexpr unsigned kBits = sizeof(Bytes) * 8;
  // The n bytes, each XOR '0', go to the top of y, the last byte highest;
  // the bottom holds zeros, leading zeros of the number. A digit is now its
  // value, the point is 0x1E, anything else is above 9.
  Bytes y = 0;
  if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
    std::memcpy(&y, p, sizeof y);
  } else {
    for (int i = static_cast<int>(sizeof y) - 1; i >= 0; --i) {
      y = static_cast<Bytes>((y << 8) | static_cast<unsigned char>(p[i]));
    }
  }
  y = static_cast<Bytes>((y ^ (kEachByte * '0')) << (kBits - 8 * n));
  // The high bit of each byte above 9. (A carry out of a byte above 0x89 can
  // spoil the next byte's bit, but that byte is marked already.)
  const Bytes nonDigits = ((y + kEachByte * 0x76) | y) & (kEachByte * 0x80);
  // At most one byte may be other than a digit, and it must be a point, with
  // a digit before or after it.
  if ((nonDigits & (nonDigits - 1)) != 0) return false;
  const Bytes point = nonDigits >> 7;  // the low bit of its byte, or 0
  if (((y ^ (kEachByte * 0x1E)) & (point * 0xFF)) != 0 ||
      (y == Bytes{0x1E} << (kBits - 8) && n == 1)) {  // a point alone, not "0."
    return false;
  }
  // The point goes, and the bytes before it move up into its place: y less
  // the point, plus 255 times those bytes.
  const Bytes before = y & (point - (point != 0));
  y = y - point * 0x1E + (before << 8) - before;
  // The bytes after the point, by where it was: its byte's high bit, bit
  // kBits - 1 - 8 * decimals, or the top bit for none (as for a point at the
  // end).
  const Bytes withTop = nonDigits | (Bytes{1} << (kBits - 1));
  unsigned lowest = 0;
  if constexpr (kBits == 32) {
    lowest = static_cast<unsigned>(__builtin_ctz(withTop));
  } else {
    lowest = static_cast<unsigned>(__builtin_ctzll(withTop));
  }
  const unsigned decimals = (kBits - 1 - lowest) / 8;

  // The digits into one number: pairs, then fours (then all eight).
  std::uint32_t digits = 0;
  y = y * 10 + (y >> 8);
  if constexpr (kBits == 32) {
    digits = ((y & 0x00FF00FF) * (100 * 65536 + 1)) >> 16;
  } else {
    digits = static_cast<std::uint32_t>(((y & 0x000000FF000000FF) * 0x000F424000000064 +
                                         ((y >> 16) & 0x000000FF000000FF) * 0x0000271000000001) >>
                                        32);
  }
  // Below 10^7, far below 2^53, and 10^k is exact: one division, which
  // IEEE 754 rounds correctly, gives the correctly rounded value.
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
  magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
  return true;
}

// The most digits and point the short parse takes, after a sign: the digits
// stay below 10^7, whose division by a power of ten is exact enough.
inline constexpr std::size_t kShortDecimal = 7;

// The most bytes the short parse reads from a word's start, however short
// the word: a sign and one load of 8.
inline constexpr std::size_t kShortParseReach = 9;

// The digits and point of parseShortDecimal, without a sign, into `magnitude`:
// up to four bytes, as most scores are, in 32 bits, else in 64.
// REQUIRES: 1 <= n <= kShortDecimal, and the 8 bytes at p can be read.
inline bool parseShortUnsigned(const char* p, std::size_t n, double& magnitude) {
  if (__builtin_expect(n <= 4, 1)) return parseShortDigits<std::uint32_t>(p, n, magnitude);
  return parseShortDigits<std::uint64_t>(p, n, magnitude);
}

// Parses `text` as [+-]digits[.digits], with digits before or after the point
// (not both missing), of at most kShortDecimal bytes after the sign, into the correctly
// rounded double. Returns false, `value` unchanged, for any other text,
// which the general parser then decides (an exponent, more digits, no number).
// REQUIRES: if 1 <= text.size() <= 8, the kShortParseReach bytes at
// text.data() can be read.
inline bool parseShortDecimal(std::string_view text, double& value) {
  const char* p = text.data();
  const std::size_t n = text.size();
  if (n - 1 < kShortDecimal && parseShortUnsigned(p, n, value)) return true;
  // A sign, as in -1, is rare: out of the usual path.
  double magnitude = 0.0;
  if (n - 2 >= kShortDecimal || (*p != '-' && *p != '+') ||
      !parseShortUnsigned(p + 1, n - 1, magnitude)) {
    return false;
  }
  value = *p == '-' ? -magnitude : magnitude;
  return true;
}

#endif  // CONTEST_SCORER_SHORT_DECIMAL_H_
