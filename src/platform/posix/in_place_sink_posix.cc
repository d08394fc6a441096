#include "in_place_sink_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "posix_files.h"
#include "temporary_files_posix.h"

namespace {

bool sameFile(const struct stat& info, dev_t device, ino_t inode, mode_t type) {
  return info.st_dev == device && info.st_ino == inode && (info.st_mode & S_IFMT) == type;
}

}  // namespace

InPlaceSink::InPlaceSink(std::string path, const struct stat& checked)
    : path_(std::move(path)),
      device_(checked.st_dev),
      inode_(checked.st_ino),
      type_(checked.st_mode & S_IFMT) {}

InPlaceSink::~InPlaceSink() {
  if (held_ >= 0) close(held_);
  if (!opened_ && isFifo()) releaseFifoReader(path_.c_str());
}

int InPlaceSink::open() {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || folder[0] == '\0') folder = "/tmp";
  held_ = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (held_ >= 0) return 0;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  // A file system without unnamed files: a named one, unlinked at once.
  std::string name = std::string(folder) + "/contest-scorer.XXXXXX";
  held_ = mkostemp(name.data(), O_CLOEXEC);
  if (held_ < 0) return errno;
  unlink(name.c_str());
  return 0;
}

int InPlaceSink::write(const char* data, std::size_t size) { return writeAll(held_, data, size); }

int InPlaceSink::deliver() {
  // The name taken without following a link or opening what it holds
  // (O_PATH), then that very file opened, once it is known to be the one.
  const int named = ::open(path_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (named < 0) return errno == ENOENT ? ESTALE : errno;
  struct stat info {};
  if (fstat(named, &info) != 0) {
    const int error = errno;
    close(named);
    return error;
  }
  if (!sameFile(info, device_, inode_, type_)) {
    close(named);
    return ESTALE;
  }
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", named);
  int fd = ::open(self, O_WRONLY | O_CLOEXEC);
  int error = fd < 0 ? errno : 0;
  if (fd < 0 && error == ENOENT) {
    // No /proc: by its name again, checked after the open.
    fd = ::open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    error = fd < 0 ? (errno == ELOOP ? ESTALE : errno) : 0;
    if (fd >= 0 && (fstat(fd, &info) != 0 || !sameFile(info, device_, inode_, type_))) {
      close(fd);
      fd = -1;
      error = ESTALE;
    }
  }
  close(named);
  if (fd < 0) return error;
  opened_ = true;  // a reader now gets the results' end when fd closes
  error = lseek(held_, 0, SEEK_SET) == 0 ? 0 : errno;
  std::vector<char> buffer(1 << 16);
  while (error == 0) {
    const ssize_t got = read(held_, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = got < 0 ? errno : 0;
      break;
    }
    error = writeAll(fd, buffer.data(), static_cast<std::size_t>(got));
  }
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}
