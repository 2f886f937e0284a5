// Support of the print-output tests: loading, rasterising and comparing with the bitmap.
#include "vector_support.h"

#include "export/diagram_export.h"
#include "export/images.h"
#include "platform/files/dos_files.h"
#include "support/test_paths.h"
#include "vector/vector_data.h"
#include "vector/vector_output.h"

#include <gtest/gtest.h>

void LoadTestOutlines() {
  // Static because DataFolderOverride keeps only the pointer from c_str(), so the string must
  // outlive this call.
  static std::string folder;
  folder = DataDir() + "/";
  DataFolderOverride = folder.c_str();
  LoadGlyphs(); // bigfont.fon, for the characters of the bitmap
  std::string why;
  // A fatal assertion returns from this function only; the calling test runs on unless it checks
  // for the failure.
  ASSERT_TRUE(LoadVectorData(why)) << why;
}

Board EmptyBoard() {
  Board board;
  for (auto& row : board.Squares)
    for (Square& sq : row)
      sq = EmptySquare;
  return board;
}

Raster RasteriseAt80(const Board& board, const VectorStyle& style) {
  Raster r;
  std::string why;
  // The scale is pixels per millimetre: a 45 mm board has squares of 5.625 mm, so 80 / 5.625 gives
  // about 14.22.
  EXPECT_TRUE(
      RasteriseVector(board, style, 80.0 / (style.BoardMm / 8), r.Grey, r.Width, r.Height, why))
      << why;
  return r;
}

VectorStyle BitmapLikeStyle() {
  VectorStyle style;
  // The shares are fractions of a square's side, hence BoardMm / 8, so the look holds at any board
  // size.
  style.MarkMm = BitmapMarkShare * style.BoardMm / 8;
  style.CharMm = BitmapCharShare * style.BoardMm / 8;
  style.HatchLines = BitmapHatchLines;
  style.HatchMm = BitmapHatchShare * style.BoardMm / 8;
  return style;
}

std::vector<uint8_t> ComposedBitmap(const Board& board) {
  std::vector<uint8_t> image(DiagramLines * DiagramLineBytes);
  EXPECT_TRUE(ComposeDiagram(board, image.data()));
  return image;
}

double CellAgreement(const Raster& raster, const std::vector<uint8_t>& bitmap, int x, int y,
                     int offsetX, int offsetY) {
  int agree = 0;
  for (int py = 0; py < 80; ++py)
    for (int px = 0; px < 80; ++px) {
      const int bx = x * 80 + px, by = y * 80 + py;
      // The offset shifts only the raster lookup; the bitmap's board starts at its pixel (0, 0).
      const bool vectorInk = raster.At(bx + offsetX, by + offsetY) < 128;
      agree += vectorInk == BitmapInk(bitmap, bx, by) ? 1 : 0;
    }
  // 6400 is 80 x 80, so 64 differing pixels give 0.99.
  return agree / 6400.0;
}
