#include "contest_format.h"

#include <cstdint>

#include "decimal_text.h"

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

bool parseOtherDecimal(std::string_view word, double& value) {
  // No number starts otherwise: a word such as "x" is told at once.
  if (word.empty() || !(isDigit(word[0]) || word[0] == '.' || word[0] == '+' || word[0] == '-')) {
    return false;
  }
  if (parseShortDecimal(word, value)) return true;  // a sign
  bool negative = !word.empty() && word[0] == '-';
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) word.remove_prefix(1);
  double magnitude = 0.0;

  // Up to 15 digits make an integer below 2^53: the same single division.
  const char* p = word.data();
  const char* end = p + word.size();
  std::uint64_t digits = 0;  // wraps past 19 digits, but then it is not used
  const char* integerStart = p;
  while (p < end && isDigit(*p)) digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
  std::ptrdiff_t count = p - integerStart, decimals = 0;
  if (p < end && *p == '.') {
    const char* fractionStart = ++p;
    while (p < end && isDigit(*p)) digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
    decimals = p - fractionStart;
    count += decimals;
  }
  if (p == end && count > 0 && count <= 15) {
    magnitude = static_cast<double>(digits);
    if (decimals > 0) magnitude /= kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
  }

  // Anything else (an exponent, many digits) goes to the general parser,
  // which takes what strtod takes but for the sign, so it needs only to be
  // kept from "inf", "nan" and a second sign.
  if (word.empty() || !(isDigit(word[0]) || word[0] == '.')) return false;
  if (!parseUnsignedDecimal(word, &magnitude)) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

// The short parse reads past a word of one byte no further than the reader
// allows.
static_assert(kShortParseReach - 1 <= kReadPastWord, "the short parse reads past the word");

bool parseDecimal(std::string_view word, double& value) {
  // Only a word shorter than the short parse's reach is loaded beyond its end.
  if (word.size() > kShortParseReach) return parsePaddedDecimal(word, value);
  char padded[kShortParseReach + kReadPastWord] = {};
  std::copy(word.begin(), word.end(), padded);
  return parsePaddedDecimal(std::string_view(padded, word.size()), value);
}

bool isDecimalNumber(std::string_view word) {
  double ignored = 0.0;
  return parseDecimal(word, ignored);
}

bool startsOwnFormat(std::string_view firstWord) {
  using namespace std::string_view_literals;
  return firstWord.substr(0, 4) == "PK\x03\x04"sv ||
         firstWord.substr(0, 8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv ||
         firstWord.substr(0, 5) == "{\\rtf"sv;
}

bool showsUtf16(std::string_view firstWord) {
  return firstWord.substr(0, 2) == "\xFF\xFE" || firstWord.substr(0, 2) == "\xFE\xFF" ||
         firstWord.find('\0') != std::string_view::npos;
}
