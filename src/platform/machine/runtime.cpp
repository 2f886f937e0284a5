#include "platform/machine/runtime.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

ExitAction ExitProc = nullptr;

static volatile std::sig_atomic_t BreakSignal = 0;

static void OnBreakSignal(int sig) {
  BreakSignal = sig;
}

// Ctrl+C, a termination request, the terminal closing and the quit key; one that the program
// was started ignoring (as nohup ignores the hang-up) stays ignored.
static constexpr int BreakSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void InitRuntime() {
  for (int sig : BreakSignals) {
    if (std::signal(sig, OnBreakSignal) == SIG_IGN) std::signal(sig, SIG_IGN);
  }
}

static void RunExitActions() {
  while (ExitProc != nullptr) {
    ExitAction action = ExitProc;
    ExitProc = nullptr;
    action();
  }
}

void Halt(uint16_t code) {
  RunExitActions();
  std::fflush(stdout);
  std::exit(code);
}

void RunError(uint16_t code) {
  RunExitActions();
  std::fprintf(stderr, "Runtime error %u\n", unsigned(code));
  std::fflush(stdout);
  std::exit(code);
}

void CheckBreak() {
  if (BreakSignal != 0) {
    int sig = BreakSignal;
    BreakSignal = 0;
    Halt(uint16_t(128 + sig));
  }
}

void* HeapGet(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) RunError(ErrOutOfMemory);
  return block;
}

void HeapFree(void* block, size_t) {
  std::free(block);
}
