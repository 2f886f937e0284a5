// Writing a whole file the way the editor saves a diagram: into a new temporary file beside the
// target, committed to disk, then renamed to the name in one step, replacing an older file of
// that name (whose access rights it takes). For the outputs that are composed in memory first
// (PNG, SVG, PDF, EPS), in the editor and in the command-line tool alike.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// Writes size bytes as the file name (code page 437, as the file layer takes it). On any
// failure nothing is left behind, an older file stays as it was, step and code say what failed
// (FileStepLook .. FileStepRename and the DOS or system code) and the result is false.
bool SaveWholeFile(std::string_view name, const uint8_t* data, size_t size, uint8_t& step,
                   uint16_t& code);
