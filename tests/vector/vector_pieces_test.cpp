// The outline pieces against the bitmap pieces: rasterised at 80 pixels a square, every one of
// the 150 images of pieces.bit (each piece, colour and rotation on both shades, and the empty
// squares) covers the same pixels up to the anti-aliased edge. The worst share of agreeing
// pixels is the figure in doc/print.md.
#include "vector_support.h"

#include "export/images.h"

#include <gtest/gtest.h>

namespace {

// Set from measurement: the worst image (a white rook turned a quarter, on a dark square) agrees
// in 98.59% of its pixels, the mean is 99.5%.
constexpr double WorstImageAgreement = 0.985;

TEST(VectorPieces, EveryImageAgreesWithTheBitmap) {
  LoadTestOutlines();
  std::string worstName;
  double worst = 1.0, total = 0;
  int images = 0;
  // One board per piece, colour and rotation, the piece on every square; the empty board.
  for (int config = -1; config < 72; ++config) {
    Board board = EmptyBoard();
    if (config >= 0)
      for (auto& row : board.Squares)
        for (Square& sq : row)
          sq = {uint8_t(config % 3), uint8_t(config / 18), uint8_t(config / 3 % 6), 0};
    const Raster raster = RasteriseAt80(board, BitmapLikeStyle());
    const std::vector<uint8_t> bitmap = ComposedBitmap(board);
    for (int shade = 0; shade < 2; ++shade) {
      // Cell (0, 0) of the picture is a8, light; (1, 0) is b8, dark.
      const double agreement = CellAgreement(raster, bitmap, shade, 0);
      total += agreement;
      ++images;
      if (agreement < worst) {
        worst = agreement;
        worstName = config < 0 ? "empty square"
                               : std::string("piece ") + PieceLetters[config / 3 % 6] + " colour " +
                                     std::to_string(config % 3) + " rotation " +
                                     std::to_string(config / 18);
        worstName += shade ? " (dark)" : " (light)";
      }
      EXPECT_GE(agreement, WorstImageAgreement) << "config " << config << " shade " << shade;
    }
  }
  std::printf("worst image: %.4f (%s), mean %.4f over %d images\n", worst, worstName.c_str(),
              total / images, images);
}

} // namespace
