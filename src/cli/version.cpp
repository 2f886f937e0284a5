// The version that --version shows: the project's, as CMake knows it.
#include "cli/commands.h"

const char* ToolVersion() {
#ifdef DIAG_VERSION
  return "diagram " DIAG_VERSION;
#else
  return "diagram (version unknown)";
#endif
}
