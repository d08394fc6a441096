#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "contest_file.h"
#include "system_text.h"

ContestFile::~ContestFile() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool ContestFile::open(const char* path, std::string* err) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    failure_ = errno == EACCES || errno == EPERM ? Failure::kDenied : Failure::kOther;
    *err = "cannot open: " + systemErrorText(errno);
    return false;
  }
  // open(2) opens a directory for reading too; read(2) would then fail with
  // EISDIR, so say so at once.
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    failure_ = S_ISDIR(info.st_mode) ? Failure::kFolder : Failure::kOther;
    close(fd);
    *err = "cannot open: " + systemErrorText(error);
    return false;
  }
  handle_ = fd;
  return true;
}

bool ContestFile::read(char* data, std::size_t size, std::size_t* got, std::string* err) {
  for (;;) {
    ssize_t n = ::read(static_cast<int>(handle_), data, size);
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

bool ContestFile::isSameFileAs(const std::string& path) const {
  struct stat mine {};
  struct stat other {};
  return fstat(static_cast<int>(handle_), &mine) == 0 && stat(path.c_str(), &other) == 0 &&
         mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}
