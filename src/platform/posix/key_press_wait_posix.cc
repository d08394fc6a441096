#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>

#include "console.h"
#include "ending_signals_posix.h"
#include "key_press_wait.h"

namespace {

constexpr char kPrompt[] = "Press any key to continue . . . ";

// The signals that suspend and resume the wait; every ending signal ends it.
constexpr int kJobSignals[] = {SIGTSTP, SIGCONT};
constexpr std::size_t kJobSignalCount = sizeof kJobSignals / sizeof kJobSignals[0];

// How long the input must be quiet after the key before the wait ends, so
// that a paste arriving in pieces is taken whole, and the most that taking
// it may last.
constexpr int kQuietMilliseconds = 100;
constexpr int kMostDrainMilliseconds = 2000;

// The terminal's modes before and during the wait, and the dispositions to
// put back: shared with the handlers.
struct termios gSavedModes;
struct termios gRawModes;
struct sigaction gPrevious[kJobSignalCount];
bool gHandled[kJobSignalCount];
EndingSignalHandlers gEnding;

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
  dieOfSignal(signal);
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
  gEnding.install(restoreModesAndDie);
  for (std::size_t i = 0; i < kJobSignalCount; ++i) {
    // A signal the caller ignores stays ignored.
    gHandled[i] = sigaction(kJobSignals[i], nullptr, &gPrevious[i]) == 0 &&
                  gPrevious[i].sa_handler != SIG_IGN;
    if (!gHandled[i]) continue;
    setDisposition(kJobSignals[i],
                   kJobSignals[i] == SIGTSTP ? restoreModesAndStop : reenterRawMode);
  }
}

void restoreHandlers() {
  for (std::size_t i = 0; i < kJobSignalCount; ++i) {
    if (gHandled[i]) sigaction(kJobSignals[i], &gPrevious[i], nullptr);
  }
  gEnding.restore();
}

// Reads and drops what comes after the key until the input has been quiet
// for a moment: a paste larger than the terminal's buffer arrives in pieces,
// and what came after the flush would reach the shell as commands.
void drainInput() {
  const auto start = std::chrono::steady_clock::now();
  pollfd input{STDIN_FILENO, POLLIN, 0};
  char dropped[4096];
  while (poll(&input, 1, kQuietMilliseconds) > 0 && (input.revents & POLLIN) != 0 &&
         read(STDIN_FILENO, dropped, sizeof dropped) > 0 &&
         std::chrono::steady_clock::now() - start <
             std::chrono::milliseconds(kMostDrainMilliseconds)) {
  }
}

// Waits for a key and takes it. A terminal that another program left
// non-blocking (the flag belongs to the terminal, shared with the shell)
// answers at once that nothing is there: it is waited on, not read again
// and again, and its flag stays as it was found.
void readOneKey() {
  char key[16];
  for (;;) {
    if (read(STDIN_FILENO, key, sizeof key) >= 0) return;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd input{STDIN_FILENO, POLLIN, 0};
      if (poll(&input, 1, -1) < 0 && errno != EINTR) return;
      continue;
    }
    if (errno != EINTR) return;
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
    readOneKey();
    drainInput();
    // Flushing drops the rest of a key that came in pieces, or a paste, so
    // that none of it reaches the shell as a command.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedModes);
  }
  static_cast<void>(writeStandardOutput("\n", &ignored));
  restoreHandlers();
}
