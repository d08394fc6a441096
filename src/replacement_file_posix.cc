#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "contest_file.h"
#include "replacement_file.h"

namespace {

// What a signal handler needs to remove the temporary file: the only state
// shared with one, so plain arrays and flags.
constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kSignalCount = sizeof kInterruptSignals / sizeof kInterruptSignals[0];
struct sigaction gPrevious[kSignalCount];
bool gHandled[kSignalCount];
char gTemporary[4096];
char gInterruptedNote[256];
volatile std::sig_atomic_t gTemporaryExists = 0;

extern "C" void removeTemporaryAndDie(int signal) {
  // The other interrupting signals are blocked while this runs, so a second
  // one cannot cut the removal short.
  if (gTemporaryExists) {
    unlink(gTemporary);
    gTemporaryExists = 0;
    ssize_t ignored = write(STDERR_FILENO, gInterruptedNote, std::strlen(gInterruptedNote));
    (void)ignored;
  }
  // End the process as the signal would have: its default action, delivered
  // as soon as it is unblocked.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

sigset_t interruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kInterruptSignals) sigaddset(&set, signal);
  return set;
}

// A signal that the caller ignores (nohup, a shell's trap '' INT) stays
// ignored: the caller asked not to be interrupted by it.
void installHandlers() {
  struct sigaction action {};
  action.sa_handler = removeTemporaryAndDie;
  action.sa_mask = interruptSignals();
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    gHandled[i] = sigaction(kInterruptSignals[i], nullptr, &gPrevious[i]) == 0 &&
                  gPrevious[i].sa_handler != SIG_IGN;
    if (gHandled[i]) sigaction(kInterruptSignals[i], &action, nullptr);
  }
}

void restoreHandlers() {
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (gHandled[i]) sigaction(kInterruptSignals[i], &gPrevious[i], nullptr);
    gHandled[i] = false;
  }
}

// Blocks the interrupting signals while the temporary file appears or goes,
// so that a handler never sees the flag out of step with the file system.
class SignalBlock {
 public:
  SignalBlock() {
    sigset_t set = interruptSignals();
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;
};

std::string failure(const char* what, int error) {
  return std::string(what) + ": " + systemErrorText(error);
}

std::string directoryOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Follows symbolic links from `path` to the file they lead to, which need not
// exist when `path` itself does not; a link that leads nowhere is an error.
bool followLinks(const std::string& path, std::string* target, std::string* err) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0) {
      if (errno == ENOENT && hops == 0) break;
      if (errno == ENOENT) {
        *err = "cannot replace it: it is a symbolic link to " + current + ", which does not exist";
      } else {
        *err = failure("cannot replace it", errno);
      }
      return false;
    }
    if (!S_ISLNK(info.st_mode)) break;
    std::string link(4096, '\0');
    ssize_t size = readlink(current.c_str(), link.data(), link.size());
    if (size < 0 || static_cast<std::size_t>(size) == link.size()) {
      *err = failure("cannot replace it", size < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    link.resize(static_cast<std::size_t>(size));
    // A relative link is relative to the directory that holds it.
    if (link[0] != '/' && current.find('/') != std::string::npos) {
      link.insert(0, directoryOf(current));
    }
    current = link;
  }
  struct stat info {};
  if (lstat(current.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    *err = failure("cannot replace it", ELOOP);
    return false;
  }
  *target = current;
  return true;
}

// Makes a rename durable: it lives in the directory, not in the file. The
// new file is in place by now whatever happens, so a failure is not reported.
void syncDirectory(const std::string& path) {
  int fd = open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

const char kTextLineEnd[] = "\n";

bool ReplacementFile::create(const std::string& path, const std::string& interruptedNote,
                             std::string* err) {
  if (!followLinks(path, &target_, err)) return false;
  struct stat old {};
  bool exists = stat(target_.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) {
    *err = failure("cannot replace it", errno);
    return false;
  }
  // A file the user may not write is not silently replaced by one they may.
  if (exists && !S_ISDIR(old.st_mode) &&
      faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    *err = failure("cannot replace it", errno);
    return false;
  }
  std::string pattern = target_ + ".XXXXXX";
  if (pattern.size() >= sizeof gTemporary) {
    *err = failure("cannot create a temporary file", ENAMETOOLONG);
    return false;
  }
  std::snprintf(gInterruptedNote, sizeof gInterruptedNote, "%s\n", interruptedNote.c_str());
  // Past a file-size limit a write should fail with an error we report, not
  // kill the run with the temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  installHandlers();
  guarded_ = true;
  {
    SignalBlock block;
    std::memcpy(gTemporary, pattern.c_str(), pattern.size() + 1);
    int fd = mkostemp(gTemporary, O_CLOEXEC);
    if (fd < 0) {
      *err = failure("cannot create a temporary file", errno);
      return false;
    }
    handle_ = fd;
    gTemporaryExists = 1;
  }
  temporary_ = gTemporary;
  const int fd = static_cast<int>(handle_);
  mode_t mode;
  if (exists) {
    // Owner first: changing it may clear the set-user-ID bit that the mode
    // then puts back. Only root may give a file away, so a failure is normal.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      int ignored = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
      (void)ignored;
    }
    mode = old.st_mode & 07777;
  } else {
    // mkstemp creates the file for its owner alone; a new results.dat gets
    // the permissions of any new file.
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0) {
    *err = failure("cannot create a temporary file", errno);
    discard();
    return false;
  }
  return true;
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::discard() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
  handle_ = -1;
  if (!guarded_) return;
  {
    SignalBlock block;
    if (gTemporaryExists) unlink(temporary_.c_str());
    gTemporaryExists = 0;
  }
  restoreHandlers();
  guarded_ = false;
}

bool ReplacementFile::write(const char* data, std::size_t size, std::string* err) {
  while (size > 0) {
    ssize_t written = ::write(static_cast<int>(handle_), data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      *err = failure("cannot write", errno);
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  // Start writing the pages out now, while the run goes on, so that the
  // fsync at the end has little left to wait for. Where the file system
  // cannot, that fsync does it all.
  if (sync_file_range(static_cast<int>(handle_), 0, 0, SYNC_FILE_RANGE_WRITE) != 0 &&
      errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != ESPIPE) {
    *err = failure("cannot write", errno);
    return false;
  }
  return true;
}

bool ReplacementFile::commit(std::string* err) {
  // A full disk may show only here, on file systems that allocate late.
  if (fsync(static_cast<int>(handle_)) != 0) {
    *err = failure("cannot write", errno);
    discard();
    return false;
  }
  int closed = close(static_cast<int>(std::exchange(handle_, -1)));
  if (closed != 0) {
    *err = failure("cannot write", errno);
    discard();
    return false;
  }
  bool renamed = false;
  {
    SignalBlock block;
    renamed = rename(temporary_.c_str(), target_.c_str()) == 0;
    if (renamed) {
      gTemporaryExists = 0;
    } else {
      *err = failure("cannot replace it", errno);
    }
  }
  if (renamed) syncDirectory(target_);
  discard();
  return renamed;
}
