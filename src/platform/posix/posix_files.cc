/*
 * Splits paths at their last slash, as text alone, and repeats write() until a buffer is out.
 */
#include "posix_files.h"

#include <unistd.h>

#include <cerrno>

std::string directoryOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  // Keeping the slash makes "/file" give "/", not an empty string.
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // After a short write, say 4 of 10 bytes, the next turn sends the other 6.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}
