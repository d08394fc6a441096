#include "key_press_wait.h"

#ifdef _WIN32

#include <cstdlib>

void waitForKeyPress() { std::system("pause"); }

#else

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

constexpr char kPrompt[] = "Press any key to continue . . . ";

// The modes to put back if a signal ends the wait: shared with the handler.
struct termios gSavedModes;

extern "C" void restoreModesAndDie(int signal) {
  tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
  raise(signal);  // the default action again, thanks to SA_RESETHAND
}

}  // namespace

void waitForKeyPress() {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &gSavedModes) != 0) return;

  struct sigaction action {};
  struct sigaction savedTerm {
  }, savedHup{};
  action.sa_handler = restoreModesAndDie;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, &savedTerm);
  sigaction(SIGHUP, &action, &savedHup);

  // Without ISIG, Ctrl-C arrives as a key like any other instead of killing
  // the process with the terminal still in raw mode.
  struct termios raw = gSavedModes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  std::fputs(kPrompt, stdout);
  std::fflush(stdout);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
    // One read takes a whole key, also one that sends several bytes (arrows).
    char key[16];
    while (read(STDIN_FILENO, key, sizeof key) < 0 && errno == EINTR) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
  }
  std::fputs("\n", stdout);
  std::fflush(stdout);

  sigaction(SIGTERM, &savedTerm, nullptr);
  sigaction(SIGHUP, &savedHup, nullptr);
}

#endif
