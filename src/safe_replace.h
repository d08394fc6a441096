// Replacing a file the lockfile way: the new contents go to a temporary file
// beside it, which is renamed over the old file only once it is complete and
// on disk. Anyone who opens the file sees the old contents or the new ones,
// never a mix, and a failed or interrupted run leaves the old file untouched.
#ifndef CONTEST_SCORER_SAFE_REPLACE_H_
#define CONTEST_SCORER_SAFE_REPLACE_H_

#include <memory>
#include <streambuf>
#include <string>
#include <vector>

class ReplacementFile {
 public:
  // Creates the temporary file beside `path`, with the permissions a newly
  // created file gets. Until commit(), SIGINT, SIGTERM and SIGHUP remove it,
  // write `interruptedNote` and a line end to stderr, and end the process as
  // the signal would. At most one ReplacementFile may exist at a time.
  ReplacementFile(std::string path, const std::string& interruptedNote);
  // Removes the temporary file unless commit() succeeded.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Empty if the temporary file was created, else why not, as
  // "cannot create a temporary file: Permission denied".
  const std::string& error() const { return error_; }

  // The buffer that writes the new contents. REQUIRES: error() is empty.
  std::streambuf& buffer() { return *buffer_; }

  // Writes out what is buffered, syncs it to disk and renames the file over
  // the path. Returns an empty string on success, else why it failed, as
  // "cannot write: No space left on device"; the old file is then untouched
  // and the temporary file removed.
  std::string commit();

 private:
  // Writes through a large buffer to a file descriptor, and keeps the first
  // write error, which a plain stream would only report as a failed state.
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(int fd);
    int writeError() const { return writeError_; }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

   private:
    bool writeAll(const char* data, std::size_t size);
    int fd_;
    int writeError_ = 0;
    std::vector<char> space_;
  };

  void removeTemporary();

  std::string path_;
  std::string tempPath_;
  int fd_ = -1;
  std::string error_;
  std::unique_ptr<Buffer> buffer_;
};

#endif  // CONTEST_SCORER_SAFE_REPLACE_H_
