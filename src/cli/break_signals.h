// The signals that would end the tool in the middle of writing a file (Ctrl+C, a termination
// request, a closed terminal or remote session, Ctrl+\, a reader that went away, and the other
// signals whose default is to end the program): while files are written they are caught, so
// that the file in progress is finished and renamed, or removed, and no temporary file stays
// behind. The tool then ends by the signal that came, as a calling shell expects.
#pragma once
#include <csignal>

// The signal that came while they were caught, 0 while none.
extern volatile std::sig_atomic_t Interrupted;

// Catches those signals from now on; one that the tool was started ignoring (as nohup ignores
// the hang-up) stays ignored.
void CatchInterrupts();

// Ends the program by the signal that came, with its default action.
[[noreturn]] void EndByInterrupt();
