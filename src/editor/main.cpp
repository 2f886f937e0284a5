// Program entry: the command line and the position it names, read before anything else so
// that a mistake ends the program with a message and exit code 2 before a window opens; then
// the run-time, the window host and the editor.
#include "editor/arguments.h"
#include "editor/editor.h"
#include "editor/opened_position.h"
#include "platform/runtime.h"
#include "platform/window_host.h"

int main(int argc, char** argv) {
  int exitCode = ExitDone;
  if (!OpenCommandLine(argc, argv, exitCode)) return exitCode;
  InitRuntime();
  StartWindowHost();
  RunEditor();
  Halt(0);
}
