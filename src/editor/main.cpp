// Program entry: the run-time, the window host, then the editor.
#include "editor/editor.h"
#include "platform/runtime.h"
#include "platform/window_host.h"

int main() {
  InitRuntime();
  StartWindowHost();
  RunEditor();
  Halt(0);
}
