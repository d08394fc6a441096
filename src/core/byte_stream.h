// Where bytes come from and where they go, front to back: the interfaces
// between the files and the code that reads and writes them.
#ifndef CONTEST_SCORER_BYTE_STREAM_H_
#define CONTEST_SCORER_BYTE_STREAM_H_

#include <cstddef>
#include <string>
#include <string_view>

// Somewhere bytes are read from, front to back.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Reads up to `size` bytes into `data` and sets `*got` to how many; 0 means
  // the end. Returns false on an error, with `*err` set to a sentence such as
  // "cannot read: Input/output error". REQUIRES: size > 0.
  [[nodiscard]] virtual bool read(char* data, std::size_t size, std::size_t* got,
                                  std::string* err) = 0;
};

// Somewhere bytes are written to, front to back.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Writes all `size` bytes. Returns false on an error, with `*err` set to a
  // sentence such as "cannot write: No space left on device".
  [[nodiscard]] virtual bool write(const char* data, std::size_t size, std::string* err) = 0;
};

// Bytes held in memory, as a ByteSource: a piece of a file already read, or
// a test's contest.
class StringSource final : public ByteSource {
 public:
  // REQUIRES: `bytes` outlives the source.
  explicit StringSource(std::string_view bytes) : bytes_(bytes) {}
  [[nodiscard]] bool read(char* data, std::size_t size, std::size_t* got,
                          std::string* err) override;

 private:
  std::string_view bytes_;
};

// Bytes collected in memory, as a ByteSink: the page's results, a test's.
class StringSink final : public ByteSink {
 public:
  [[nodiscard]] bool write(const char* data, std::size_t size, std::string* /*err*/) override {
    bytes.append(data, size);
    return true;
  }
  std::string bytes;
};

// Reads through another source and keeps what it read while that is short:
// to tell afterwards what a short file held, without reading it again.
class FirstBytesKeeper final : public ByteSource {
 public:
  // Keeps up to `most` bytes. REQUIRES: `source` outlives this one.
  FirstBytesKeeper(ByteSource& source, std::size_t most) : source_(source), most_(most) {}
  [[nodiscard]] bool read(char* data, std::size_t size, std::size_t* got,
                          std::string* err) override;
  // All the bytes read, if they were `most` at most; else nullptr.
  const std::string* wholeIfShort() const { return read_ <= most_ ? &kept_ : nullptr; }

 private:
  ByteSource& source_;
  std::size_t most_;
  std::size_t read_ = 0;
  std::string kept_;
};

#endif  // CONTEST_SCORER_BYTE_STREAM_H_
