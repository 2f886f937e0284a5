// Catching the ending signals while files are written, and ending by one afterwards.
#include "cli/break_signals.h"

#include <signal.h>
#include <unistd.h>

volatile std::sig_atomic_t Interrupted = 0;

namespace {

// Every signal whose default action ends the program and that a program may catch; those of a
// fault in the program itself (SIGSEGV and the like) are left alone.
constexpr int EndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,   SIGTERM, SIGALRM,
                                 SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGXFSZ};

extern "C" void OnInterrupt(int signal) {
  Interrupted = signal;
}

} // namespace

void CatchInterrupts() {
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (int signal : EndingSignals) {
    struct sigaction before = {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

void EndByInterrupt() {
  const int signal = Interrupted;
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal); // not reached: the signal's default action ends the program
}
