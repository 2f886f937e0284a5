// The desktop side of web-frame-vs-desktop: the editor started under the headless host (in the
// current folder, with the data files there), then the milliseconds of one full redraw of board
// and menu, the average of COUNT, printed as one number. The web page measures the same function
// in the browser.
// Usage: web_redraw_probe COUNT
#include "editor/editor.h"
#include "editor/redraw_timing.h"
#include "platform/hosts/headless_host.h"
#include "platform/machine/runtime.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  static int count = argc > 1 ? std::atoi(argv[1]) : 200;
  InitRuntime();
  StartHeadlessHost({ScriptCall([] {
    std::printf("%.6f\n", TimeFullRedraws(count));
    std::fflush(stdout);
    std::_Exit(0);
  })});
  RunEditor();
  return 1;
}
