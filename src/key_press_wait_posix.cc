#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "console.h"
#include "key_press_wait.h"

namespace {

constexpr char kPrompt[] = "Press any key to continue . . . ";

// The signals that end the wait, then those that suspend and resume it.
constexpr int kSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The terminal's modes before and during the wait, and the dispositions to
// put back: shared with the handlers.
struct termios gSavedModes;
struct termios gRawModes;
struct sigaction gPrevious[kSignalCount];
bool gHandled[kSignalCount];

bool inForeground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

void setDisposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void unblockAndRaise(int signal) {
  raise(signal);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

extern "C" void restoreModesAndDie(int signal) {
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedModes);
  setDisposition(signal, SIG_DFL);
  unblockAndRaise(signal);
}

extern "C" void reenterRawMode(int /*signal*/) {
  int saved = errno;
  if (inForeground()) tcsetattr(STDIN_FILENO, TCSANOW, &gRawModes);
  errno = saved;
}

// As full-screen programs do: the shell gets its terminal back while the
// wait is stopped, and the wait its raw mode once continued.
extern "C" void restoreModesAndStop(int signal) {
  int saved = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
  setDisposition(signal, SIG_DFL);
  unblockAndRaise(signal);  // stops here until SIGCONT
  setDisposition(signal, restoreModesAndStop);
  reenterRawMode(SIGCONT);
  errno = saved;
}

void installHandlers() {
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    // A signal the caller ignores stays ignored.
    gHandled[i] =
        sigaction(kSignals[i], nullptr, &gPrevious[i]) == 0 && gPrevious[i].sa_handler != SIG_IGN;
    if (!gHandled[i]) continue;
    int signal = kSignals[i];
    setDisposition(signal, signal == SIGTSTP   ? restoreModesAndStop
                           : signal == SIGCONT ? reenterRawMode
                                               : restoreModesAndDie);
  }
}

void restoreHandlers() {
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (gHandled[i]) sigaction(kSignals[i], &gPrevious[i], nullptr);
  }
}

}  // namespace

void waitForKeyPress() {
  // The prompt must be seen and the key come from the same person: not when
  // output goes to a file, nor from a background job, which the terminal
  // would stop.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !inForeground() ||
      tcgetattr(STDIN_FILENO, &gSavedModes) != 0) {
    return;
  }
  // Without ISIG, Ctrl-C arrives as a key like any other instead of killing
  // the process with the terminal still in raw mode.
  gRawModes = gSavedModes;
  gRawModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  gRawModes.c_cc[VMIN] = 1;
  gRawModes.c_cc[VTIME] = 0;
  installHandlers();

  std::string ignored;
  if (writeStandardOutput(kPrompt, &ignored) && tcsetattr(STDIN_FILENO, TCSANOW, &gRawModes) == 0) {
    char key[16];
    while (read(STDIN_FILENO, key, sizeof key) < 0 && errno == EINTR) {
    }
    // Flushing drops the rest of a key that came in pieces, or a paste, so
    // that none of it reaches the shell as a command.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedModes);
  }
  static_cast<void>(writeStandardOutput("\n", &ignored));
  restoreHandlers();
}
