// Writing a whole file the way the editor saves a diagram: into a new temporary file beside the
// target, committed to disk, then renamed to the name in one step, replacing an older file of
// that name (whose access rights it takes). For the outputs that are composed in memory first
// (PNG, SVG, PDF, EPS), in the editor and in the command-line tool alike.
#pragma once
#include "platform/files/dos_files.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// What became of a save of a whole file: Ok, or what failed.
struct WholeFileResult {
  bool Ok = false;
  uint8_t Step = 0;    // FileStepLook .. FileStepRename
  uint16_t Code = 0;   // the DOS or system code
  int SystemError = 0; // the system's error number behind it, 0 where there was none
  // The temporary file that could not be removed after the failure ("" when none was left
  // behind), by its path, for the user to remove.
  char LeftBehind[FilePathLimit] = {};
};

// Writes size bytes as the file name (code page 437, as the file layer takes it). On any
// failure nothing is left behind (unless its removal failed too: LeftBehind) and an older file
// stays as it was.
WholeFileResult SaveWholeFile(std::string_view name, const uint8_t* data, size_t size);
