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

  // True if the file is still the one opened, as `path` names it: for a
  // regular file, the same device and file number, size, modification and
  // change time as at open() (on Windows: volume, file ID, size and last
  // write), so that no byte read can be from another version of it; a
  // pipe, FIFO or device always is. False also where a look fails, with
  // `*lookFailed` as the system's words ("" where it changed). REQUIRES: open.
  bool unchanged(const std::string& path, std::string* lookFailed) const;

 private:
  // What identifies a version of a regular file: taken at open().
  struct Version {
    std::uint64_t device = 0, file = 0, size = 0;
    std::int64_t modified = 0, changed = 0;  // in nanoseconds, or Windows' ticks
    bool operator==(const Version& other) const {
      return device == other.device && file == other.file && size == other.size &&
             modified == other.modified && changed == other.changed;
    }
  };

  std::intptr_t handle_ = -1;  // a file descriptor, or a Windows HANDLE
  Failure failure_ = Failure::kNone;
  bool regular_ = false;  // a regular file, whose version opened_ holds
  Version opened_;
};

#endif  // CONTEST_SCORER_CONTEST_FILE_H_
