/*
 * Writes the run's messages straight to the file descriptors, with no buffer to flush.
 * prepareStandardStreams has to run before any other file is opened, or that file could get a
 * closed stream's number and receive the messages.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console.h"
#include "system_text.h"

namespace {

// Writes all of `text` to `fd`; returns 0, or the error number.
int writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part of the text; the loop goes on with the rest.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

bool prepareStandardStreams(std::string* err) {
  bool outputOpen = true;
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) {
      outputOpen = false;
      *err = "cannot write to standard output: " + systemErrorText(EBADF);
    }
    int null = open("/dev/null", O_WRONLY);
    // open returns the lowest free number. That is usually fd itself, which must then stay open;
    // with standard input closed too it is 0, which is copied to fd and closed.
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  return outputOpen;
}

bool writeStandardOutput(std::string_view text, std::string* err) {
  int error = writeAll(STDOUT_FILENO, text);
  if (error == 0) return true;
  *err = "cannot write to standard output: " + systemErrorText(error);
  return false;
}

void writeStandardError(std::string_view text) { writeAll(STDERR_FILENO, text); }
