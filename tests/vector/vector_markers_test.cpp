// The markers of the web diagrammers' letters in print: the dot, the circle, the square and the
// triangle (D C S T, code page 437 07h, 09h, FEh, 1Eh) drawn a third of a square across and
// centred, round where round; on a dark square the hatching keeps clear of them as of a piece.
// Letters, the X among them, stay the capital height of the style.
#include "vector_support.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The ink of one cell of the raster (80 x 80 pixels, column x, row y from the top).
struct CellInk {
  int X0 = 80, Y0 = 80, X1 = -1, Y1 = -1, Count = 0;
  bool InkAt(const Raster& r, int cx, int cy, int x, int y) const {
    return r.At(cx * 80 + x, cy * 80 + y) < 128;
  }
};

// The ink of a cell within margin pixels of its edges.
CellInk InkOf(const Raster& r, int cx, int cy, int margin) {
  CellInk ink;
  for (int y = margin; y < 80 - margin; ++y)
    for (int x = margin; x < 80 - margin; ++x)
      if (ink.InkAt(r, cx, cy, x, y)) {
        ink.X0 = std::min(ink.X0, x), ink.X1 = std::max(ink.X1, x);
        ink.Y0 = std::min(ink.Y0, y), ink.Y1 = std::max(ink.Y1, y);
        ++ink.Count;
      }
  return ink;
}

TEST(VectorMarkers, MarkersAreAThirdOfASquareLettersStayLetters) {
  LoadTestOutlines();
  struct Case {
    const char* What;
    uint8_t Code;
    double Width, Height; // of the ink, in squares
    double Area;          // share of the ink's box that is ink
  };
  const double third = 1.0 / 3;
  const Case cases[] = {
      {"the dot", 0x07, third, third, M_PI / 4},
      {"the circle", 0x09, third, third, -1},
      {"the square", 0xFE, third, third, 1.0},
      {"the triangle", 0x1E, third, -1, 0.5},
  };
  const VectorStyle style; // the defaults: board 45 mm, capitals 2.5 mm high
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // e4 (row 3, column 4) is a light square, d4 a dark one.
    Board board = EmptyBoard();
    board[3][4] = Square{3, 0, c.Code, 0};
    board[3][3] = Square{3, 0, c.Code, 0};
    const Raster r = RasteriseAt80(board, style);
    const CellInk ink = InkOf(r, 4, 4, 2);
    const double w = (ink.X1 - ink.X0 + 1) / 80.0, h = (ink.Y1 - ink.Y0 + 1) / 80.0;
    EXPECT_NEAR(w, c.Width, 0.03);
    if (c.Height > 0) {
      EXPECT_NEAR(h, c.Height, 0.03);
    }
    if (c.Area > 0) {
      EXPECT_NEAR(ink.Count / ((ink.X1 - ink.X0 + 1.0) * (ink.Y1 - ink.Y0 + 1.0)), c.Area, 0.08);
    }
    EXPECT_NEAR((ink.X0 + ink.X1) / 2.0, 39.5, 1.5) << "centred across";
    EXPECT_NEAR((ink.Y0 + ink.Y1) / 2.0, 39.5, 1.5) << "centred from top to bottom";
    if (c.Code == 0x09) {
      EXPECT_NEAR(w, h, 0.02) << "the circle is round";
      EXPECT_FALSE(ink.InkAt(r, 4, 4, 40, 40)) << "the circle is a ring";
      EXPECT_FALSE(ink.InkAt(r, 3, 4, 40, 40)) << "the hatching keeps out of the ring";
    }
    // On the dark square the marker is the same, and the hatching keeps clear of it: every
    // pixel up to 1.5 pixels from the marker's ink is as on the light square.
    int differ = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) {
        bool near = false;
        for (int dy = -2; dy <= 2 && !near; ++dy)
          for (int dx = -2; dx <= 2 && !near; ++dx)
            near = dx * dx + dy * dy <= 2 && x + dx >= 0 && x + dx < 80 && y + dy >= 0 &&
                   y + dy < 80 && ink.InkAt(r, 4, 4, x + dx, y + dy);
        if (near) differ += ink.InkAt(r, 4, 4, x, y) != ink.InkAt(r, 3, 4, x, y);
      }
    EXPECT_EQ(differ, 0) << "pixels by the marker that the dark square changes";
  }
  // A letter, the X of the same table of letters included, is the capitals' height.
  for (const uint8_t letter : {uint8_t('X'), uint8_t('A')}) {
    Board board = EmptyBoard();
    board[3][4] = Square{3, 0, letter, 0};
    const Raster r = RasteriseAt80(board, style);
    const CellInk ink = InkOf(r, 4, 4, 2); // e4, a light square

    EXPECT_NEAR((ink.Y1 - ink.Y0 + 1) / 80.0 * style.BoardMm / 8, style.CharMm, 0.1)
        << "letter " << letter;
  }
}

} // namespace
