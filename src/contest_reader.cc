#include "contest_reader.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "shown_text.h"

namespace {

// The lines that end in the `size` bytes at `text`, as the map counts them.
// REQUIRES: text[size] can be read.
long lineEndsIn(const char* text, std::size_t size) {
  long ends = 0;
  for (std::size_t i = 0; i < size; ++i) {
    ends += text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n');
  }
  return ends;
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
      buffer_(kHeld + (blockSize_ / 64 + 1) * 64 + kReadPastWord, ' '),
      text_(buffer_.data() + kHeld),
      bounds_(blockSize_ / 64 + 3, 0),
      spill_(kLongestWord + 1 + kReadPastWord, ' '),
      backoff_(lines != nullptr) {}

std::int64_t ContestReader::offset() const {
  std::size_t search = search_;
  std::size_t next = next_;
  if (inBatch()) resumePoint(&search, &next);
  return blockStart_ + static_cast<std::int64_t>(next);
}

void ContestReader::scoreBatch() {
  const std::size_t taken = lines_(text_, bounds_.data(), &search_, size_, batch_, kLinesAtOnce);
  nextLine_ = batch_;
  linesEnd_ = batch_ + taken;
  batchedNames_ += static_cast<std::int64_t>(taken);
  if (taken != 0) next_ = search_ - 1;
  backoff_.record(taken, kLinesAtOnce);
  if (__builtin_expect(search_ > invisibleAt_, 0)) {
    const std::int32_t before = namesRead();
    for (std::size_t i = 0; i < taken; ++i) {
      noteInvisibles({text_ + batch_[i].nameAt, batch_[i].nameSize},
                     before + static_cast<std::int32_t>(i) + 1);
    }
  }
}

void ContestReader::findInvisibles(bool beyondAscii) {
  invisibles_.clear();
  nextInvisible_ = 0;
  invisibleAt_ = SIZE_MAX;
  if (!beyondAscii) return;
  // Their first bytes, each a memchr away, and then what each starts.
  for (unsigned char lead : kInvisibleLeads) {
    for (const char* p = text_;
         (p = static_cast<const char*>(
              std::memchr(p, lead, size_ - static_cast<std::size_t>(p - text_)))) != nullptr;
         ++p) {
      if (invisibleIn(std::string_view(p, std::min<std::size_t>(4, size_ - (p - text_)))) != 0) {
        invisibles_.push_back(static_cast<std::size_t>(p - text_));
      }
    }
  }
  std::sort(invisibles_.begin(), invisibles_.end());
  if (!invisibles_.empty()) invisibleAt_ = invisibles_[0];
}

void ContestReader::noteInvisibles(std::string_view name, std::int32_t contestant) {
  const std::size_t start = static_cast<std::size_t>(name.data() - text_);
  const std::size_t end = endInBlock(name);
  while (nextInvisible_ < invisibles_.size() && invisibles_[nextInvisible_] < start) {
    ++nextInvisible_;
  }
  if (nextInvisible_ < invisibles_.size() && invisibles_[nextInvisible_] < end) {
    noteName(name, blockStart_ + static_cast<std::int64_t>(start), contestant);
  }
  while (nextInvisible_ < invisibles_.size() && invisibles_[nextInvisible_] < end) {
    ++nextInvisible_;
  }
  invisibleAt_ = nextInvisible_ < invisibles_.size() ? invisibles_[nextInvisible_] : SIZE_MAX;
}

void ContestReader::noteName(std::string_view name, std::int64_t offset, std::int32_t contestant) {
  if (offset <= lastNotedName_ || invisibleIn(name) == 0) return;
  lastNotedName_ = offset;
  if (invisible_.line != 0) {
    ++invisible_.more;
    return;
  }
  invisible_.line = lineOf(offset);
  invisible_.contestant = contestant;
  invisible_.name.assign(name);
}

void ContestReader::resumePoint(std::size_t* search, std::size_t* next) const {
  // Past the line handed out last (lines are taken when a name is read, and
  // the first handed out at once): as many of its words as were.
  const BatchLine& line = nextLine_[-1];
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

void ContestReader::abandonBatch() {
  nameOffset_ = nameOffset();  // while the block is the one its line is in
  if (nameLine_ != nullptr) {
    const std::string_view name = nameLine_->name();
    std::copy(name.begin(), name.end(), nameCopy_.begin());
    nameSize_ = name.size();
    nameLine_ = nullptr;
  }
  scoreNumber_ = static_cast<int>(kWordsInLine - 1) - static_cast<int>(scoresEnd_ - nextScore_);
  resumePoint(&search_, &next_);
  batchedNames_ -= linesEnd_ - nextLine_;
  nextLine_ = linesEnd_ = batch_;
  nextScore_ = scoresEnd_ = nullptr;
  backoff_.tryNext();  // (there were lines taken, so there is a line scorer)
}

bool ContestReader::fill() {
  // The last bytes read stay before the new block, for the records.
  const char last = held_ + size_ > 0 ? text_[static_cast<std::ptrdiff_t>(size_) - 1] : ' ';
  const std::size_t keep = std::min(kHeld, held_ + size_);
  std::memmove(text_ - keep, text_ + size_ - keep, keep);
  held_ = keep;
  linesBeforeBlock_ += static_cast<long>(blockLineEnds_);
  blockLineEnds_ = 0;
  blockStart_ += static_cast<std::int64_t>(size_);
  next_ = size_ = chunks_ = search_ = 0;  // an empty block, should reading fail
  std::size_t size = 0;
  // So far past the first mistake, the rest is left unread: the report
  // comes at once, however long the file.
  if (firstMistakeAt_ >= 0 && blockStart_ - firstMistakeAt_ > kReadPastFirstMistake &&
      mistakes_.firstUnreadLine == 0) {
    mistakes_.firstUnreadLine = 1 + linesBeforeBlock_;
    stopped_ = true;
  }
  // The first block is read until it can show whether a byte order mark
  // starts it, however short the reads.
  while (mistakes_.firstUnreadLine == 0) {
    std::size_t got = 0;
    if (!source_.read(text_ + size, blockSize_ - size, &got, &error_)) return false;
    if (got == 0) break;
    size += got;
    if (!atStart_ || size >= kByteOrderMark.size()) break;
  }
  const std::size_t chunks = size / 64 + 1;
  std::fill(text_ + size, text_ + chunks * 64, ' ');
  const BlockMap map = map_(text_, chunks, bounds_.data());
  blockLineEnds_ = map.lineEnds;
  size_ = size;
  findInvisibles(map.beyondAscii);
  beyondAscii_ = (beyondAscii_ << 1 | (map.beyondAscii ? 1 : 0)) & 3;
  // A carriage return that ended the block before is no line end of its
  // own if a line feed starts this one.
  if (last == '\r' && size > 0 && text_[0] == '\n') --linesBeforeBlock_;
  if (atStart_ && std::string_view(text_, size).substr(0, 3) == kByteOrderMark) {
    bounds_[0] |= 7;  // read as whitespace
    next_ = search_ = kByteOrderMark.size();
  }
  atStart_ = false;
  atEnd_ = size == 0;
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
  if (extending_ < mistakes_.recorded.size()) extendRecords();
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

void ContestReader::pushBackWord(const Word& word) {
  std::copy(word.text.begin(), word.text.end(), spill_.begin());  // (it may be there already)
  std::fill_n(spill_.data() + word.text.size(), kReadPastWord, ' ');
  pushedBackWord_ = {std::string_view(spill_.data(), word.text.size()), word.offset};
  pushedBackSearch_ = search_;
  search_ = size_;  // past the block's last bound: no word is found in the window
  pushedBack_ = true;
}

bool ContestReader::readWordBeyondWindow(Word* word) {
  if (pushedBack_) {
    pushedBack_ = false;
    search_ = pushedBackSearch_;
    *word = pushedBackWord_;
    return true;
  }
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
    *word = {std::string_view(text_ + start, end - start), offset};
    return true;
  }
  // The word may run on into the next block; it is kept whole up to one
  // byte past the longest allowed, which is enough to know it is too long.
  spillSize_ = std::min(end - start, kLongestWord + 1);
  std::copy_n(text_ + start, spillSize_, spill_.data());
  while (spillSize_ <= kLongestWord) {
    if (!fill()) return false;
    if (size_ == 0 || isWhitespace(text_[0])) break;
    end = boundFrom(1);  // past the bound where the block starts, inside the word
    const std::size_t taken = std::min(end, kLongestWord + 1 - spillSize_);
    std::copy_n(text_, taken, spill_.data() + spillSize_);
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

bool ContestReader::readCheckedWord(Part part, Word* word) {
  if (!readWord(word)) {
    record(ContestMistake::Kind::kCannotRead, {{}, offset()}, part);
    return false;
  }
  if (word->text.size() <= kLongestWord) return true;
  record(ContestMistake::Kind::kWordTooLong, {word->text.substr(0, kLongestWord + 1), word->offset},
         part);
  return false;
}

bool ContestReader::readCount(std::int32_t& numContestants) {
  using Kind = ContestMistake::Kind;
  Word word;
  if (!readCheckedWord(Part::kCount, &word)) return false;
  countWord_.assign(word.text);
  countLine_ = lineOf(word.offset);
  std::string_view text = word.text;
  if (text.empty()) {
    record(Kind::kEmpty, word, Part::kCount);
    return false;
  }
  // A spreadsheet or a document saved in its own format: a ZIP archive
  // (.xlsx, .ods), an OLE compound file (.xls, .doc), rich text (.rtf).
  using namespace std::string_view_literals;
  if (word.offset == 0 && (text.substr(0, 4) == "PK\x03\x04"sv ||
                           text.substr(0, 8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv ||
                           text.substr(0, 5) == "{\\rtf"sv)) {
    record(Kind::kNotText, word, Part::kCount);
    return false;
  }
  // Notepad's "Unicode" is UTF-16: a byte order mark FF FE or FE FF, or a
  // zero byte beside every character.
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF" ||
      text.find('\0') != std::string_view::npos) {
    record(Kind::kSavedAsUtf16, word, Part::kCount);
    return false;
  }
  bool negative = text[0] == '-';
  std::string_view digits = text.substr(text[0] == '+' || text[0] == '-' ? 1 : 0);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
    record(Kind::kCountNotWhole, word, Part::kCount);
    readPastCount(&mistakes_.recorded.back());
    return false;
  }
  // A negative count is wrong whatever its size; -0 is 0.
  if (negative && digits.find_first_not_of('0') != std::string_view::npos) {
    record(Kind::kCountNegative, word, Part::kCount);
    return false;
  }
  std::int32_t count = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (ec == std::errc::result_out_of_range) {
    record(Kind::kCountTooLarge, word, Part::kCount);
    return false;
  }
  numContestants = numContestants_ = count;
  return true;
}

bool ContestReader::slowPathWord(std::string_view text, Part part, Word* word) {
  if (!text.empty()) {
    *word = wordOf(text);
    return true;
  }
  if (!readCheckedWord(part, word)) return false;
  if (!word->text.empty()) return true;
  record(part == Part::kName ? ContestMistake::Kind::kNameMissing
                             : ContestMistake::Kind::kScoreMissing,
         *word, part);
  return false;
}

std::string_view ContestReader::readNameSlowPath(std::string_view text) {
  Word word;
  if (stopped_ || !slowPathWord(text, Part::kName, &word)) return {};
  std::copy(word.text.begin(), word.text.end(), nameCopy_.begin());
  nameSize_ = word.text.size();
  nameOffset_ = word.offset;
  nameLine_ = nullptr;
  ++names_;
  scoreNumber_ = 0;
  // (A name read here may start in the block before: either may hold it.)
  if (beyondAscii_ != 0) noteName(word.text, word.offset, namesRead());
  return {nameCopy_.data(), word.text.size()};
}

std::optional<double> ContestReader::readScoreSlowPath(std::string_view text) {
  Word word;
  if (stopped_) return std::nullopt;
  if (inBatch()) abandonBatch();  // a score where a name is due: counted from there
  ++scoreNumber_;
  if (!slowPathWord(text, Part::kScore, &word)) return std::nullopt;
  double value = 0.0;
  if (!parsePaddedDecimal(word.text, value)) {
    record(ContestMistake::Kind::kScoreNotNumber, word, Part::kScore);
    failedText_.assign(word.text);
    failedWord_ = {failedText_, word.offset};
    failedScore_ = scoreNumber_;
    failedContestant_ = namesRead();
    return std::nullopt;
  }
  return validScore(value);
}

long ContestReader::lineOf(std::int64_t offset) const {
  if (offset < heldStart()) return 0;
  if (offset >= blockStart_) {
    return 1 + linesBeforeBlock_ +
           lineEndsIn(text_, static_cast<std::size_t>(offset - blockStart_));
  }
  return 1 + linesBeforeBlock_ -
         lineEndsIn(text_ + (offset - blockStart_), static_cast<std::size_t>(blockStart_ - offset));
}

bool ContestReader::startsLine(std::int64_t offset) const {
  for (std::int64_t at = offset; at > heldStart(); --at) {
    const char c = byteAt(at - 1);
    if (isLineEnd(c)) return true;
    if (!isWhitespace(c)) return false;
  }
  return offset == 0 || heldStart() == 0;
}

void ContestReader::record(ContestMistake::Kind kind, const Word& word, Part part) {
  using Kind = ContestMistake::Kind;
  if (kind != Kind::kScoreNotNumber) stopped_ = true;
  // The file ending in the scores of a contestant that has one that is no
  // number: that one may have moved the words on, and is the one to mend.
  if (kind == Kind::kScoreMissing && failedScore_ > 0 && failedContestant_ == namesRead()) return;
  if (mistakes_.firstUnreadLine != 0)
    return;  // the file was not read to its end: no mistake of its
  if (firstMistakeAt_ < 0) firstMistakeAt_ = word.offset;
  if (mistakes_.recorded.size() == kMostMistakes) {
    ++mistakes_.more;
    return;
  }
  ContestMistake& mistake = mistakes_.recorded.emplace_back();
  mistake.kind = kind;
  mistake.offset = word.offset;
  mistake.word.assign(word.text);
  mistake.numContestants = numContestants_;
  mistake.contestant = part == Part::kScore ? namesRead() - 1 : namesRead();
  mistake.countWord = countWord_;
  mistake.countLine = countLine_;
  if (kind == Kind::kCannotRead) {
    mistake.detail = error_;
    return;
  }
  std::int64_t from = word.offset;
  if (part == Part::kScore) {
    mistake.scoreNumber = scoreNumber_;
    mistake.nameOffset = nameOffset();
    mistake.name.assign(nameLine_ != nullptr ? nameLine_->name()
                                             : std::string_view(nameCopy_.data(), nameSize_));
    mistake.nameLine = lineOf(mistake.nameOffset);
    from = std::min(from, mistake.nameOffset);
  }
  mistake.line = lineOf(word.offset);
  // The bytes held from kMistakeContext before the name or the word on, up
  // to kMistakeContext past the word, as far as the block goes; the blocks
  // after it add the rest.
  from = std::max(heldStart(), from - static_cast<std::int64_t>(kMistakeContext));
  const std::int64_t blockEnd = blockStart_ + static_cast<std::int64_t>(size_);
  const std::int64_t to = std::min(
      blockEnd, word.offset + static_cast<std::int64_t>(word.text.size() + kMistakeContext));
  if (to > from) mistake.bytes.assign(text_ + (from - blockStart_), text_ + (to - blockStart_));
  mistake.bytesStart = from;
  mistake.bytesToEnd = atEnd_;
}

void ContestReader::extendRecords() {
  for (std::size_t i = extending_; i < mistakes_.recorded.size(); ++i) {
    ContestMistake& mistake = mistakes_.recorded[i];
    if (mistake.bytesToEnd || mistake.kind == ContestMistake::Kind::kCannotRead) continue;
    const std::int64_t wanted =
        mistake.offset + static_cast<std::int64_t>(mistake.word.size() + kMistakeContext);
    const std::int64_t have = mistake.bytesStart + static_cast<std::int64_t>(mistake.bytes.size());
    if (have < wanted && have >= blockStart_) {
      const std::int64_t to = std::min(wanted, blockStart_ + static_cast<std::int64_t>(size_));
      mistake.bytes.append(text_ + (have - blockStart_), text_ + (to - blockStart_));
    }
    mistake.bytesToEnd = atEnd_;
  }
  // Those that have what they need stay as they are.
  while (extending_ < mistakes_.recorded.size()) {
    const ContestMistake& mistake = mistakes_.recorded[extending_];
    const std::int64_t wanted =
        mistake.offset + static_cast<std::int64_t>(mistake.word.size() + kMistakeContext);
    if (!mistake.bytesToEnd && mistake.kind != ContestMistake::Kind::kCannotRead &&
        mistake.bytesStart + static_cast<std::int64_t>(mistake.bytes.size()) < wanted) {
      break;
    }
    ++extending_;
  }
}

bool ContestReader::readLeftWord(Word* word) {
  if (!readWord(word) || word->text.empty()) return false;
  return word->text.size() <= kLongestWord;  // a longer one ends the reading
}

void ContestReader::readContestantLines(Word word, ContestantLines* lines) {
  const std::int64_t until = word.offset + kReadPastFirstMistake;
  for (;;) {
    const long line = lineOf(word.offset);
    const std::string name(word.text.substr(0, kLongestWord + 1));
    bool whole = true;
    for (std::size_t score = 0; score < kScoresPerContestant && whole; ++score) {
      whole = readLeftWord(&word) && !startsLine(word.offset) && isDecimalNumber(word.text);
    }
    if (!whole) {
      lines->otherWords = true;
      return;
    }
    if (lines->count++ == 0) {
      lines->firstName = name;
      lines->firstLine = line;
    }
    if (!readWord(&word) || word.text.empty() || word.offset > until) return;
    if (word.text.size() > kLongestWord || !startsLine(word.offset)) {
      lines->otherWords = true;
      return;
    }
  }
}

void ContestReader::readLeftover() {
  ContestLeftover& left = leftover_;
  if (inBatch()) abandonBatch();
  Word word;
  if (!readLeftWord(&word)) return;
  left.line = lineOf(word.offset);
  left.word.assign(word.text.substr(0, kLongestWord + 1));
  left.onLastLine = !startsLine(word.offset);
  while (!startsLine(word.offset)) {
    if (!readLeftWord(&word)) {
      left.after.otherWords = !word.text.empty();  // a word too long
      return;
    }
  }
  readContestantLines(word, &left.after);
}

void ContestReader::readPastCount(ContestMistake* mistake) {
  Word word;
  do {
    if (!readLeftWord(&word)) return;
  } while (!startsLine(word.offset));
  // Column titles before the count: a whole number alone on its line.
  if (!word.text.empty() && std::all_of(word.text.begin(), word.text.end(), isDigit)) {
    Word after;
    const bool alone = !readLeftWord(&after) || startsLine(after.offset);
    if (!alone) {
      mistake->linesAfter.otherWords = true;
      return;
    }
    mistake->countAfter = true;
    if (after.text.empty() || after.text.size() > kLongestWord) return;
    word = after;
  }
  readContestantLines(word, &mistake->linesAfter);
}

void ContestReader::close() {
  if (inBatch()) abandonBatch();
  while (extending_ < mistakes_.recorded.size() && !atEnd_ && fill()) {
  }
  extending_ = mistakes_.recorded.size();
  stopped_ = true;
}

void ContestReader::skipRestOfLine(bool unlessAName) {
  // The next word, read again as the next name where it starts a line.
  Word word;
  if (!readCheckedWord(Part::kName, &word)) return;
  if (word.text.empty() || startsLine(word.offset) ||
      (unlessAName && !isDecimalNumber(word.text))) {
    pushBackWord(word);
    return;
  }
  std::size_t at = next_;
  // A word follows on the line: to the line end, found a block at a time.
  for (;;) {
    const char* end = text_ + size_;
    const char* lineFeed = static_cast<const char*>(std::memchr(text_ + at, '\n', size_ - at));
    const char* carriageReturn =
        static_cast<const char*>(std::memchr(text_ + at, '\r', size_ - at));
    const char* lineEnd = std::min(lineFeed != nullptr ? lineFeed : end,
                                   carriageReturn != nullptr ? carriageReturn : end);
    if (lineEnd != end) {
      next_ = static_cast<std::size_t>(lineEnd - text_);
      search_ = next_ + 1;
      return;
    }
    if (atEnd_ || !fill()) return;
    at = 0;
  }
}

// A word that is no number leaves the words in step: the next word is the
// next score. Where the contestant's name begins a line, as in a file of one
// contestant a line, a word that is no number and begins the next line is
// the next contestant's name (this one is short of scores), and after the
// contestant's scores what is left of its line is skipped where the words
// may not be in step: its first score was no number (a name of two words
// moves them on), or a number follows (a score too many). A number at the
// end of a line taken for the name, where the next line begins with a word
// that is no number, was a score too many of the contestant before: it is
// no contestant (kNameWasAScore).
AfterMistake ContestReader::resumeAfterMistake() {
  if (stopped_) return AfterMistake::kReadNoFurther;
  if (inBatch()) abandonBatch();
  // The name begins a line, or the first follows the count on its.
  const bool nameStartsLine =
      startsLine(nameOffset()) || (namesRead() == 1 && lineOf(nameOffset()) == countLine_);
  // A number at the end of a line, taken for a name: the contestant before
  // had a score too many.
  const bool nameIsAScore =
      !nameStartsLine && failedScore_ == 1 && startsLine(failedWord_.offset) &&
      isDecimalNumber(nameLine_ != nullptr ? nameLine_->name()
                                           : std::string_view(nameCopy_.data(), nameSize_));
  const int firstFailed = failedScore_;
  for (;;) {
    // A score that is no number at the start of the next line, in a file of
    // one contestant a line: the next contestant's name.
    if ((nameStartsLine || nameIsAScore) && startsLine(failedWord_.offset)) {
      pushBackWord(failedWord_);
      if (!nameIsAScore) return AfterMistake::kNextContestant;
      --names_;
      return AfterMistake::kNameWasAScore;
    }
    // In step: the word was the score, the next word is the next score.
    const int failed = failedScore_;
    double score = 0;
    while (scoreNumber_ < static_cast<int>(kWordsInLine - 1) && readScore(score)) {
    }
    if (stopped_) return AfterMistake::kReadNoFurther;
    if (failedScore_ == failed) break;  // no other score that is no number
  }
  // A name of several words leaves its last scores on the line, and so does
  // a score too many; another name on the line is the next contestant.
  if (nameStartsLine) skipRestOfLine(firstFailed > 1);
  return stopped_ ? AfterMistake::kReadNoFurther : AfterMistake::kNextContestant;
}
