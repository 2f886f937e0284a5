// Timing of full redraws; see redraw_timing.h.
#include "editor/redraw_timing.h"

#include "editor/board_view.h"
#include "editor/menu_view.h"
#include "input/cursor.h"
#include "platform/machine/vga.h"

#include <chrono>

double TimeFullRedraws(int count) {
  static uint32_t frame[VgaWidth * VgaHeight];
  if (count < 1) count = 1;
  auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < count; ++k) {
    HideCursor();
    DrawBoard();
    DrawMenu();
    ShowCursor();
    VgaConvertFrame(frame); // what every host does to show the picture
  }
  std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return took.count() / count;
}
