// Program entry of the editor in a web page: the page passes what its address or a dropped file
// names as the command line. A position that cannot be opened is reported on standard error,
// which the page shows beside the canvas, and the editor starts with the empty board, since a
// page has no shell to return to. The functions below are the page's view into the running
// editor.
#include "editor/arguments.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/opened_position.h"
#include "editor/redraw_timing.h"
#include "platform/runtime.h"
#include "platform/web_host.h"
#include "position/position_text.h"

#include <emscripten.h>
#include <string>

int main(int argc, char** argv) {
  int exitCode = ExitDone;
  OpenCommandLine(argc, argv, exitCode); // on failure the board stays empty
  InitRuntime();
  StartWebHost();
  RunEditor();
  Halt(0);
}

extern "C" {

// The board in Fairy FEN, for the page's copy button.
EMSCRIPTEN_KEEPALIVE const char* WebPositionText() {
  static std::string text;
  text = WriteFairyFen(Diagram);
  return text.c_str();
}

// Milliseconds of one full redraw, the average of count.
EMSCRIPTEN_KEEPALIVE double WebTimeFullRedraws(int count) {
  return TimeFullRedraws(count);
}
}
