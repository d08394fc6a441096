#include "short_decimal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "contest_reader.h"

namespace {

// What parseDecimal must make of `token`, by strtod: a number when it holds
// only the bytes of one and strtod takes all of it, with strtod's value, or
// 0 (with its sign) where that is out of range.
bool parseByStrtod(const std::string& token, double* value) {
  // strtod would also skip whitespace and take "inf", "nan" and "0x1p3".
  if (token.empty() || token.find_first_not_of("0123456789.+-eE") != std::string::npos) {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  double parsed = std::strtod(token.c_str(), &end);
  if (end != token.c_str() + token.size()) return false;
  if (std::isinf(parsed) || (errno == ERANGE && parsed == 0.0)) parsed = std::copysign(0.0, parsed);
  *value = parsed;
  return true;
}

// The short grammar: [+-]digits[.digits], 1 to 7 bytes after the sign.
bool isShort(const std::string& token) {
  std::size_t start = !token.empty() && (token[0] == '+' || token[0] == '-');
  std::size_t length = token.size() - start;
  return length >= 1 && length <= 7 &&
         token.find_first_not_of("0123456789.", start) == std::string::npos;
}

std::uint64_t bitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Checks one token against strtod: parseDecimal in all, the short parser
// where it answers, and that it answers for every short number. Returns
// false, once reported, on a difference.
bool agreesWithStrtod(const std::string& token) {
  double expected = 0.0;
  const bool number = parseByStrtod(token, &expected);
  double parsed = 12345.0;
  const bool accepted = parseDecimal(token, parsed);
  if (accepted != number || (number && bitsOf(parsed) != bitsOf(expected))) {
    ADD_FAILURE() << "parseDecimal(\"" << token << "\"): " << accepted << " " << parsed
                  << ", strtod: " << number << " " << expected;
    return false;
  }
  // The short parser reads 9 bytes from the start of a short token.
  char padded[32] = {};
  token.copy(padded, sizeof padded);
  double fast = 12345.0;
  const bool fastAccepted = parseShortDecimal(std::string_view(padded, token.size()), fast);
  const bool shouldAccept = number && isShort(token);
  if (fastAccepted != shouldAccept || (fastAccepted && bitsOf(fast) != bitsOf(expected)) ||
      (!fastAccepted && fast != 12345.0)) {
    ADD_FAILURE() << "parseShortDecimal(\"" << token << "\"): " << fastAccepted << " " << fast
                  << ", strtod: " << number << " " << expected;
    return false;
  }
  return true;
}

// Every token of `length` bytes over `alphabet`; stops at the first few
// differences.
void checkEveryToken(const std::string& alphabet, std::size_t length, int* failures) {
  std::vector<std::size_t> digit(length, 0);
  std::string token(length, alphabet[0]);
  for (;;) {
    if (!agreesWithStrtod(token) && ++*failures >= 5) return;
    std::size_t i = 0;
    while (i < length && ++digit[i] == alphabet.size()) {
      digit[i] = 0;
      token[i] = alphabet[0];
      ++i;
    }
    if (i == length) return;
    token[i] = alphabet[digit[i]];
  }
}

TEST(ParseShortDecimal, AgreesWithStrtodOnEveryTokenOfUpToSixBytes) {
  int failures = 0;
  for (std::size_t length = 0; length <= 6 && failures < 5; ++length) {
    checkEveryToken("0123456789.+-eE", length, &failures);
  }
}

// Any byte at all beside digits and a point: ':' is '9' + 1, '/' is '0' - 1.
TEST(ParseShortDecimal, RejectsEveryOtherByteAnywhere) {
  int failures = 0;
  for (const std::string pattern :
       {"?", "5?", "?5", "1?.5", "1.?5", "1.5?", "?9.25", "-?", "+5?"}) {
    for (int c = 0; c < 256 && failures < 5; ++c) {
      std::string token = pattern;
      token[token.find('?')] = static_cast<char>(c);
      failures += !agreesWithStrtod(token);
    }
  }
}

// Seven and eight bytes over a smaller alphabet that still holds every kind
// of byte (15^8 tokens would take minutes), then random ones over all.
TEST(ParseShortDecimal, AgreesWithStrtodOnSevenAndEightBytes) {
  int failures = 0;
  for (std::size_t length = 7; length <= 8 && failures < 5; ++length) {
    checkEveryToken("019.+-e", length, &failures);
  }
  std::mt19937_64 random(5);
  const std::string alphabet = "0123456789.+-eE";
  std::string token;
  for (int i = 0; i < 2'000'000 && failures < 5; ++i) {
    token.resize(7 + random() % 2);
    for (char& c : token) c = alphabet[random() % alphabet.size()];
    failures += !agreesWithStrtod(token);
  }
}

// Longer tokens, mostly numbers: many digits, exponents, points and signs.
TEST(ParseDecimal, AgreesWithStrtodOnRandomLongerTokens) {
  std::mt19937_64 random(9);
  const std::string digits = "0123456789";
  int failures = 0;
  std::string token;
  for (int i = 0; i < 2'000'000 && failures < 5; ++i) {
    token.clear();
    if (random() % 4 == 0) token += "+-"[random() % 2];
    for (std::size_t n = random() % 20; n > 0; --n) token += digits[random() % 10];
    if (random() % 2 == 0) token += '.';
    for (std::size_t n = random() % 20; n > 0; --n) token += digits[random() % 10];
    if (random() % 3 == 0) {
      token += "eE"[random() % 2];
      if (random() % 2 == 0) token += "+-"[random() % 2];
      for (std::size_t n = random() % 4; n > 0; --n) token += digits[random() % 10];
    }
    if (token.size() < 9) token += std::string(9 - token.size(), '0');
    if (random() % 50 == 0) token[random() % token.size()] = ".+-eE"[random() % 5];
    failures += !agreesWithStrtod(token);
  }
}

}  // namespace
