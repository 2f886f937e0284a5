// The printed diagram's conventions on the rasterised drawing: the frame, the coordinates, the
// board seen from Black's side and the caption put their ink where they should and nowhere
// else; a caption character that the face lacks is refused with the character named.
#include "vector_support.h"

#include "vector/vector_data.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

Board Sample() {
  Board board = EmptyBoard();
  board[0][4] = {0, 0, 0, 0}; // wKe1
  board[7][4] = {2, 0, 0, 0}; // sKe8
  board[0][0] = {0, 0, 2, 0}; // wTa1
  board[4][3] = {1, 1, 4, 1}; // nSRd5, marked
  board[5][6] = {3, 0, 'Z', 0};
  return board;
}

// Ink (grey below 128) in the rectangle [x0, x1) x [y0, y1).
int Ink(const Raster& r, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(r.Height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(r.Width, x1); ++x)
      n += r.At(x, y) < 128;
  return n;
}

// Where the board lies in the raster: the layout in pixels (80 a square).
struct Placement {
  int X, Y;
};
Placement BoardAt(const Board& board, const VectorStyle& style) {
  VectorLayout layout;
  std::string why;
  EXPECT_TRUE(LayOutDiagram(board, style, layout, why)) << why;
  const double px = 80.0 / layout.Square;
  return {int(std::lround(layout.BoardX * px)), int(std::lround(layout.BoardY * px))};
}

// The board's 640 x 640 pixels of raster a at pa look as those of b at pb: the means of their
// 8 x 8 blocks agree (a board placed a fraction of a pixel off is anti-aliased differently).
void ExpectSameBoard(const Raster& a, Placement pa, const Raster& b, Placement pb,
                     const char* what) {
  int differ = 0;
  for (int by = 0; by < 640; by += 8)
    for (int bx = 0; bx < 640; bx += 8) {
      int sa = 0, sb = 0;
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x)
          sa += a.At(pa.X + x, pa.Y + y), sb += b.At(pb.X + x, pb.Y + y);
      differ += std::abs(sa - sb) > 64 * 40;
    }
  EXPECT_LT(differ, 80 * 80 / 100) << what;
}

struct ConventionCase {
  const char* Name;
  VectorStyle Style;
};

VectorStyle With(std::function<void(VectorStyle&)> set) {
  VectorStyle s;
  set(s);
  return s;
}

// The stipulation and the count never overlap: beside each other where both fit under the
// board, the count on the next line where the stipulation is long, and every text inside the
// picture.
TEST(VectorConventions, ALongStipulationLeavesTheCountClear) {
  LoadTestOutlines();
  const Board board = Sample();
  const char* stipulations[] = {"#2", "h#2 b) Kd4-e5 c) Tb8-c8",
                                "ser.-h#12 b) wKe1-a1 c) sKe8-h8 d) nSd5-e4, Circe Parrain"};
  for (const char* text : stipulations)
    for (bool frame : {false, true}) {
      VectorStyle style;
      style.Stipulation = text;
      style.Count = true;
      style.Frame = frame;
      VectorLayout layout;
      std::string why;
      ASSERT_TRUE(LayOutDiagram(board, style, layout, why)) << why;
      // The stipulation wraps to the board's width; the count follows its last line.
      ASSERT_GE(layout.Text.size(), 2u) << text;
      const CaptionLine& stip = layout.Text[layout.Text.size() - 2];
      const CaptionLine& count = layout.Text.back();
      const bool sameLine = std::abs(stip.Y - count.Y) < 1e-9;
      if (sameLine)
        EXPECT_LE(stip.X + stip.Width, count.X) << text;
      else
        EXPECT_GT(count.Y, stip.Y) << text;
      // Apart only where they would come nearer than the gap of 0.4 em either side.
      if (!sameLine) {
        EXPECT_GT(stip.X + stip.Width + 0.8 * layout.CaptionEm + count.Width,
                  count.X + count.Width - 1e-9);
      }
      if (std::string(text) == "#2") {
        EXPECT_TRUE(sameLine);
      }
      for (const CaptionLine& line : layout.Text) {
        EXPECT_GE(line.X, -1e-9) << text;
        EXPECT_LE(line.X + line.Width, layout.Width + 1e-9) << text;
        EXPECT_LE(line.Y, layout.Height + 1e-9) << text;
      }
      // The count at the board's right edge still.
      EXPECT_NEAR(count.X + count.Width,
                  layout.BoardX + style.BoardMm + (frame ? style.FrameMm : 0), 1e-9)
          << text;
    }
}

TEST(VectorConventions, InkOnlyWhereEachConventionPutsIt) {
  LoadTestOutlines();
  const Board board = Sample();
  const Raster plain = RasteriseAt80(board, VectorStyle());
  ASSERT_EQ(plain.Width, 640);
  ASSERT_EQ(plain.Height, 640);
  const double mm = 640 / 45.0; // pixels a millimetre

  const ConventionCase cases[] = {
      {"frame", With([](VectorStyle& s) { s.Frame = true; })},
      {"thick frame", With([](VectorStyle& s) { s.Frame = true, s.FrameMm = 1.2; })},
      {"coordinates", With([](VectorStyle& s) { s.Coordinates = true; })},
      {"frame and coordinates", With([](VectorStyle& s) { s.Frame = s.Coordinates = true; })},
      {"caption", With([](VectorStyle& s) {
         s.Number = "1234";
         s.Authors = {"A. Autor", "B. Bautor"};
         s.Source = "Die Schwalbe";
         s.Stipulation = "#2";
         s.Count = true;
         s.Lines = {"Circe"};
       })},
  };
  for (const ConventionCase& c : cases) {
    const Raster r = RasteriseAt80(board, c.Style);
    const Placement at = BoardAt(board, c.Style);
    ExpectSameBoard(r, at, plain, {0, 0}, c.Name); // the board itself unchanged
    const int frame = c.Style.Frame ? int(std::lround(c.Style.FrameMm * mm)) : 0;
    const int left = at.X - frame, top = at.Y - frame;
    const int right = at.X + 640 + frame, bottom = at.Y + 640 + frame;
    if (c.Style.Frame) {
      // The frame's band is ink all round, a pixel inside its edges.
      const int f = frame;
      for (int k = 0; k < 640; k += 40) {
        EXPECT_LT(r.At(left + f / 2, at.Y + k), 64) << c.Name << " left " << k;
        EXPECT_LT(r.At(right - 1 - f / 2, at.Y + k), 64) << c.Name << " right " << k;
        EXPECT_LT(r.At(at.X + k, top + f / 2), 64) << c.Name << " top " << k;
        EXPECT_LT(r.At(at.X + k, bottom - 1 - f / 2), 64) << c.Name << " bottom " << k;
      }
    }
    // Left of the board: the digits, one in the middle of each rank, nothing else.
    const int leftInk = Ink(r, 0, 0, left - 1, r.Height);
    if (c.Style.Coordinates) {
      for (int rank = 0; rank < 8; ++rank)
        EXPECT_GT(Ink(r, 0, at.Y + rank * 80 + 20, left - 1, at.Y + rank * 80 + 60), 30)
            << c.Name << " digit of row " << rank;
      EXPECT_EQ(Ink(r, 0, at.Y - 1000, left - 1, at.Y), 0) << c.Name << " above the digits";
      // Under the board: a letter under the middle of each file.
      for (int file = 0; file < 8; ++file)
        EXPECT_GT(Ink(r, at.X + file * 80 + 20, bottom + 1, at.X + file * 80 + 60, r.Height), 30)
            << c.Name << " letter of file " << file;
      EXPECT_EQ(Ink(r, 0, at.Y + 640 + frame + 1, left - 1, r.Height), 0)
          << c.Name << " below the digits";
    } else {
      EXPECT_EQ(leftInk, 0) << c.Name << " left of the board";
    }
    const bool captionAbove = !c.Style.Number.empty() || !c.Style.Authors.empty();
    if (captionAbove) {
      // Four lines above: number, two authors, source; each a band of ink.
      EXPECT_GT(Ink(r, 0, 0, r.Width, top - 1), 2000) << c.Name;
      int bands = 0;
      bool inBand = false;
      for (int y = 0; y < top - 1; ++y) {
        const bool ink = Ink(r, 0, y, r.Width, y + 1) > 0;
        bands += ink && !inBand;
        inBand = ink;
      }
      EXPECT_EQ(bands, 4) << c.Name << " lines above the board";
      // The stipulation under the left half, the count under the right, then the line.
      const int under = bottom + 2;
      EXPECT_GT(Ink(r, left, under, left + 160, under + 60), 100) << c.Name << " stipulation";
      EXPECT_GT(Ink(r, right - 200, under, right, under + 60), 100) << c.Name << " count";
      EXPECT_EQ(Ink(r, left + 200, under, right - 240, under + 60), 0) << c.Name << " between";
      EXPECT_GT(Ink(r, left, under + 60, r.Width, r.Height), 100) << c.Name << " free line";
    } else {
      EXPECT_NEAR(top, 0, 1) << c.Name;
      if (!c.Style.Coordinates) {
        EXPECT_NEAR(r.Height, bottom, 1) << c.Name << " nothing under the board";
        EXPECT_NEAR(r.Width, right, 1) << c.Name;
      }
    }
  }
}

// A caption line wider than the board widens the picture: the whole line is on it, its last
// letter at the right edge, and the board centred above it.
TEST(VectorConventions, ALineWiderThanTheBoardWrapsWithinIt) {
  LoadTestOutlines();
  const char* texts[] = {
      "Neutral knightrider b4, Circe Parrain, Anti-Andernach, Madrasi (twins a-d)",
      "Grashüpfer (DU), Nachtreiter (SR), Lion (TL)",
      "Ohneschachohneschachohneschachohneschachohneschach"}; // one word
  for (const char* text : texts)
    for (bool above : {false, true}) {
      VectorStyle style;
      if (above)
        style.Source = text;
      else
        style.Lines = {text};
      VectorLayout layout;
      std::string why;
      ASSERT_TRUE(LayOutDiagram(Sample(), style, layout, why)) << why;
      EXPECT_NEAR(layout.Width, style.BoardMm, 1e-9) << text;
      EXPECT_GE(layout.Text.size(), 2u) << text;
      for (const CaptionLine& line : layout.Text) {
        EXPECT_GE(line.X, -1e-9) << text;
        EXPECT_LE(line.X + line.Width, layout.Width + 1e-9) << text;
      }
      const Raster r = RasteriseAt80(Sample(), style);
      EXPECT_EQ(r.Width, 640) << text;
      // The lines stand one under the other.
      for (size_t i = 1; i < layout.Text.size(); ++i)
        EXPECT_GT(layout.Text[i].Y, layout.Text[i - 1].Y) << text;
    }
}

// Seen from Black's side, the board is the same as the board turned about its centre seen from
// White's: the pieces keep their own rotation and every square its shade.
TEST(VectorConventions, FlipShowsTheBoardFromBlacksSide) {
  LoadTestOutlines();
  const Board board = Sample();
  Board turned = EmptyBoard();
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      turned[7 - row][7 - column] = board[row][column];
  VectorStyle flipped;
  flipped.Flip = true;
  ExpectSameBoard(RasteriseAt80(board, flipped), {0, 0}, RasteriseAt80(turned, VectorStyle()),
                  {0, 0}, "flip");
  // And it is not the same as the board unflipped.
  const Raster a = RasteriseAt80(board, flipped), b = RasteriseAt80(board, VectorStyle());
  EXPECT_GT(Ink(a, 0, 0, 80, 80) + Ink(b, 0, 560, 80, 640), 0);
  EXPECT_EQ(Ink(a, 560, 0, 640, 80) > 300, Ink(b, 0, 560, 80, 640) > 300); // the rook on a1
  // Coordinates run h..a and 1..8 from the top: the flipped and the turned picture differ there.
  flipped.Coordinates = true;
  VectorStyle straight;
  straight.Coordinates = true;
  const Raster fc = RasteriseAt80(board, flipped), sc = RasteriseAt80(turned, straight);
  int differ = 0;
  for (int y = 0; y < fc.Height; ++y)
    for (int x = 0; x < 60; ++x)
      differ += fc.At(x, y) != sc.At(x, y);
  EXPECT_GT(differ, 100);
}

TEST(VectorConventions, ACharacterTheFaceLacksIsRefusedAndNamed) {
  LoadTestOutlines();
  struct TextCase {
    const char* Text;
    const char* Named; // "" when the text is taken
  };
  const TextCase cases[] = {
      {"Jürgen Müller, Schwäbisch Gmünd", ""},
      {"Ростислав Кофман", ""},
      {"h#2 – 2 solutions ♔", ""},
      {"Snow \xE2\x98\x83", "U+2603"},
      {"\xE4\xB8\xAD", "U+4E2D"},
      {"bad \xC3", "not valid UTF-8"},
  };
  for (const TextCase& c : cases) {
    VectorStyle style;
    style.Lines = {c.Text};
    VectorLayout layout;
    std::string why;
    const bool taken = LayOutDiagram(Sample(), style, layout, why);
    EXPECT_EQ(taken, c.Named[0] == 0) << c.Text << ": " << why;
    if (!taken) {
      EXPECT_NE(why.find(c.Named), std::string::npos) << why;
    }
  }
}

// --width: the laid-out picture is the width asked for, whatever stands beside the board, and
// the sizes that grow with the board shrink with it.
TEST(VectorConventions, AWidthFitsTheWholePicture) {
  LoadTestOutlines();
  const ConventionCase cases[] = {
      {"plain", VectorStyle()},
      {"frame", With([](VectorStyle& s) { s.Frame = true; })},
      {"coordinates", With([](VectorStyle& s) { s.Coordinates = true; })},
      {"frame, coordinates and caption", With([](VectorStyle& s) {
         s.Frame = s.Coordinates = true;
         s.Authors = {"A. Autor"};
         s.Stipulation = "#2";
         s.Count = true;
       })},
      {"fixed caption size", With([](VectorStyle& s) {
         s.Coordinates = true;
         s.CaptionPt = 9;
         s.Lines = {"Circe"};
       })},
  };
  for (const ConventionCase& c : cases)
    for (const double width : {35.0, 45.0, 80.0}) {
      VectorStyle style = c.Style;
      style.PictureMm = width;
      VectorStyle fitted;
      std::string why;
      ASSERT_TRUE(FitToWidth(Sample(), style, fitted, why)) << c.Name << ": " << why;
      VectorLayout layout;
      ASSERT_TRUE(LayOutDiagram(Sample(), fitted, layout, why)) << why;
      EXPECT_NEAR(layout.Width, width, 1e-4) << c.Name;
      EXPECT_LE(fitted.BoardMm, width + 1e-9) << c.Name;
      EXPECT_NEAR(fitted.MarkMm / fitted.BoardMm, c.Style.MarkMm / c.Style.BoardMm, 1e-9);
      EXPECT_NEAR(fitted.HatchMm / fitted.BoardMm, c.Style.HatchMm / c.Style.BoardMm, 1e-9);
    }
}

TEST(VectorConventions, PieceCountCountsNeutralPiecesApart) {
  Board board = EmptyBoard();
  EXPECT_EQ(PieceCount(board), "(0+0)");
  board = Sample();
  EXPECT_EQ(PieceCount(board), "(2+1+1)");
  board[4][3] = {2, 0, 4, 0};
  EXPECT_EQ(PieceCount(board), "(2+2)");
}

} // namespace
