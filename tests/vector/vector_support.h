// Shared by the tests of the print outputs: the outline files loaded from data/, boards, and the
// drawing rasterised at 80 pixels a square beside the bitmap the export composes.
#pragma once
#include "board/board.h"
#include "vector/vector_diagram.h"

#include <cstdint>
#include <string>
#include <vector>

// Points the data lookup at data/ and loads the outlines and the bitmap glyphs; fails the test
// when that fails.
void LoadTestOutlines();

Board EmptyBoard();

// The diagram drawn with style (board 45 mm) rasterised at 80 pixels a square: grey, 0 ink.
struct Raster {
  std::vector<uint8_t> Grey;
  int Width = 0, Height = 0;
  uint8_t At(int x, int y) const { return Grey[size_t(y) * size_t(Width) + size_t(x)]; }
};
Raster RasteriseAt80(const Board& board, const VectorStyle& style);

// A style that draws marks and characters as the bitmap does, for comparisons with it.
VectorStyle BitmapLikeStyle();

// The bitmap the export composes for board (640 lines of 80 bytes, 1 = white).
std::vector<uint8_t> ComposedBitmap(const Board& board);
inline bool BitmapInk(const std::vector<uint8_t>& image, int x, int y) {
  return (image[size_t(y) * 80 + size_t(x >> 3)] >> (7 - (x & 7)) & 1) == 0;
}

// The share of the pixels of cell (column x, row y from the top, 80 x 80) where the raster's
// ink (grey below 128) and the bitmap's agree; the raster's board at (offsetX, offsetY).
double CellAgreement(const Raster& raster, const std::vector<uint8_t>& bitmap, int x, int y,
                     int offsetX = 0, int offsetY = 0);
