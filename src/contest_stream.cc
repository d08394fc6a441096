/*
 * Serves words out of a block refilled from the source, with a space kept just past the last byte
 * read so that word scans need no bounds check. The inline scan in the header handles a word that
 * ends inside the block; any other goes to readWordAcrossBlocks, which refills through underflow.
 * A successful move elsewhere empties the block and resets blockStart_.
 */
#include "contest_stream.h"

ContestStream::ContestStream(std::streambuf& source, std::size_t blockSize)
    : std::istream(nullptr), buffer_(source, blockSize) {
  // The base is built before buffer_, so it starts on a null buffer, which sets badbit; this call
  // attaches the buffer and clears that state.
  rdbuf(&buffer_);
}

// One byte more than a block, for a space after the bytes read: the scan for
// the end of a word then stops at it without checking for the block's end.
ContestStream::Buffer::Buffer(std::streambuf& source, std::size_t blockSize)
    : source_(source), blockSize_(blockSize), block_(blockSize + 1) {
  std::streamoff start = source.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
  blockStart_ = start < 0 ? 0 : start;
  setg(block_.data(), block_.data(), block_.data());
  block_[0] = ' ';
}

bool ContestStream::readWord(std::string& word) {
  std::string_view view = readWordView(word);
  bool found = !view.empty();
  if (view.data() != word.data()) word.assign(view);
  return found;
}

// Starts over at the same leading whitespace, as the inline scan has moved no pointer. With blocks
// of 4 bytes, "ab cdef g" breaks inside its second word: "c" goes to `spill`, then "def" is
// appended.
std::string_view ContestStream::Buffer::readWordAcrossBlocks(std::string& spill) {
  for (;;) {
    if (gptr() == egptr() && traits_type::eq_int_type(underflow(), traits_type::eof())) {
      spill.clear();
      return spill;
    }
    char* p = gptr();
    while (isSpace(*p) && p < egptr()) ++p;
    setg(eback(), p, egptr());
    if (p < egptr()) break;
  }
  char* start = gptr();
  char* p = start;
  while (!isSpace(*p)) ++p;
  setg(eback(), p, egptr());
  if (p < egptr()) return std::string_view(start, static_cast<std::size_t>(p - start));

  // The word runs on into the next block.
  spill.assign(start, p);
  while (!traits_type::eq_int_type(underflow(), traits_type::eof())) {
    start = gptr();
    p = start;
    while (!isSpace(*p)) ++p;
    spill.append(start, p);
    setg(eback(), p, egptr());
    if (p < egptr()) break;
  }
  return spill;
}

ContestStream::Buffer::int_type ContestStream::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // Moves on by the length of the block just used up; at the end of input the area stays empty, so
  // repeated calls add 0.
  blockStart_ += egptr() - eback();
  std::streamsize got = source_.sgetn(block_.data(), static_cast<std::streamsize>(blockSize_));
  if (got < 0) got = 0;
  block_[static_cast<std::size_t>(got)] = ' ';
  setg(block_.data(), block_.data(), block_.data() + got);
  return got > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

ContestStream::Buffer::pos_type ContestStream::Buffer::seekoff(off_type offset,
                                                               std::ios_base::seekdir direction,
                                                               std::ios_base::openmode which) {
  // Counted from the reader's own offset, since the source already stands at the block's end.
  if (direction == std::ios_base::cur) return seekpos(this->offset() + offset, which);
  if (direction == std::ios_base::beg) return seekpos(offset, which);
  return pos_type(off_type(-1));
}

ContestStream::Buffer::pos_type ContestStream::Buffer::seekpos(pos_type position,
                                                               std::ios_base::openmode which) {
  if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
  // tellg arrives here with the current offset, and must neither lose the block nor need a source
  // that can seek.
  if (position == pos_type(offset())) return position;
  if (source_.pubseekpos(position, std::ios_base::in) != position) return pos_type(off_type(-1));
  blockStart_ = position;
  setg(block_.data(), block_.data(), block_.data());
  block_[0] = ' ';
  return position;
}
