// Replacing a file the lockfile way: the new contents go to a temporary file
// beside it, which is moved over the old file only once it is complete and on
// disk. Anyone who opens the file sees the old contents or the new ones, never
// a mix, and a failed or interrupted run leaves the old file untouched.
#ifndef CONTEST_SCORER_REPLACEMENT_FILE_H_
#define CONTEST_SCORER_REPLACEMENT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

// Somewhere bytes are written to, front to back.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Writes all `size` bytes. Returns false on an error, with `*err` set to a
  // sentence such as "cannot write: No space left on device".
  [[nodiscard]] virtual bool write(const char* data, std::size_t size, std::string* err) = 0;
};

// Bytes collected in memory, as a ByteSink: for tests and the fuzzer.
class StringSink final : public ByteSink {
 public:
  [[nodiscard]] bool write(const char* data, std::size_t size, std::string* /*err*/) override {
    bytes.append(data, size);
    return true;
  }
  std::string bytes;
};

// The platform's text line end, which results.dat uses so that every editor
// shows its lines: "\n", or "\r\n" on Windows.
extern const char kTextLineEnd[];

// The new version of a file, written beside it and committed in one step.
// At most one may exist at a time: it shares the temporary file's name with
// the handlers that remove it when the process is interrupted.
class ReplacementFile final : public ByteSink {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() override;  // removes the temporary file unless committed
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the temporary file beside `path`, or beside the file it links to
  // when `path` is a symbolic link. An existing file's permissions (and owner
  // and group, where the process may set them) carry over; a new file gets
  // those of any new file. From now until commit() or destruction, an
  // interrupting signal removes the temporary file, writes `interruptedNote`
  // and a line end to stderr, and ends the process as the signal would.
  // Returns false with `*err` set, as "cannot create a temporary file:
  // Permission denied", or "cannot replace it: ..." when the file could not
  // be replaced anyway (read-only, a dangling link). REQUIRES: not created yet.
  [[nodiscard]] bool create(const std::string& path, const std::string& interruptedNote,
                            std::string* err);

  // REQUIRES: created, not committed.
  [[nodiscard]] bool write(const char* data, std::size_t size, std::string* err) override;

  // Syncs the temporary file to disk and moves it over the file. On failure
  // returns false with `*err` set ("cannot write: ...", "cannot replace it:
  // ..."); the old file is then untouched and the temporary file removed.
  // REQUIRES: created; called once.
  [[nodiscard]] bool commit(std::string* err);

 private:
  void discard();  // closes and removes the temporary file, if there is one

  std::string target_;         // the file replaced: the path, or where its links lead
  std::string temporary_;      // beside target_
  std::intptr_t handle_ = -1;  // of the temporary file: a descriptor, or a Windows HANDLE
  bool guarded_ = false;       // the interrupt handlers are in place
};

#endif  // CONTEST_SCORER_REPLACEMENT_FILE_H_
