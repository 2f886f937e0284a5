// The cubic curves of pieces.vec against the fonts' quadratic ones that they replace
// (tests/vector/pieces_quads.vec, which make data writes beside it): every part of every piece
// drawn from both at 1,200 dpi on a 45 mm board looks the same, no pixel more than a little
// lighter or darker.
#include "support/test_paths.h"
#include "vector/vector_data.h"
#include "vector/vector_shapes.h"

#include <algorithm>
#include <cairo.h>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

VectorSet Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  VectorSet set;
  EXPECT_TRUE(ParseVectorSet(file.data(), file.size(), VectorKindPieces, set)) << path;
  return set;
}

constexpr int Square = 266; // pixels: 45 mm / 8 at 1,200 dpi
constexpr int Canvas = 2 * Square;

// The shape filled on paper (the silhouette, which is paper, on ink), the square at
// (Square / 2, Square / 2) of the canvas: grey values.
std::vector<uint8_t> Drawn(const VectorSet& set, uint32_t key) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Canvas, Canvas);
  cairo_t* cr = cairo_create(surface);
  const double ground = key % 4 == PieceSilhouette ? 0 : 1;
  cairo_set_source_rgb(cr, ground, ground, ground);
  cairo_paint(cr);
  cairo_translate(cr, Square / 2, Square / 2);
  cairo_scale(cr, double(Square) / set.Units, double(Square) / set.Units);
  const VectorShape* shape = FindShape(set, key);
  if (shape != nullptr) FillShape(cr, set, *shape);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<uint8_t> grey(size_t(Canvas) * Canvas);
  const int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < Canvas; ++y)
    for (int x = 0; x < Canvas; ++x)
      grey[size_t(y) * Canvas + size_t(x)] = data[size_t(y) * size_t(stride) + size_t(x) * 4 + 1];
  cairo_surface_destroy(surface);
  return grey;
}

TEST(VectorCubics, EveryPieceLooksAsItsQuadraticCurves) {
  const VectorSet cubics = Load(DataDir() + "/pieces.vec");
  const VectorSet quads = Load(SourceDir() + "/tests/vector/pieces_quads.vec");
  ASSERT_TRUE(cubics.Loaded && quads.Loaded);
  ASSERT_EQ(cubics.Units, quads.Units);
  const auto count = [](const VectorSet& set, uint8_t kind) {
    return std::count_if(set.Ops.begin(), set.Ops.end(),
                         [kind](const VectorOp& op) { return op.Kind == kind; });
  };
  EXPECT_EQ(count(quads, VectorCubic), 0);
  EXPECT_GT(count(cubics, VectorCubic), 0);
  EXPECT_LT(cubics.Ops.size(), quads.Ops.size());
  for (uint32_t symbol = 0; symbol < 6; ++symbol)
    for (uint32_t part = 0; part < 3; ++part) {
      const uint32_t key = symbol * 4 + part;
      const std::vector<uint8_t> a = Drawn(cubics, key), b = Drawn(quads, key);
      int worst = 0, ink = 0;
      for (size_t i = 0; i < a.size(); ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        worst = std::max(worst, d);
        ink += (b[i] < 128) != (key % 4 == PieceSilhouette); // what the shape covers
      }
      // 2 units of the 4096 of a square are an eighth of a pixel here: an edge pixel's grey
      // moves by about that share of the way from paper to ink at most (a fifth allowed for the
      // rasteriser's sampling), and no pixel turns from paper to ink.
      EXPECT_GT(ink, 1000) << key;
      EXPECT_LE(worst, 48) << "symbol " << symbol << " part " << part;
    }
}

} // namespace
