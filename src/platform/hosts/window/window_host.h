// The window host: the display in a real window (SDL2), the keyboard and the mouse of that
// window, and the wall clock as the BIOS tick count.
#pragma once

// Installs the window host. The window itself opens when mode 12h is set; without a display
// the program ends with one line on standard error and a non-zero exit code.
void StartWindowHost();
