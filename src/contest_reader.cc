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
bool readCheckedWord(ContestReader& inFile, Word* word, ContestError* mistake) {
  bool read = inFile.readWord(word);
  if (read && word->text.size() <= kLongestWord) return true;
  return unreadable(inFile, read, *word, mistake);
}

}  // namespace

ContestReader::ContestReader(ByteSource& source, std::size_t blockSize, WhitespaceMapper map,
                             LineScorer lines)
    // At least a byte order mark's worth, so that the first block can hold
    // one. The block is mapped 64 bytes at a time, up to and including the
    // byte after the bytes read, and then padded for the words at its end.
    : source_(source),
      map_(map),
      lines_(lines),
      blockSize_(std::max(blockSize, kByteOrderMark.size())),
      block_((blockSize_ / 64 + 1) * 64 + kReadPastWord, ' '),
      bounds_(blockSize_ / 64 + 3, 0),
      spill_(kLongestWord + 1 + kReadPastWord, ' '),
      namesUntilTry_(lines == nullptr ? ~std::uint64_t{0} : 1) {}

std::int64_t ContestReader::offset() const {
  std::size_t search = search_;
  std::size_t next = next_;
  if (takingLines()) resumePoint(&search, &next);
  return blockStart_ + static_cast<std::int64_t>(next);
}

void ContestReader::takeLines() {
  const std::size_t taken =
      lines_(block_.data(), bounds_.data(), &search_, size_, taken_, kLinesAtOnce);
  nextLine_ = taken_;
  linesEnd_ = taken_ + taken;
  if (taken != 0) next_ = search_ - 1;
  // The line the scorer stopped at, if it did, is read word by word, and the
  // scorer tried again on the next. A try that takes fewer than
  // kLinesWorthATry lines costs more than it saves; after one, the scorer
  // rests twice as long as the last time, up to kLongestRest names, so that a
  // file of lines it seldom takes costs little more than reading word by word.
  constexpr std::size_t kLinesWorthATry = 2;
  constexpr std::uint64_t kLongestRest = 1024;
  if (taken < kLinesWorthATry) {
    rest_ = std::min(rest_ * 2, kLongestRest);
    namesUntilTry_ = rest_;
  } else {
    rest_ = 1;
    namesUntilTry_ = taken == kLinesAtOnce ? 1 : 2;
  }
}

void ContestReader::resumePoint(std::size_t* search, std::size_t* next) const {
  // Past the line handed out last (lines are taken when a name is read, and
  // the first handed out at once): as many of its words as were.
  const TakenLine& line = nextLine_[-1];
  std::size_t words = kWordsInLine - static_cast<std::size_t>(scoresEnd_ - nextScore_);
  std::size_t at = line.nameAt;
  std::size_t end = at;
  for (; words > 0; --words) {
    end = boundFrom(boundFrom(at) + 1);
    at = end + 1;
  }
  *search = at;
  *next = end;
}

void ContestReader::giveUpTakenLines() {
  nameOffset_ = nameOffset();  // while the block is the one its line is in
  nameLine_ = nullptr;
  resumePoint(&search_, &next_);
  nextLine_ = linesEnd_ = taken_;
  nextScore_ = scoresEnd_ = nullptr;
  namesUntilTry_ = 1;  // (there were lines taken, so there is a line scorer)
}

bool ContestReader::fill() {
  blockStart_ += static_cast<std::int64_t>(size_);
  next_ = size_ = chunks_ = search_ = 0;  // an empty block, should reading fail
  std::size_t size = 0;
  // The first block is read until it can show whether a byte order mark
  // starts it, however short the reads.
  do {
    std::size_t got = 0;
    if (!source_.read(block_.data() + size, blockSize_ - size, &got, &error_)) return false;
    if (got == 0) break;
    size += got;
  } while (atStart_ && size < kByteOrderMark.size());
  const std::size_t chunks = size / 64 + 1;
  std::fill(block_.begin() + static_cast<std::ptrdiff_t>(size),
            block_.begin() + static_cast<std::ptrdiff_t>(chunks * 64), ' ');
  map_(block_.data(), chunks, bounds_.data());
  if (atStart_ && std::string_view(block_.data(), size).substr(0, 3) == kByteOrderMark) {
    bounds_[0] |= 7;  // read as whitespace
    next_ = search_ = kByteOrderMark.size();
  }
  atStart_ = false;
  // A bound where a byte is whitespace and the one before is not, or the
  // other way round; before the block counts as whitespace.
  std::uint64_t before = 1;
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    const std::uint64_t spaces = bounds_[chunk];
    bounds_[chunk] = spaces ^ ((spaces << 1) | before);
    before = spaces >> 63;
  }
  bounds_[chunks] = bounds_[chunks + 1] = 0;
  chunks_ = chunks;
  size_ = size;
  return true;
}

std::size_t ContestReader::boundFrom(std::size_t at) const {
  std::size_t chunk = at / 64;
  if (chunk >= chunks_) return chunks_ * 64;
  std::uint64_t bits = bounds_[chunk] & (~std::uint64_t{0} << (at % 64));
  while (bits == 0) {
    if (++chunk == chunks_) return chunks_ * 64;
    bits = bounds_[chunk];
  }
  return chunk * 64 + lowestBit(bits);
}

bool ContestReader::readWordBeyondWindow(Word* word) {
  const std::int64_t lastWordEnd = blockStart_ + static_cast<std::int64_t>(next_);
  // Bounds come in pairs, a word's start and its end; a start is always
  // before size_, as whitespace follows the bytes read.
  std::size_t start = boundFrom(search_);
  while (start >= size_) {
    if (!fill()) return false;
    if (size_ == 0) {
      *word = {std::string_view(), lastWordEnd};
      return true;
    }
    start = boundFrom(search_);
  }
  std::size_t end = boundFrom(start + 1);
  const std::int64_t offset = blockStart_ + static_cast<std::int64_t>(start);
  next_ = end;
  search_ = end + 1;
  if (end < size_) {
    *word = {std::string_view(block_.data() + start, end - start), offset};
    return true;
  }
  // The word may run on into the next block; it is kept whole up to one
  // byte past the longest allowed, which is enough to know it is too long.
  spillSize_ = std::min(end - start, kLongestWord + 1);
  std::copy_n(block_.data() + start, spillSize_, spill_.data());
  while (spillSize_ <= kLongestWord) {
    if (!fill()) return false;
    if (size_ == 0 || isWhitespace(block_[0])) break;
    end = boundFrom(1);  // past the bound where the block starts, inside the word
    const std::size_t taken = std::min(end, kLongestWord + 1 - spillSize_);
    std::copy_n(block_.data(), taken, spill_.data() + spillSize_);
    spillSize_ += taken;
    next_ = end;
    search_ = end + 1;
    if (end < size_) break;
  }
  // What follows the word in spill_ is left from earlier words or padding.
  std::fill_n(spill_.data() + spillSize_, kReadPastWord, ' ');
  *word = {std::string_view(spill_.data(), spillSize_), offset};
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

bool ContestReader::wordAfterAll(std::string_view text, ContestError::Kind missing, Word* word,
                                 ContestError* mistake) {
  if (!text.empty()) {
    *word = wordOf(text);
    return true;
  }
  if (!readCheckedWord(*this, word, mistake)) return false;
  if (!word->text.empty()) return true;
  *mistake = mistakeAt(missing, *word);
  return false;
}

std::string_view ContestReader::readNameAfterAll(std::string_view text, ContestError* mistake) {
  Word word;
  if (!wordAfterAll(text, ContestError::Kind::kNameMissing, &word, mistake)) return {};
  std::copy(word.text.begin(), word.text.end(), nameCopy_.begin());
  nameOffset_ = word.offset;
  nameLine_ = nullptr;
  return {nameCopy_.data(), word.text.size()};
}

std::optional<double> ContestReader::readScoreAfterAll(std::string_view text,
                                                       ContestError* mistake) {
  Word word;
  if (!wordAfterAll(text, ContestError::Kind::kScoreMissing, &word, mistake)) return std::nullopt;
  double value = 0.0;
  if (!parsePaddedDecimal(word.text, value)) {
    *mistake = mistakeAt(ContestError::Kind::kScoreNotNumber, word);
    return std::nullopt;
  }
  return validScore(value);
}
