// Run-time support: the chain of exit actions, program end with an exit code, the run-time
// error report, heap blocks, and the break signals.
#pragma once
#include <cstddef>
#include <cstdint>

using ExitAction = void (*)();

// The exit action to run next. At every termination the run-time takes it, clears it and runs
// it, again and again until an action leaves none behind; an action that wants the one before
// it to run registers that one again.
extern ExitAction ExitProc;

// Installs the handling of SIGINT, SIGTERM, SIGHUP and SIGQUIT (each left ignored where the
// program was started with it ignored); called once at program start.
void InitRuntime();

// Ends the program with the exit code after running the exit actions.
[[noreturn]] void Halt(uint16_t code);

// A fatal run-time error: the exit actions run, "Runtime error <code>" goes to standard error
// and the program exits with that code.
[[noreturn]] void RunError(uint16_t code);

// Called at poll points: when one of those signals arrived, the program ends here through Halt,
// so the exit actions run in the normal flow of control.
void CheckBreak();

constexpr uint16_t ErrOutOfMemory = 203;

// Heap blocks. HeapGet ends the program with run-time error 203 when no memory is left.
void* HeapGet(size_t size);
void HeapFree(void* block, size_t size);
