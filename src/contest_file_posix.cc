/*
 * Reads the contest file through a POSIX file descriptor. open() keeps the descriptor together
 * with the size and modification time it found; rewind() compares these with the file's present
 * state before it seeks back, and the destructor closes the descriptor.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "contest_file.h"
#include "system_text.h"

namespace {

std::int64_t modificationTime(const struct stat& info) {
  // Widened before the multiplication, which would overflow a 32-bit time_t: 2 s and 5 ns give
  // 2000000005.
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

}  // namespace

ContestFile::~ContestFile() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool ContestFile::open(const char* path, std::string* err) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *err = "cannot open: " + systemErrorText(errno);
    return false;
  }
  // open(2) opens a directory for reading too; read(2) would then fail with
  // EISDIR, so say so at once.
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    // Taken before close(), which may change errno.
    int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    *err = "cannot open: " + systemErrorText(error);
    return false;
  }
  handle_ = fd;
  regular_ = S_ISREG(info.st_mode);
  size_ = info.st_size;
  modified_ = modificationTime(info);
  return true;
}

bool ContestFile::read(char* data, std::size_t size, std::size_t* got, std::string* err) {
  for (;;) {
    ssize_t n = ::read(static_cast<int>(handle_), data, size);
    // Zero bytes is a success too: it marks the end of the file.
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return true;
    }
    if (errno != EINTR) {
      *err = "cannot read: " + systemErrorText(errno);
      return false;
    }
  }
}

bool ContestFile::rewind() {
  return regular_ && unchanged() && lseek(static_cast<int>(handle_), 0, SEEK_SET) == 0;
}

bool ContestFile::unchanged() const {
  struct stat info {};
  return fstat(static_cast<int>(handle_), &info) == 0 && info.st_size == size_ &&
         modificationTime(info) == modified_;
}

// Inode numbers repeat across file systems, so the device must match too; a path that cannot be
// examined counts as another file.
bool ContestFile::isFile(const std::string& path) const {
  struct stat mine {};
  struct stat other {};
  return fstat(static_cast<int>(handle_), &mine) == 0 && stat(path.c_str(), &other) == 0 &&
         mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}
