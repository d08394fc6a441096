#include "contest_reader.h"

#include <charconv>
#include <streambuf>
#include <system_error>

namespace {

bool isSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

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

bool readWord(std::istream& inFile, std::string& word) {
  // Straight from the stream buffer: the sentry and locale lookups of
  // formatted extraction cost more than the reading itself.
  std::streambuf& buffer = *inFile.rdbuf();
  word.clear();
  int c = buffer.sgetc();
  while (c != std::char_traits<char>::eof() && isSpace(c)) c = buffer.snextc();
  while (c != std::char_traits<char>::eof() && !isSpace(c)) {
    word.push_back(static_cast<char>(c));
    c = buffer.snextc();
  }
  return !word.empty();
}

ReadResult readContestantCount(std::istream& inFile, std::int32_t& numContestants,
                               std::string& token) {
  if (!readWord(inFile, token)) return ReadResult::kEndOfInput;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (token.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
    token.erase(0, kByteOrderMark.size());
    if (token.empty() && !readWord(inFile, token)) return ReadResult::kEndOfInput;
  }
  std::size_t p = (token[0] == '+' || token[0] == '-') ? 1 : 0;
  if (skipDigits(token, p) == 0 || p != token.size()) return ReadResult::kMalformed;
  std::string_view digits = withoutPlus(token);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), numContestants);
  if (ec == std::errc::result_out_of_range) return ReadResult::kTooLarge;
  return ReadResult::kOk;
}

std::string readContestantName(std::istream& inFile) {
  std::string name;
  readWord(inFile, name);
  return name;
}

ReadResult readScore(std::istream& inFile, double& score, std::string& token) {
  if (!readWord(inFile, token)) return ReadResult::kEndOfInput;
  if (!isDecimalNumber(token)) return ReadResult::kMalformed;
  std::string_view number = withoutPlus(token);
  double value = 0.0;
  // Out of range means beyond a double or below its smallest value; either
  // way the score is 0, as `value` is left at 0.
  std::from_chars(number.data(), number.data() + number.size(), value);
  score = (value < 0.0 || value > 10.0) ? 0.0 : value;
  return ReadResult::kOk;
}

bool isDecimalNumber(std::string_view word) {
  std::size_t p = 0;
  if (p < word.size() && (word[p] == '+' || word[p] == '-')) ++p;
  std::size_t digits = skipDigits(word, p);
  if (p < word.size() && word[p] == '.') {
    ++p;
    digits += skipDigits(word, p);
  }
  if (digits == 0) return false;
  if (p < word.size() && (word[p] == 'e' || word[p] == 'E')) {
    ++p;
    if (p < word.size() && (word[p] == '+' || word[p] == '-')) ++p;
    if (skipDigits(word, p) == 0) return false;
  }
  return p == word.size();
}
