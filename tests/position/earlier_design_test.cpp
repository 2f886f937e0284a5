// Pictures saved with the earlier piece design (DejaVu Sans's chess symbols) read back with the
// delivered data files: tests/position/earlier/pieces.bit is that design's image set as the
// generator's earlier mode writes it; boards exported with it, every piece on both shades,
// under outlines and among characters, read as the boards they were saved from. The image set
// the reader composes for that design is the generator's, byte for byte.
#include "reader_support.h"

#include "export/images.h"
#include "position/earlier_pieces.h"
#include "position/saved_diagram.h"
#include "support/test_paths.h"

#include <algorithm>
#include <random>

namespace {

std::string EarlierPieces() {
  return SourceDir() + "/tests/position/earlier/pieces.bit";
}

class EarlierDesign : public ReaderTest {
protected:
  // The file that the export writes for board with the earlier design's pieces.bit.
  Bytes SavedWithEarlierDesign(const Board& board) {
    UseDeliveredData();
    WriteBytes("pieces.bit", ReadBytes(EarlierPieces()));
    const Bytes file = ExportedFile(board);
    UseDeliveredData();
    return file;
  }
  void ExpectReadBack(const Board& board) {
    const Bytes file = SavedWithEarlierDesign(board);
    Board got = EmptyBoard();
    PositionError error;
    ASSERT_TRUE(ReadSavedDiagram(file.data(), file.size(), got, error)) << error.Message << "\n"
                                                                        << BoardText(board);
    EXPECT_EQ(FirstBoardDifference(got, board), "") << BoardText(board);
  }
};

TEST_F(EarlierDesign, ComposedImageSetIsTheGenerators) {
  const Bytes want = ReadBytes(EarlierPieces());
  ASSERT_EQ(want.size(), EarlierImageSetBytes);
  Bytes got(EarlierImageSetBytes);
  ComposeEarlierPieces(got.data());
  for (uint32_t at = 0; at < EarlierImageSetBytes; ++at)
    ASSERT_EQ(got[at], want[at]) << "image " << at / 800 << ", line " << at % 800 / 10 << ", byte "
                                 << at % 10;
}

TEST_F(EarlierDesign, EveryPieceImageOnBothShadesComesBack) {
  // 72 pieces, each on a light and a dark square, over three boards, the last marked all over;
  // the delivered design draws every piece differently, or the test would prove nothing.
  const Bytes delivered = ReadBytes(DataDir() + "/pieces.bit");
  const Bytes earlier = ReadBytes(EarlierPieces());
  ASSERT_EQ(delivered.size(), earlier.size());
  for (int n = 3; n < 150; ++n) {
    if (n >= 75 && n <= 77) continue; // the dark empty square and its copies
    EXPECT_FALSE(std::equal(earlier.begin() + 800 * n, earlier.begin() + 800 * (n + 1),
                            delivered.begin() + 800 * n))
        << "image " << n << " is the same in both designs";
  }
  for (int part = 0; part < 3; ++part) {
    Board board = EmptyBoard();
    for (int k = 0; k < 64; ++k) {
      const int piece = (part * 64 + k) / 2 % 72;
      board[k / 8][k % 8] = Square{uint8_t(piece % 3), uint8_t(piece / 18), uint8_t(piece / 3 % 6),
                                   uint8_t(part == 2 ? 1 : (k % 5 == 0))};
    }
    ExpectReadBack(board);
  }
}

TEST_F(EarlierDesign, RandomBoardsWithMarksComeBack) {
  std::mt19937 random(20270103);
  for (int i = 0; i < 40; ++i) {
    Board board = RandomContents(random);
    RandomMarks(random, board);
    // Characters read as the delivered glyphs draw them: keep to those that are not blank.
    for (auto& row : board.Squares)
      for (auto& s : row)
        if (s.Color == 3) s = Square{3, 0, uint8_t('A' + s.Symbol % 26), s.Marked};
    ExpectReadBack(board);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

} // namespace
