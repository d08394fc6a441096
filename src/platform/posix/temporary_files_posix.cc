#include "temporary_files_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "ending_signals_posix.h"
#include "posix_files.h"
#include "replacement_file.h"

// The guards alive, which the handler walks: a list of the guards' own
// storage, so that any number may live and the handler allocates nothing.
struct GuardRegistry {
  static SignalGuard* first;
  static int count;
  static EndingSignalHandlers handlers;

  static void say(const char* note) {
    ssize_t ignored = write(STDERR_FILENO, note, std::strlen(note));
    (void)ignored;
  }

  static void handle(int signal) {
    // The other ending signals are blocked while this runs, so a second one
    // cannot cut it short. A fault is the program's own failure, not an
    // interruption from outside.
    const bool fault =
        signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE;
    for (SignalGuard* guard = first; guard != nullptr; guard = guard->next_) {
      const char* note = fault ? guard->failed_ : guard->interrupted_;
      switch (guard->state()) {
        case SignalGuard::State::kTemporary:
          if (unlink(guard->path_) != 0) note = guard->left_;
          break;
        case SignalGuard::State::kFifo:
          releaseFifoReader(guard->path_);
          break;
        case SignalGuard::State::kSaved:
          note = guard->saved_;
          break;
        case SignalGuard::State::kUntouched:
          break;
      }
      guard->state_ = static_cast<int>(SignalGuard::State::kUntouched);
      say(note);
    }
    dieOfSignal(signal);
  }

  static void removeAll() {
    SignalBlock block;
    for (SignalGuard* guard = first; guard != nullptr; guard = guard->next_) {
      if (guard->state() == SignalGuard::State::kTemporary) unlink(guard->path_);
      guard->state_ = static_cast<int>(SignalGuard::State::kUntouched);
    }
  }
};

SignalGuard* GuardRegistry::first = nullptr;
int GuardRegistry::count = 0;
EndingSignalHandlers GuardRegistry::handlers;

namespace {

extern "C" void handleEndingSignal(int signal) { GuardRegistry::handle(signal); }

// Locks the temporary file `fd` just made as `path`, so that another run's
// removeLeftovers() leaves it. Returns 0; EAGAIN if that run took it first
// or the name no longer holds it, so that another name is needed; or the
// error number.
int lockAsOurs(int fd, const char* path) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? EAGAIN : errno;
  struct stat mine {};
  struct stat named {};
  if (fstat(fd, &mine) != 0) return errno;
  int looked = lstat(path, &named);
  if (looked != 0 && errno == ENOENT) looked = lstat(path, &named);  // a second look, to be sure
  if (looked != 0) return errno == ENOENT ? EAGAIN : errno;
  return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino ? 0 : EAGAIN;
}

// Whether `path` still names the file open as `fd`: 0 if it does, -1 if
// not, or the error number of a look that failed, which cannot tell.
int stillNames(int fd, const char* path) {
  struct stat open {};
  struct stat named {};
  if (fstat(fd, &open) != 0) return errno;
  if (lstat(path, &named) != 0) return errno == ENOENT ? -1 : errno;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino ? 0 : -1;
}

void copyNote(char* to, std::size_t size, const std::string& note) {
  std::snprintf(to, size, "%s", note.c_str());
}

}  // namespace

SignalBlock::SignalBlock() {
  sigset_t set = endingSignals();
  sigprocmask(SIG_BLOCK, &set, &saved_);
}

SignalBlock::~SignalBlock() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

SignalGuard::SignalGuard(const std::string& program, const std::string& shown) : program_(program) {
  copyNote(interrupted_, sizeof interrupted_,
           program + ": interrupted; " + shown + " is left as it was\n");
  copyNote(
      failed_, sizeof failed_,
      program + ": the program failed (a fault of its own); " + shown + " is left as it was\n");
  copyNote(saved_, sizeof saved_,
           program + ": interrupted, after the results were saved in " + shown + "\n");
  SignalBlock block;
  next_ = GuardRegistry::first;
  GuardRegistry::first = this;
  if (GuardRegistry::count++ == 0) GuardRegistry::handlers.install(handleEndingSignal);
}

SignalGuard::~SignalGuard() {
  SignalBlock block;
  SignalGuard** link = &GuardRegistry::first;
  while (*link != this) link = &(*link)->next_;
  *link = next_;
  if (--GuardRegistry::count == 0) GuardRegistry::handlers.restore();
}

void SignalGuard::set(State state, const std::string& path) {
  std::snprintf(path_, sizeof path_, "%s", path.c_str());
  if (state == State::kTemporary) {
    // Said with the interruption where the file cannot be removed.
    copyNote(left_, sizeof left_,
             std::string(interrupted_) + program_ + ": cannot remove the temporary file " + path +
                 ": delete it\n");
  }
  state_ = static_cast<int>(state);
}

void removeGuardedFilesNow() { GuardRegistry::removeAll(); }

void removeTemporaryFileNow() { removeGuardedFilesNow(); }

void releaseFifoReader(const char* path) {
  const int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) close(fd);
}

int createTemporaryFile(const std::string& target, mode_t mode, SignalGuard* guard, int* fd,
                        std::string* left, int* leftError) {
  *leftError = 0;
  if (temporaryNameFor(target, 0).size() >= PATH_MAX) return ENAMETOOLONG;
  // Names that other runs are unlikely to pick, not secrets: O_EXCL makes
  // sure that the file is new, whoever guesses the name.
  std::mt19937_64 random(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(getpid()) << 40));
  for (int attempt = 0; attempt < 100; ++attempt) {
    SignalBlock block;
    const std::string name = temporaryNameFor(target, random());
    const int made = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (made < 0 && errno == EEXIST) continue;
    if (made < 0) return errno;
    guard->set(SignalGuard::State::kTemporary, name);
    const int error = lockAsOurs(made, name.c_str());
    if (error == 0) {
      *fd = made;
      return 0;
    }
    // Not left behind in silence: where the name still holds it, it goes;
    // where that cannot be told, or it cannot go, it is named.
    int stays = stillNames(made, name.c_str());
    if (stays == 0) stays = unlink(name.c_str()) == 0 || errno == ENOENT ? -1 : errno;
    if (stays > 0) {
      *left = name;
      *leftError = stays;
    }
    close(made);
    guard->set(SignalGuard::State::kUntouched);
    if (error != EAGAIN) return error;
  }
  return EEXIST;
}

int removeTemporaryFile(SignalGuard* guard) {
  SignalBlock block;
  if (guard->state() != SignalGuard::State::kTemporary) return 0;
  const int error = unlink(guard->path()) == 0 || errno == ENOENT ? 0 : errno;
  if (error == 0) guard->set(SignalGuard::State::kUntouched);
  return error;
}

int removeLeftovers(const std::string& target) {
  const std::string folder = directoryOf(target);
  const std::string base = baseNameOf(target);
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) return errno == EMFILE || errno == ENFILE ? errno : 0;
  const int folderFd = dirfd(entries);
  int shortOf = 0;
  while (const dirent* entry = readdir(entries)) {
    if (!isTemporaryNameOf(entry->d_name, base)) continue;
    const int fd = openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE)) shortOf = errno;
    if (fd < 0) continue;
    // A live run holds the lock on its own until it is done.
    struct stat open {};
    struct stat named {};
    if (fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == open.st_dev && named.st_ino == open.st_ino) {
      unlinkat(folderFd, entry->d_name, 0);
    }
    close(fd);
  }
  closedir(entries);
  return shortOf;
}
