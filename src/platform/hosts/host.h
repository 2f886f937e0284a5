// The host behind the stand-in services: something that shows the display, feeds the keyboard
// and the mouse driver, and keeps the time. The window host (a real window) and the headless
// host (a script, for tests) both fill in this table.
#pragma once
#include <cstdint>
#include <vector>

inline void NoFileSaved(const char*) {}
inline const char* NoSaveNameRefusal(const uint8_t*) {
  return nullptr;
}
inline bool NoDrawPrint(const char*, int, std::vector<uint8_t>&) {
  return false;
}

struct HostTable {
  // The video BIOS set mode 12h (graphics) or 03h (text, which closes the display).
  void (*OpenDisplay)();
  void (*CloseDisplay)();
  // Called at every keyboard poll. May push one key word into the keyboard buffer or hand one
  // report to the mouse driver, presents a changed picture, and may sleep while nothing happens.
  void (*Poll)();
  // The BIOS timer tick count since midnight.
  uint32_t (*ReadTicks)();
  // The program saved a file under name (UTF-8, relative to the current folder). A host whose
  // user cannot reach the program's folder (a web page) hands the file on; the others have
  // nothing to do.
  void (*FileSaved)(const char* name) = NoFileSaved;
  // Why the host cannot save under the typed name (length-prefixed code page 437), as one
  // German line naming it; null when it can. A host's own limits come on top of the file
  // system's: a web page has no folders to save into.
  const char* (*SaveNameRefusal)(const uint8_t* name) = NoSaveNameRefusal;
  // Draws the board (its position text) in a print format (VectorFormat) into bytes, for a
  // program that leaves the print formats to its host; false when the host cannot.
  bool (*DrawPrint)(const char* positionText, int format,
                    std::vector<uint8_t>& bytes) = NoDrawPrint;
};

// The host in use; all entries do nothing until a host is installed.
extern HostTable Host;
