// The host behind the stand-in services: something that shows the display, feeds the keyboard
// and the mouse driver, and keeps the time. The window host (a real window) and the headless
// host (a script, for tests) both fill in this table.
#pragma once
#include <cstdint>

struct HostTable {
  // The video BIOS set mode 12h (graphics) or 03h (text, which closes the display).
  void (*OpenDisplay)();
  void (*CloseDisplay)();
  // Called at every keyboard poll. May push one key word into the keyboard buffer or hand one
  // report to the mouse driver, presents a changed picture, and may sleep while nothing happens.
  void (*Poll)();
  // The BIOS timer tick count since midnight.
  uint32_t (*ReadTicks)();
};

// The host in use; all entries do nothing until a host is installed.
extern HostTable Host;
