// The contest file as blocks of bytes, behind one interface so that the
// reader and the error report run as well on bytes held in memory.
#ifndef CONTEST_SCORER_CONTEST_FILE_H_
#define CONTEST_SCORER_CONTEST_FILE_H_

#include <cstddef>
#include <cstdint>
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

// Bytes held in memory, as a ByteSource: for tests and the fuzzer.
class StringSource final : public ByteSource {
 public:
  // REQUIRES: `bytes` outlives the source.
  explicit StringSource(std::string_view bytes) : bytes_(bytes) {}
  [[nodiscard]] bool read(char* data, std::size_t size, std::size_t* got,
                          std::string* err) override;

 private:
  std::string_view bytes_;
};

// The operating system's text for an error number (errno, or on Windows
// GetLastError()), as "No such file or directory".
std::string systemErrorText(int error);

// The working directory, as the system shows it, or "" if it cannot be found.
std::string workingDirectory();

// The folder that holds the running program, or "" if it cannot be found.
std::string programFolder();

// True in the Windows build: advice then speaks of Explorer and the .exe.
extern const bool kOnWindows;

#endif  // CONTEST_SCORER_CONTEST_FILE_H_
