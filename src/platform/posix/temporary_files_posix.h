// The temporary files of the replacements in progress: made beside their
// target and locked as this run's, removed where killed runs left them, and
// put right by an ending signal. Errors are error numbers: 0 where all went
// well.
#ifndef CONTEST_SCORER_TEMPORARY_FILES_POSIX_H_
#define CONTEST_SCORER_TEMPORARY_FILES_POSIX_H_

#include <signal.h>
#include <sys/types.h>

#include <climits>
#include <csignal>
#include <string>

// Blocks the ending signals while it lives, so that a file appears or goes
// in step with what a guard says of it.
class SignalBlock {
 public:
  SignalBlock();
  ~SignalBlock();
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;
};

// What an ending signal does for one file being replaced. While any guard
// lives, a handler for each ending signal is in place: it puts every
// guard's file right, says what became of it, and ends the process as the
// signal would. Any number may live at once. The handler reads only the
// plain arrays and flags kept here.
class SignalGuard {
 public:
  enum class State : int {
    kUntouched,  // nothing was changed yet: said to be left as it was
    kTemporary,  // path() is a temporary file: removed, and the file said to be left as it was
    kFifo,       // path() is a FIFO still to be written: its waiting reader gets its end
    kSaved,      // the new file is in place: said
  };

  // `program` starts the lines it says; `shown` is the file's name as the
  // user knows it, safe to show.
  SignalGuard(const std::string& program, const std::string& shown);
  ~SignalGuard();  // leaves the registry: a signal no longer puts its file right
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  // What a signal puts right from now on. REQUIRES: a SignalBlock in force
  // where the file system changes with it; path.size() < PATH_MAX.
  void set(State state, const std::string& path = "");
  State state() const { return static_cast<State>(state_); }
  const char* path() const { return path_; }

 private:
  friend struct GuardRegistry;  // the handler's side

  char path_[PATH_MAX] = {};
  volatile std::sig_atomic_t state_ = 0;
  char interrupted_[PATH_MAX + 128] = {};
  char failed_[PATH_MAX + 128] = {};
  char saved_[PATH_MAX + 128] = {};
  char left_[2 * PATH_MAX + 256] = {};  // the temporary file could not be removed
  std::string program_;
  SignalGuard* next_ = nullptr;
};

// Removes the temporary file of every guard, now: the last thing to do when
// the run cannot go on. Allocates nothing; safe at any time.
void removeGuardedFilesNow();

// Gives a reader waiting on the FIFO `path` its end, and nothing else: opens
// it for writing without waiting, and closes it. Safe in a signal handler.
void releaseFifoReader(const char* path);

// Makes a new temporary file beside `target` with `mode` (before the umask),
// locked so that no other run takes it for a killed run's, into `*fd`, with
// `guard` set to remove it. Returns 0, or the error number. A file made on
// the way that could not be removed (its name could not be checked, or
// the removal failed) is named in `*left`, with `*leftError` why; else
// `*leftError` is 0.
int createTemporaryFile(const std::string& target, mode_t mode, SignalGuard* guard, int* fd,
                        std::string* left, int* leftError);

// Removes the temporary file `guard` holds, if any, and sets it untouched.
// Returns 0, or the error number (the file then stays).
int removeTemporaryFile(SignalGuard* guard);

// Removes the temporary files that killed runs left beside `target`: names
// of this program's (check letters and all), regular, and not locked,
// whoever owns them, as far as this process may. Returns 0, or EMFILE or
// ENFILE where no descriptor was left to look (the files then stay).
int removeLeftovers(const std::string& target);

#endif  // CONTEST_SCORER_TEMPORARY_FILES_POSIX_H_
