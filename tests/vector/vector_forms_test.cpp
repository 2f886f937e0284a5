// The recorded shapes against the shapes drawn in place: a diagram painted from the recordings
// (every piece type, colour and rotation on both shades, its halo, characters, the hatching as
// a repeated tile) rasterises to the picture drawn path by path, seen from either side and at
// several sizes.
#include "vector_support.h"

#include "vector/vector_diagram.h"

#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Set from measurement: at most 0.03% of the pixels differ by more than a quarter of the grey
// scale (edges of the characters, which stand off the pixel grid), the mean difference stays
// at 0.1 of a grey level (the classic pieces at 40 pixels a square, their many small contours
// replayed from the recordings). A form placed a unit off, the halos missing, the neutral
// halves swapped or a square's hatching out of place by a unit each differ in 1.5% of the
// pixels or more.
constexpr double FarShare = 0.0005;
constexpr double MeanBound = 0.12;

struct Picture {
  std::vector<uint8_t> Grey;
  int Width = 0, Height = 0;
};

Picture Draw(const Board& board, const VectorStyle& style, DrawMode mode, double pixelsPerMm) {
  Picture p;
  VectorLayout layout;
  std::string why;
  EXPECT_TRUE(LayOutDiagram(board, style, layout, why)) << why;
  p.Width = int(layout.Width * pixelsPerMm) + 1;
  p.Height = int(layout.Height * pixelsPerMm) + 1;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.Width, p.Height);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, pixelsPerMm, pixelsPerMm);
  DrawDiagram(cr, mode, board, style, layout);
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x)
      p.Grey.push_back(uint8_t(reinterpret_cast<const uint32_t*>(data + stride * y)[x] >> 8));
  cairo_surface_destroy(surface);
  return p;
}

// Half of the 72 pieces (every type in every colour and rotation) from square shift on, so that
// shift 0 and 1 put each on both shades; some marked, and two characters.
Board Pieces(int half, int shift) {
  Board board = EmptyBoard();
  for (int n = 0; n < 36; ++n) {
    const int config = half * 36 + n, square = n + shift;
    board[square / 8][square % 8] = {uint8_t(config % 3), uint8_t(config / 18),
                                     uint8_t(config / 3 % 6), uint8_t(n % 7 == 0)};
  }
  board[5][4] = {3, 0, 'A', 0};
  board[5][5] = {3, 0, '+', 1};
  return board;
}

struct FormsCase {
  const char* Name;
  int Half, Shift;
  bool Flip;
  int PixelsPerSquare;
};

TEST(VectorForms, TheRecordedShapesDrawThePictureDrawnInPlace) {
  LoadTestOutlines();
  // cairo's rasteriser resamples a recording it places off the pixel grid: the squares are
  // whole pixels here (as the picture readers of the files draw the forms as paths, anywhere).
  const FormsCase cases[] = {
      {"first pieces, 80 pixels a square", 0, 0, false, 80},
      {"other pieces flipped, 80 pixels a square", 1, 0, true, 80},
      {"first pieces shifted, flipped, 160 pixels a square", 0, 1, true, 160},
      {"other pieces shifted, 40 pixels a square", 1, 1, false, 40},
  };
  for (const FormsCase& c : cases) {
    VectorStyle style;
    style.Flip = c.Flip;
    const double pixelsPerMm = c.PixelsPerSquare / (style.BoardMm / 8);
    const Board board = Pieces(c.Half, c.Shift);
    const Picture expected = Draw(board, style, DrawInPlace, pixelsPerMm);
    for (const DrawMode mode : {DrawPieceForms, DrawForms}) {
      const Picture drawn = Draw(board, style, mode, pixelsPerMm);
      ASSERT_EQ(drawn.Grey.size(), expected.Grey.size());
      size_t far = 0;
      double total = 0;
      for (size_t i = 0; i < drawn.Grey.size(); ++i) {
        const int d = std::abs(int(drawn.Grey[i]) - int(expected.Grey[i]));
        far += d > 64;
        total += d;
      }
      const double farShare = double(far) / double(drawn.Grey.size());
      const double mean = total / double(drawn.Grey.size());
      std::printf("%s, mode %d: %.5f%% of the pixels far off, mean difference %.4f\n", c.Name,
                  int(mode), 100 * farShare, mean);
      EXPECT_LE(farShare, FarShare) << c.Name << " mode " << int(mode);
      EXPECT_LE(mean, MeanBound) << c.Name << " mode " << int(mode);
    }
  }
}

} // namespace
