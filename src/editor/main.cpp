// Program entry: the command line and the position it names, read before anything else so
// that a mistake ends the program with a message and exit code 2 before a window opens; then
// the run-time, the window host and the editor.
#include "editor/arguments.h"
#include "editor/editor.h"
#include "editor/opened_position.h"
#include "platform/runtime.h"
#include "platform/window_host.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  EditorArguments args;
  int exitCode = ExitDone;
  std::string out, err;
  if (!ParseArguments(argc, argv, args, exitCode, out, err)) {
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return exitCode;
  }
  if (!OpenPosition(args, err)) {
    std::fputs(err.c_str(), stderr);
    return ExitUsage;
  }
  std::fputs(err.c_str(), stderr); // the warnings on a position that was read, if any
  InitRuntime();
  StartWindowHost();
  RunEditor();
  Halt(0);
}
