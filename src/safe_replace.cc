#include "safe_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

// The temporary file that a signal handler removes, and the line it writes
// to stderr then: the only state shared with a handler, so plain arrays and a
// flag.
char gTempPath[4096];
char gInterruptedNote[256];
volatile std::sig_atomic_t gTempExists = 0;

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTempAndDie(int signal) {
  if (gTempExists) {
    unlink(gTempPath);
    ssize_t ignored = write(STDERR_FILENO, gInterruptedNote, std::strlen(gInterruptedNote));
    (void)ignored;
  }
  // SA_RESETHAND restored the default action; raising again ends the process
  // as the signal would have, once this handler returns.
  raise(signal);
}

void installCleanupHandlers() {
  struct sigaction action {};
  action.sa_handler = removeTempAndDie;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : kCleanupSignals) sigaction(signal, &action, nullptr);
}

void restoreDefaultHandlers() {
  for (int signal : kCleanupSignals) std::signal(signal, SIG_DFL);
}

// Blocks the cleanup signals while a file appears or moves, so the handler
// never sees the flag out of step with the file system.
class SignalBlock {
 public:
  SignalBlock() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kCleanupSignals) sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;
};

std::string failure(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

// Makes a rename durable: it lives in the directory, not in the file.
void syncDirectory(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

ReplacementFile::Buffer::Buffer(int fd) : fd_(fd), space_(kBufferSize) {
  setp(space_.data(), space_.data() + space_.size());
}

bool ReplacementFile::Buffer::writeAll(const char* data, std::size_t size) {
  while (size > 0 && writeError_ == 0) {
    ssize_t written = write(fd_, data, size);
    if (written < 0) {
      if (errno != EINTR) writeError_ = errno;
      continue;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return writeError_ == 0;
}

ReplacementFile::Buffer::int_type ReplacementFile::Buffer::overflow(int_type c) {
  if (sync() != 0) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize ReplacementFile::Buffer::xsputn(const char* data, std::streamsize size) {
  if (size > epptr() - pptr()) {
    if (sync() != 0) return 0;
    if (size > epptr() - pptr()) return writeAll(data, static_cast<std::size_t>(size)) ? size : 0;
  }
  std::memcpy(pptr(), data, static_cast<std::size_t>(size));
  pbump(static_cast<int>(size));
  return size;
}

int ReplacementFile::Buffer::sync() {
  bool ok = writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(space_.data(), space_.data() + space_.size());
  return ok ? 0 : -1;
}

ReplacementFile::ReplacementFile(std::string path, const std::string& interruptedNote)
    : path_(std::move(path)) {
  std::snprintf(gInterruptedNote, sizeof gInterruptedNote, "%s\n", interruptedNote.c_str());
  tempPath_ = path_ + ".XXXXXX";
  if (tempPath_.size() >= sizeof gTempPath) {
    error_ = failure("cannot create a temporary file", ENAMETOOLONG);
    return;
  }
  installCleanupHandlers();
  {
    SignalBlock block;
    std::memcpy(gTempPath, tempPath_.c_str(), tempPath_.size() + 1);
    fd_ = mkstemp(gTempPath);
    if (fd_ < 0) {
      error_ = failure("cannot create a temporary file", errno);
      return;
    }
    gTempExists = 1;
  }
  tempPath_ = gTempPath;
  // mkstemp creates the file for its owner alone; results.dat gets the
  // permissions of any new file.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd_, 0666 & ~mask);
  buffer_ = std::make_unique<Buffer>(fd_);
}

ReplacementFile::~ReplacementFile() { removeTemporary(); }

void ReplacementFile::removeTemporary() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  SignalBlock block;
  if (gTempExists) unlink(tempPath_.c_str());
  gTempExists = 0;
  restoreDefaultHandlers();
}

std::string ReplacementFile::commit() {
  std::string result;
  if (buffer_->pubsync() != 0 || buffer_->writeError() != 0) {
    result = failure("cannot write", buffer_->writeError());
  } else if (fsync(fd_) != 0 || close(std::exchange(fd_, -1)) != 0) {
    // A full disk may show only here, on file systems that allocate late.
    result = failure("cannot write", errno);
  } else {
    SignalBlock block;
    if (rename(tempPath_.c_str(), path_.c_str()) != 0) {
      result = failure("cannot replace it", errno);
    } else {
      gTempExists = 0;
      syncDirectory(path_);
    }
  }
  removeTemporary();
  return result;
}
