// The contest file as blocks of bytes, read once, front to back.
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

  // Why open() failed, as far as the advice needs it.
  enum class Failure { kNone, kDenied, kFolder, kOther };

  // Opens `path` for reading. Returns false if it cannot be opened or is not a
  // regular file or device, with `*err` as "cannot open: Is a directory" and
  // failure() set. REQUIRES: not open yet.
  [[nodiscard]] bool open(const char* path, std::string* err);
  Failure failure() const { return failure_; }

  // Read errors are returned, interrupted reads retried. REQUIRES: open.
  [[nodiscard]] bool read(char* data, std::size_t size, std::size_t* got,
                          std::string* err) override;

  // True if `path` names this very file (through any link): the same device
  // and file number, or on Windows the same volume and file ID.
  bool isSameFileAs(const std::string& path) const;

 private:
  std::intptr_t handle_ = -1;  // a file descriptor, or a Windows HANDLE
  Failure failure_ = Failure::kNone;
};

#endif  // CONTEST_SCORER_CONTEST_FILE_H_
