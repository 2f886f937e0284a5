// Whole boards drawn from the outlines at 80 pixels a square against the PCX picture the export
// composes of the same board: every cell agrees in the great majority of its pixels, and a board
// that differs in one piece, rotation, colour or mark is caught by the same bound.
#include "vector_support.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Set from measurement: the worst cell of the boards below agrees in 98.55% of its pixels (a
// character: the outlines are DejaVu Sans Mono, the bitmap's glyphs Terminus); a wrong piece,
// colour or rotation leaves its cell at 92% or less, a missing mark at 93% or less.
constexpr double CellBound = 0.98;

struct Placed {
  int Row, Column;
  Square Sq;
};

struct BoardCase {
  const char* Name;
  std::vector<Placed> Squares;
};

Board Make(const BoardCase& c) {
  Board board = EmptyBoard();
  for (const Placed& p : c.Squares)
    board[p.Row][p.Column] = p.Sq;
  return board;
}

const std::vector<BoardCase>& Cases() {
  static const std::vector<BoardCase> cases = {
      {"orthodox",
       {{0, 4, {0, 0, 0, 0}},
        {7, 4, {2, 0, 0, 0}},
        {0, 0, {0, 0, 2, 0}},
        {1, 3, {0, 0, 5, 0}},
        {6, 2, {2, 0, 4, 0}},
        {4, 5, {2, 0, 1, 0}},
        {3, 3, {0, 0, 3, 0}}}},
      {"fairy",
       {{3, 3, {1, 1, 1, 0}},
        {3, 4, {1, 2, 4, 0}},
        {4, 3, {0, 3, 3, 0}},
        {4, 4, {2, 1, 2, 0}},
        {0, 7, {1, 0, 5, 0}},
        {7, 0, {2, 2, 0, 0}}}},
      {"characters",
       {{2, 2, {3, 0, 'A', 0}},
        {2, 3, {3, 0, 'x', 0}},
        {5, 5, {3, 0, '+', 0}},
        {5, 6, {3, 0, '7', 0}}}},
      {"marks",
       {{2, 2, {3, 0, 0, 1}},
        {2, 3, {3, 0, 0, 1}},
        {3, 2, {0, 0, 4, 1}},
        {7, 7, {2, 0, 1, 1}},
        {0, 0, {3, 0, 0, 1}}}},
  };
  return cases;
}

// The worst cell of the board's drawing against the bitmap of expected.
double WorstCell(const Board& drawn, const Board& expected, int* where = nullptr) {
  const Raster raster = RasteriseAt80(drawn, BitmapLikeStyle());
  const std::vector<uint8_t> bitmap = ComposedBitmap(expected);
  double worst = 1;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const double a = CellAgreement(raster, bitmap, x, y);
      if (a < worst) {
        worst = a;
        if (where) *where = y * 8 + x;
      }
    }
  return worst;
}

TEST(VectorBoard, EveryCellAgreesWithThePcxPicture) {
  LoadTestOutlines();
  for (const BoardCase& c : Cases()) {
    int where = 0;
    const double worst = WorstCell(Make(c), Make(c), &where);
    std::printf("%s: worst cell %.4f\n", c.Name, worst);
    EXPECT_GE(worst, CellBound) << c.Name << ": cell " << char('a' + where % 8) << 8 - where / 8;
  }
}

// One square changed in the drawing but not in the expected bitmap: the bound catches it.
TEST(VectorBoard, AWrongPieceRotationColourOrMarkFailsTheComparison) {
  LoadTestOutlines();
  struct Fault {
    const char* Name;
    Square Expected, Drawn;
  };
  const Fault faults[] = {
      {"knight drawn as a bishop", {0, 0, 4, 0}, {0, 0, 3, 0}},
      {"rook turned a quarter", {2, 0, 2, 0}, {2, 1, 2, 0}},
      {"queen turned upside down", {0, 0, 1, 0}, {0, 2, 1, 0}},
      {"white king drawn black", {0, 0, 0, 0}, {2, 0, 0, 0}},
      {"neutral pawn drawn white", {1, 0, 5, 0}, {0, 0, 5, 0}},
      {"mark missing", {3, 0, 0, 1}, {3, 0, 0, 0}},
  };
  for (const Fault& f : faults)
    for (int shade = 0; shade < 2; ++shade) {
      Board expected = EmptyBoard(), drawn = EmptyBoard();
      const int column = 3 + shade; // d4 dark, e4 light
      expected[3][column] = f.Expected;
      drawn[3][column] = f.Drawn;
      EXPECT_LT(WorstCell(drawn, expected), CellBound) << f.Name << " shade " << 1 - shade;
    }
}

} // namespace
