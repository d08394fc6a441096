#include "word_scanner.h"

#include <algorithm>
#include <cstring>

namespace {

// The lines that end in the `size` bytes at `text`, as the map counts them.
// REQUIRES: text[size] can be read.
long lineEndsIn(const char* text, std::size_t size) {
  // Line feeds counted in a loop the compiler vectorises; carriage returns,
  // which few files hold, looked for apart (a warning names lines by this).
  long ends = static_cast<long>(std::count(text, text + size, '\n'));
  const char* const end = text + size;
  for (const char* at = text;
       (at = static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(end - at))));
       ++at) {
    ends += at[1] != '\n';
  }
  return ends;
}

}  // namespace

WordScanner::WordScanner(ByteSource& source, std::size_t blockSize, WhitespaceMapper map)
    // At least a byte order mark's worth, so that the first block can hold
    // one. The block is mapped 64 bytes at a time, up to and including the
    // byte after the bytes read, and then padded for the words at its end.
    : source_(source),
      map_(map),
      blockSize_(std::max(blockSize, kByteOrderMark.size())),
      buffer_(kHeld + (blockSize_ / 64 + 1) * 64 + kReadPastWord, ' '),
      text_(buffer_.data() + kHeld),
      bounds_(blockSize_ / 64 + 3, 0),
      spill_{std::vector<char>(kLongestWord + 1 + kReadPastWord, ' '), false, {}, 0} {}

bool WordScanner::fill() {
  // The last bytes read stay before the new block, for the records.
  const char last = held_ + size_ > 0 ? text_[static_cast<std::ptrdiff_t>(size_) - 1] : ' ';
  const std::size_t keep = std::min(kHeld, held_ + size_);
  std::memmove(text_ - keep, text_ + size_ - keep, keep);
  held_ = keep;
  lineEnds_.beforeBlock += static_cast<long>(lineEnds_.inBlock);
  lineEnds_.inBlock = 0;
  blockStart_ += static_cast<std::int64_t>(size_);
  next_ = size_ = chunks_ = search_ = 0;  // an empty block, should reading fail
  std::size_t size = 0;
  if (limit_.from >= 0 && blockStart_ - limit_.from > limit_.reach && limit_.firstUnreadLine == 0) {
    limit_.firstUnreadLine = 1 + lineEnds_.beforeBlock;
  }
  // The first block is read until it can show whether a byte order mark
  // starts it, however short the reads.
  while (limit_.firstUnreadLine == 0) {
    std::size_t got = 0;
    if (!source_.read(text_ + size, blockSize_ - size, &got, &error_)) return false;
    if (got == 0) break;
    size += got;
    if (!atStart_ || size >= kByteOrderMark.size()) break;
  }
  const std::size_t chunks = size / 64 + 1;
  std::fill(text_ + size, text_ + chunks * 64, ' ');
  const BlockMap map = map_(text_, chunks, bounds_.data());
  lineEnds_.inBlock = map.lineEnds;
  size_ = size;
  beyondAscii_ = map.beyondAscii;
  controls_ = map.controls;
  marks_ = map.marks;
  // A carriage return that ended the block before is no line end of its
  // own if a line feed starts this one.
  if (last == '\r' && size > 0 && text_[0] == '\n') --lineEnds_.beforeBlock;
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
  for (BlockObserver* observer : observers_) {
    if (observer != nullptr) observer->blockRead(*this);
  }
  return true;
}

std::size_t WordScanner::boundFrom(std::size_t at) const {
  std::size_t chunk = at / 64;
  if (chunk >= chunks_) return chunks_ * 64;
  std::uint64_t bits = bounds_[chunk] & (~std::uint64_t{0} << (at % 64));
  while (bits == 0) {
    if (++chunk == chunks_) return chunks_ * 64;
    bits = bounds_[chunk];
  }
  return chunk * 64 + lowestBit(bits);
}

void WordScanner::pushBack(const Word& word) {
  // A word that lies whole in the block is found again where it is, by the
  // window too; one across blocks, or in the bytes before, waits in the spill.
  if (word.offset >= blockStart_ && !word.text.empty() &&
      word.text.data() == text_ + (word.offset - blockStart_)) {
    search_ = static_cast<std::size_t>(word.offset - blockStart_);
    return;
  }
  std::copy(word.text.begin(), word.text.end(), spill_.bytes.begin());  // (it may be there already)
  std::fill_n(spill_.bytes.data() + word.text.size(), kReadPastWord, ' ');
  spill_.waiting = true;
  spill_.word = {std::string_view(spill_.bytes.data(), word.text.size()), word.offset};
  spill_.search = search_;
  search_ = size_;  // past the block's last bound: no word is found in the window
}

bool WordScanner::readWordBeyondWindow(Word* word) {
  if (spill_.waiting) {
    spill_.waiting = false;
    search_ = spill_.search;
    *word = spill_.word;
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
  std::size_t spilt = std::min(end - start, kLongestWord + 1);
  std::copy_n(text_ + start, spilt, spill_.bytes.data());
  while (spilt <= kLongestWord) {
    if (!fill()) return false;
    if (size_ == 0 || isWhitespace(text_[0])) break;
    end = boundFrom(1);  // past the bound where the block starts, inside the word
    const std::size_t taken = std::min(end, kLongestWord + 1 - spilt);
    std::copy_n(text_, taken, spill_.bytes.data() + spilt);
    spilt += taken;
    next_ = end;
    search_ = end + 1;
    if (end < size_) break;
  }
  // What follows the word in spill_ is left from earlier words or padding.
  std::fill_n(spill_.bytes.data() + spilt, kReadPastWord, ' ');
  *word = {std::string_view(spill_.bytes.data(), spilt), offset};
  return true;
}

void WordScanner::skipToLineEnd() {
  std::size_t at = next_;
  // To the line end, found a block at a time.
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

long WordScanner::lineOf(std::int64_t offset) const {
  if (offset < heldStart()) return 0;
  if (offset >= blockStart_) {
    return 1 + lineEnds_.beforeBlock +
           lineEndsIn(text_, static_cast<std::size_t>(offset - blockStart_));
  }
  return 1 + lineEnds_.beforeBlock -
         lineEndsIn(text_ + (offset - blockStart_), static_cast<std::size_t>(blockStart_ - offset));
}

bool WordScanner::startsLineAfterSpace(std::int64_t offset) const {
  for (std::int64_t at = offset; at > heldStart(); --at) {
    const char c = byteAt(at - 1);
    if (isLineEnd(c)) return true;
    if (!isWhitespace(c)) return false;
  }
  return offset == 0 || heldStart() == 0;
}

std::string_view WordScanner::lineAt(std::int64_t offset) const {
  if (offset < heldStart() || offset > blockStart_ + static_cast<std::int64_t>(size_)) return {};
  std::int64_t from = offset;
  while (from > heldStart() && !isLineEnd(byteAt(from - 1))) --from;
  if (from == heldStart() && from != 0) return {};  // its start is no longer held
  std::int64_t to = offset;
  const std::int64_t end = blockStart_ + static_cast<std::int64_t>(size_);
  while (to < end && !isLineEnd(byteAt(to))) ++to;
  if (to == end && !atEnd_) return {};  // it may go on in the next block
  if (from == 0 && to - from >= 3 &&
      std::string_view(&text_[from - blockStart_], 3) == kByteOrderMark) {
    from += 3;
  }
  return {text_ + (from - blockStart_), static_cast<std::size_t>(to - from)};
}
