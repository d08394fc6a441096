// The signals whose default action ends the process, for the code that must
// put something right first (a temporary file, the terminal's modes).
#ifndef CONTEST_SCORER_ENDING_SIGNALS_POSIX_H_
#define CONTEST_SCORER_ENDING_SIGNALS_POSIX_H_

#include <signal.h>

// Every signal whose default action ends the process, bar two that the run
// ignores on purpose: SIGPIPE (a closed pipe is a write error) and SIGXFSZ
// (a file past its size limit is a write error).
sigset_t endingSignals();

// Handlers for the ending signals, put in place and taken away as a whole.
// A signal the caller ignores (nohup, a shell's trap '' INT) stays ignored:
// the caller asked not to be ended by it.
class EndingSignalHandlers {
 public:
  EndingSignalHandlers() = default;
  ~EndingSignalHandlers() { restore(); }
  EndingSignalHandlers(const EndingSignalHandlers&) = delete;
  EndingSignalHandlers& operator=(const EndingSignalHandlers&) = delete;

  // Installs `handler` for each ending signal, with all of them blocked while
  // it runs, on a stack of its own (it runs after a stack overflow too).
  // REQUIRES: not installed.
  void install(void (*handler)(int));
  // Puts back what was there before install(); nothing if not installed.
  void restore();

 private:
  static constexpr int kMostSignals = 65;  // signal numbers run from 1 to 64 on Linux
  struct sigaction previous_[kMostSignals] = {};
  bool installed_[kMostSignals] = {};
};

// Ends the process as `signal` would by default, from within its handler:
// the default action put back and the signal raised again. Safe in a handler.
[[noreturn]] void dieOfSignal(int signal);

#endif  // CONTEST_SCORER_ENDING_SIGNALS_POSIX_H_
