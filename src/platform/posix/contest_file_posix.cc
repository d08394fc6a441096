#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "contest_file.h"
#include "link_target_posix.h"
#include "shown_text.h"
#include "system_text.h"

namespace {

// What a file that is no regular file is called, for a refusal.
const char* kindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

// The refusal of a FIFO, socket or device that another user may have put
// under the contest's name, or "" where it is none of those or is the user's.
std::string plantedError(const char* path, const struct stat& info) {
  if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) || !plantedByAnother(path, info)) return "";
  const passwd* user = getpwuid(info.st_uid);
  return std::string("cannot read it: ") + shownText(path) + " is " + kindOf(info.st_mode) +
         " of another user (" +
         (user != nullptr ? shownText(user->pw_name) : std::to_string(info.st_uid)) +
         ") in a folder that others may write, and is not read, so that nobody can give the run "
         "a contest of theirs or hold it: remove it, or run in a folder of your own";
}

// The version of a file that `info` tells: ContestFile's Version.
template <typename Version>
Version versionOf(const struct stat& info) {
  Version version;
  version.device = static_cast<std::uint64_t>(info.st_dev);
  version.file = static_cast<std::uint64_t>(info.st_ino);
  version.size = static_cast<std::uint64_t>(info.st_size);
  version.modified =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  version.changed =
      static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  return version;
}

}  // namespace

ContestFile::~ContestFile() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool ContestFile::open(const char* path, std::string* err) {
  // Opened without waiting, so that a FIFO is looked at before the run
  // waits for its writer.
  int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (fd < 0) {
    const int error = errno;
    // A socket cannot be opened at all: said as what it is where another
    // user may have put it there.
    if (stat(path, &info) == 0) {
      if (const std::string planted = plantedError(path, info); !planted.empty()) {
        failure_ = Failure::kOther;
        *err = planted;
        return false;
      }
    }
    failure_ = error == EACCES || error == EPERM ? Failure::kDenied : Failure::kOther;
    *err = "cannot open: " + systemErrorText(error);
    return false;
  }
  // open(2) opens a directory for reading too; read(2) would then fail with
  // EISDIR, so say so at once.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    failure_ = S_ISDIR(info.st_mode) ? Failure::kFolder : Failure::kOther;
    close(fd);
    *err = "cannot open: " + systemErrorText(error);
    return false;
  }
  if (const std::string planted = plantedError(path, info); !planted.empty()) {
    close(fd);
    failure_ = Failure::kOther;
    *err = planted;
    return false;
  }
  if (S_ISFIFO(info.st_mode)) {
    // The user's own FIFO is read as a shell reads it: once a writer has
    // come. Until then a read would tell its end at once, but poll waits
    // (Linux tells a hang-up only after a writer came and went); the FIFO
    // stays open meanwhile, so that a writer that came already may write.
    pollfd writer{fd, POLLIN, 0};
    while (poll(&writer, 1, -1) < 0 && errno == EINTR) {
    }
  }
  if (!S_ISREG(info.st_mode)) {
    // Read as it would be without the look: waiting for input.
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      const int error = errno;
      close(fd);
      failure_ = Failure::kOther;
      *err = "cannot open: " + systemErrorText(error);
      return false;
    }
  }
  handle_ = fd;
  regular_ = S_ISREG(info.st_mode);
  opened_ = versionOf<Version>(info);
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

bool ContestFile::unchanged(const std::string& path, std::string* lookFailed) const {
  lookFailed->clear();
  if (!regular_) return true;
  struct stat now {};
  struct stat named {};
  // A look that fails is no proof that the file stayed.
  if (fstat(static_cast<int>(handle_), &now) != 0 || stat(path.c_str(), &named) != 0) {
    *lookFailed = systemErrorText(errno);
    return false;
  }
  return versionOf<Version>(now) == opened_ && versionOf<Version>(named) == opened_;
}
