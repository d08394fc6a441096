#include "contest_reader.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

ContestError mistakeAt(ContestError::Kind kind, const Word& word) {
  ContestError mistake;
  mistake.kind = kind;
  mistake.offset = word.offset;
  mistake.word.assign(word.text);
  return mistake;
}

ContestError cannotRead(std::string detail) {
  ContestError mistake;
  mistake.kind = ContestError::Kind::kCannotRead;
  mistake.detail = std::move(detail);
  return mistake;
}

// Sets `*mistake` for a word that could not be taken, a read error or a
// word too long, and returns false. Out of the way of the usual path.
bool unreadable(const ContestReader& inFile, bool read, const Word& word, ContestError* mistake) {
  if (!read) {
    *mistake = cannotRead(inFile.error());
  } else {
    *mistake = mistakeAt(ContestError::Kind::kWordTooLong,
                         {word.text.substr(0, kLongestWord + 1), word.offset});
  }
  return false;
}

// Reads the next word; false with `*mistake` set if it could not be taken.
inline bool readCheckedWord(ContestReader& inFile, Word* word, ContestError* mistake) {
  bool read = inFile.readWord(word);
  if (read && word->text.size() <= kLongestWord) return true;
  return unreadable(inFile, read, *word, mistake);
}

}  // namespace

ContestReader::ContestReader(ByteSource& source, std::size_t blockSize)
    // One byte more than a block, for a space after the bytes read; at least
    // a byte order mark's worth, so that the first block can hold one.
    : source_(source),
      blockSize_(std::max(blockSize, kByteOrderMark.size())),
      block_(blockSize_ + 1, ' '),
      next_(block_.data()),
      end_(block_.data()) {}

bool ContestReader::fill() {
  blockStart_ += end_ - block_.data();
  next_ = end_ = block_.data();
  std::size_t size = 0;
  // The first block is read until it can show whether a byte order mark
  // starts it, however short the reads.
  do {
    std::size_t got = 0;
    if (!source_.read(block_.data() + size, blockSize_ - size, &got, &error_)) return false;
    if (got == 0) break;
    size += got;
  } while (atStart_ && size < kByteOrderMark.size());
  block_[size] = ' ';
  end_ = block_.data() + size;
  if (atStart_ && std::string_view(block_.data(), size).substr(0, 3) == kByteOrderMark) {
    next_ += kByteOrderMark.size();
  }
  atStart_ = false;
  return true;
}

bool ContestReader::readWordAcrossBlocks(Word* word) {
  // next_ is just past the last word, or at the start.
  const std::int64_t lastWordEnd = blockStart_ + (next_ - block_.data());
  for (;;) {
    while (next_ < end_ && isSpace(*next_)) ++next_;
    if (next_ < end_) break;
    if (!fill()) return false;
    if (end_ == block_.data()) {
      *word = {std::string_view(), lastWordEnd};
      return true;
    }
  }
  const char* start = next_;
  const char* p = start;
  while (!isSpace(*p)) ++p;
  const std::int64_t offset = blockStart_ + (start - block_.data());
  next_ = p;
  if (p < end_) {
    *word = {std::string_view(start, static_cast<std::size_t>(p - start)), offset};
    return true;
  }
  // The word runs on into the next block; it is kept whole up to one byte
  // past the longest allowed, which is enough to know it is too long.
  spill_.assign(start,
                std::min<std::size_t>(static_cast<std::size_t>(p - start), kLongestWord + 1));
  while (spill_.size() <= kLongestWord) {
    if (!fill()) return false;
    if (end_ == block_.data()) break;
    p = next_;
    while (!isSpace(*p)) ++p;
    spill_.append(next_, std::min<std::size_t>(static_cast<std::size_t>(p - next_),
                                               kLongestWord + 1 - spill_.size()));
    next_ = p;
    if (p < end_) break;
  }
  *word = {spill_, offset};
  return true;
}

bool readContestantCount(ContestReader& inFile, std::int32_t& numContestants,
                         ContestError* mistake) {
  Word word;
  if (!readCheckedWord(inFile, &word, mistake)) return false;
  std::string_view text = word.text;
  if (text.empty()) {
    *mistake = mistakeAt(ContestError::Kind::kEmpty, word);
    return false;
  }
  // Notepad's "Unicode" is UTF-16: a byte order mark FF FE or FE FF, or a
  // zero byte beside every character.
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF" ||
      text.find('\0') != std::string_view::npos) {
    *mistake = mistakeAt(ContestError::Kind::kSavedAsUtf16, word);
    return false;
  }
  bool negative = text[0] == '-';
  std::string_view digits = text.substr(text[0] == '+' || text[0] == '-' ? 1 : 0);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
    *mistake = mistakeAt(ContestError::Kind::kCountNotWhole, word);
    return false;
  }
  // A negative count is wrong whatever its size; -0 is 0.
  if (negative && digits.find_first_not_of('0') != std::string_view::npos) {
    *mistake = mistakeAt(ContestError::Kind::kCountNegative, word);
    return false;
  }
  std::int32_t count = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (ec == std::errc::result_out_of_range) {
    *mistake = mistakeAt(ContestError::Kind::kCountTooLarge, word);
    return false;
  }
  numContestants = count;
  return true;
}

std::string readContestantName(ContestReader& inFile, ContestError* mistake) {
  Word word;
  if (!readCheckedWord(inFile, &word, mistake)) return "";
  if (word.text.empty()) *mistake = mistakeAt(ContestError::Kind::kNameMissing, word);
  return std::string(word.text);
}

bool readScore(ContestReader& inFile, double& score, ContestError* mistake) {
  Word word;
  if (!readCheckedWord(inFile, &word, mistake)) return false;
  if (word.text.empty()) {
    *mistake = mistakeAt(ContestError::Kind::kScoreMissing, word);
    return false;
  }
  double value = 0.0;
  if (!parseDecimal(word.text, value)) {
    *mistake = mistakeAt(ContestError::Kind::kScoreNotNumber, word);
    return false;
  }
  score = (value < 0.0 || value > 10.0) ? 0.0 : value;
  return true;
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
