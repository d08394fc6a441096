#include "ending_signals_posix.h"

#include <unistd.h>

#include <initializer_list>

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                     SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT,
                     SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS}) {
    sigaddset(&set, signal);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
  return set;
}

namespace {

// The stack the handlers run on, so that a handler runs even when the
// program's own stack has overflowed (a SIGSEGV).
alignas(16) char gSignalStack[1 << 16];

}  // namespace

void EndingSignalHandlers::install(void (*handler)(int)) {
  stack_t stack{};
  stack.ss_sp = gSignalStack;
  stack.ss_size = sizeof gSignalStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_ONSTACK;
  action.sa_mask = endingSignals();
  for (int signal = 1; signal < kMostSignals; ++signal) {
    if (sigismember(&action.sa_mask, signal) != 1) continue;
    installed_[signal] = sigaction(signal, nullptr, &previous_[signal]) == 0 &&
                         previous_[signal].sa_handler != SIG_IGN &&
                         sigaction(signal, &action, nullptr) == 0;
  }
}

void EndingSignalHandlers::restore() {
  for (int signal = 1; signal < kMostSignals; ++signal) {
    if (installed_[signal]) sigaction(signal, &previous_[signal], nullptr);
    installed_[signal] = false;
  }
}

void dieOfSignal(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  raise(signal);  // delivered once unblocked
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  // A signal whose default action does not end the process, should one come
  // this way.
  _exit(128 + signal);
}
