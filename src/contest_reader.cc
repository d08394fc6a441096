#include "contest_reader.h"

#include <charconv>
#include <system_error>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips the digits at `p`; returns how many there were.
std::size_t skipDigits(std::string_view word, std::size_t& p) {
  std::size_t start = p;
  while (p < word.size() && isDigit(word[p])) ++p;
  return p - start;
}

// from_chars rejects a leading '+', which extraction allows.
std::string_view withoutPlus(std::string_view word) {
  if (!word.empty() && word[0] == '+') word.remove_prefix(1);
  return word;
}

}  // namespace

ReadResult readContestantCount(ContestStream& inFile, std::int32_t& numContestants,
                               std::string& token) {
  if (!inFile.readWord(token)) return ReadResult::kEndOfInput;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (token.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
    token.erase(0, kByteOrderMark.size());
    if (token.empty() && !inFile.readWord(token)) return ReadResult::kEndOfInput;
  }
  std::size_t p = (token[0] == '+' || token[0] == '-') ? 1 : 0;
  if (skipDigits(token, p) == 0 || p != token.size()) return ReadResult::kMalformed;
  std::string_view digits = withoutPlus(token);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), numContestants);
  if (ec == std::errc::result_out_of_range) return ReadResult::kTooLarge;
  return ReadResult::kOk;
}

std::string readContestantName(ContestStream& inFile) {
  std::string name;
  inFile.readWord(name);
  return name;
}

ReadResult readScore(ContestStream& inFile, double& score, std::string& token) {
  std::string_view word = inFile.readWordView(token);
  if (word.empty()) return ReadResult::kEndOfInput;
  double value = 0.0;
  if (!parseDecimal(word, value)) {
    if (word.data() != token.data()) token.assign(word);
    return ReadResult::kMalformed;
  }
  score = (value < 0.0 || value > 10.0) ? 0.0 : value;
  return ReadResult::kOk;
}

bool parseDecimal(std::string_view word, double& value) {
  bool negative = !word.empty() && word[0] == '-';
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) word.remove_prefix(1);

  // Most scores are short decimals such as 9 or 7.25. Their digits make an
  // integer below 2^53, and 10^k is exact for k <= 22, so one division, which
  // IEEE 754 rounds correctly, gives the correctly rounded value.
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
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
    double magnitude = static_cast<double>(digits);
    if (decimals > 0) magnitude /= kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
  }

  // Anything else (an exponent, many digits) goes to from_chars, which takes
  // what strtod takes but for the sign, so it needs only to be kept from
  // "inf", "nan" and a second sign; hexadecimal it rejects in this format.
  if (word.empty() || !(isDigit(word[0]) || word[0] == '.')) return false;
  double magnitude = 0.0;
  auto [parsed, ec] = std::from_chars(word.data(), end, magnitude, std::chars_format::general);
  if (parsed != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) return false;
  if (ec == std::errc::result_out_of_range) magnitude = 0.0;
  value = negative ? -magnitude : magnitude;
  return true;
}

bool isDecimalNumber(std::string_view word) {
  double ignored = 0.0;
  return parseDecimal(word, ignored);
}
