// The page's print module: the desktop's print outputs (src/vector, with cairo and libspng)
// built as a program of their own, which the page loads when a print format is first asked
// for, so that the editor's first picture does not wait for cairo. The page hands it a board
// as its position text and a format and takes back the file's bytes.
#include "export/output_formats.h"
#include "position/position_notation.h"
#include "position/position_text.h"
#include "vector/vector_data.h"
#include "vector/vector_output.h"
#include "vector/vector_save.h"

#include <cstdint>
#include <emscripten.h>
#include <string>
#include <vector>

namespace {
std::vector<uint8_t> Bytes; // the latest drawing
std::string Why;            // why the latest drawing failed
} // namespace

extern "C" {

// Draws the board of the position text (Fairy FEN, as the editor writes it) in format
// (OutputPng .. OutputEps) in the editor's print style, its PNG at the editor's resolution.
// 1 on success, with the bytes at PrintBytes; 0 with the reason at PrintWhy.
EMSCRIPTEN_KEEPALIVE int PrintDiagram(const char* positionText, int format) {
  Bytes.clear();
  Why.clear();
  Board board;
  PositionError error;
  if (!ReadPosition(positionText, NotationFairyFen, board, error)) {
    Why = "die Stellung l\xC3\xA4sst sich nicht lesen";
    return 0;
  }
  if (!LoadVectorData(Why)) return 0;
  RasterSize raster;
  raster.Dpi = EditorPngDpi;
  return RenderVector(board, VectorStyle(), OutputType(format), raster, Bytes, Why) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* PrintBytes() {
  return Bytes.data();
}

EMSCRIPTEN_KEEPALIVE int PrintSize() {
  return int(Bytes.size());
}

EMSCRIPTEN_KEEPALIVE const char* PrintWhy() {
  return Why.c_str();
}

} // extern "C"

int main() {
  return 0;
}
