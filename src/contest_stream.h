// The contest file as an input stream that hands out whole words.
#ifndef CONTEST_SCORER_CONTEST_STREAM_H_
#define CONTEST_SCORER_CONTEST_STREAM_H_

#include <ios>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// Reads its source in large blocks and finds each word by scanning the block,
// where reading through std::streambuf's public interface costs a call per
// byte. It can seek, so that an error report can go back to the offending line.
class ContestStream : public std::istream {
 public:
  // Reads from `source`, from its current position, `blockSize` bytes at a
  // time. REQUIRES: `source` outlives the stream and is read through it
  // alone; blockSize > 0.
  explicit ContestStream(std::streambuf& source, std::size_t blockSize = 1 << 18);

  // Reads the next word into `word`: skips whitespace (space, tab, line feed,
  // vertical tab, form feed, carriage return), then takes the bytes up to the
  // next whitespace, which is left unread. Returns false at end of input.
  bool readWord(std::string& word);

  // Reads the next word as readWord does, but returns it as a view: into the
  // stream's block when the word lies whole in it, which saves a copy, else
  // into `spill`. The view is valid until the next read or until `spill`
  // changes. Returns an empty view at end of input.
  std::string_view readWordView(std::string& spill) { return buffer_.readWordView(spill); }

  // The offset in bytes of the next byte to be read.
  std::streamoff offset() const { return buffer_.offset(); }

  // True for the bytes that separate words: space, tab, line feed, vertical
  // tab, form feed, carriage return.
  static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer(std::streambuf& source, std::size_t blockSize);
    std::string_view readWordView(std::string& spill) {
      // Inline for a word that lies whole in the block, as nearly all do.
      char* p = gptr();
      while (isSpace(*p) && p < egptr()) ++p;
      char* start = p;
      while (!isSpace(*p)) ++p;
      if (p == egptr()) return readWordAcrossBlocks(spill);
      setg(eback(), p, egptr());
      return std::string_view(start, static_cast<std::size_t>(p - start));
    }
    std::string_view readWordAcrossBlocks(std::string& spill);
    std::streamoff offset() const { return blockStart_ + (gptr() - eback()); }

   protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

   private:
    std::streambuf& source_;
    std::size_t blockSize_;
    std::vector<char> block_;
    std::streamoff blockStart_ = 0;  // the offset of block_[0]
  };

  Buffer buffer_;
};

#endif  // CONTEST_SCORER_CONTEST_STREAM_H_
