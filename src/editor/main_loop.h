// The editor's frame: the main loop that hands each event to the active mode table, and the
// four mode tables (mode_tables.h) it is made of.
#pragma once
#include "editor/mode_tables.h"

// Fetches and dispatches events until quit is chosen and stands.
void MainLoop();
