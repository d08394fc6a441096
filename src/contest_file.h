// The contest file as blocks of bytes, read once for the scores and, for
// the report of a mistake, again.
#ifndef CONTEST_SCORER_CONTEST_FILE_H_
#define CONTEST_SCORER_CONTEST_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "byte_stream.h"

// A file opened for reading.
class ContestFile final : public ByteSource {
 public:
  ContestFile() = default;
  ~ContestFile() override;  // closes the file
  ContestFile(const ContestFile&) = delete;
  ContestFile& operator=(const ContestFile&) = delete;

  // Opens `path` for reading. Returns false if it cannot be opened or is not a
  // regular file or device, with `*err` as "cannot open: Is a directory".
  // REQUIRES: not open yet.
  [[nodiscard]] bool open(const char* path, std::string* err);

  // Read errors are returned, interrupted reads retried. REQUIRES: open.
  [[nodiscard]] bool read(char* data, std::size_t size, std::size_t* got,
                          std::string* err) override;

  // Goes back to the first byte for a second pass over the same file, as the
  // report of a mistake makes. Returns false, and the pass must not be made,
  // where it could not see what the first one read: the file is no regular
  // file (a pipe, a device) or is no longer as it was when opened.
  // REQUIRES: open.
  [[nodiscard]] bool rewind();

  // True if the file still has the size and modification time it had when
  // opened: nobody has written it since, as far as the system tells.
  bool unchanged() const;

  // True if `path` names this very file (through any link): the same device
  // and file number, or on Windows the same volume and file ID.
  bool isFile(const std::string& path) const;

 private:
  std::intptr_t handle_ = -1;  // a file descriptor, or a Windows HANDLE
  bool regular_ = false;       // a regular file, which can be read again
  // What the file was when opened: size and modification time (nanoseconds,
  // or on Windows 100-nanosecond ticks).
  std::int64_t size_ = -1;
  std::int64_t modified_ = 0;
};

#endif  // CONTEST_SCORER_CONTEST_FILE_H_
