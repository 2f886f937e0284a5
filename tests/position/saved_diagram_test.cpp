// The saved-diagram reader with the delivered data files: boards rendered by the real export
// and read back, over random boards, every image and character on both shades, and marks in
// every shape; the pictures that two boards share and the board they read as.
#include "reader_support.h"

#include "export/images.h"
#include "position/saved_diagram.h"

#include <random>

namespace {

// What reading gives back for a board drawn with the delivered files: a character has no
// visible rotation, and a character with a blank glyph (the space, code 255 and code 0) draws
// the empty square.
Board Canonical(const Board& board) {
  Board b = board;
  for (auto& row : b.Squares)
    for (auto& s : row) {
      if (s.Color != 3) continue;
      s.Rotation = 0;
      bool blank = true;
      for (int k = 0; k < 64; ++k)
        blank = blank && GlyphTable[64 * s.Symbol + k] == 0;
      if (blank) s.Symbol = 0;
    }
  return b;
}

class SavedDiagram : public ReaderTest {
protected:
  void SetUp() override {
    ReaderTest::SetUp();
    UseDeliveredData();
  }
  // Exports the board, reads the file and expects the canonical board back.
  void ExpectRoundTrip(const Board& board) {
    const Bytes file = ExportedFile(board);
    Board got = EmptyBoard();
    PositionError error;
    ASSERT_TRUE(ReadSavedDiagram(file.data(), file.size(), got, error)) << error.Message << "\n"
                                                                        << BoardText(board);
    const std::string difference = FirstBoardDifference(got, Canonical(board));
    EXPECT_EQ(difference, "") << BoardText(board);
  }
};

TEST_F(SavedDiagram, RandomBoardsComeBack) {
  std::mt19937 random(20261224);
  for (int i = 0; i < 150; ++i) {
    Board board = RandomContents(random);
    RandomMarks(random, board);
    ExpectRoundTrip(board);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

TEST_F(SavedDiagram, EveryPieceImageOnBothShadesComesBack) {
  // 144 images: 72 pieces, each once on a light and once on a dark square, over three boards,
  // the last one marked all over so that every image also appears under outlines.
  for (int part = 0; part < 3; ++part) {
    Board board = EmptyBoard();
    for (int k = 0; k < 64; ++k) {
      const int piece = (part * 64 + k) / 2 % 72;
      board[k / 8][k % 8] = Square{uint8_t(piece % 3), uint8_t(piece / 18), uint8_t(piece / 3 % 6),
                                   uint8_t(part == 2 ? 1 : (k % 5 == 0))};
    }
    ExpectRoundTrip(board);
  }
}

TEST_F(SavedDiagram, EveryCharacterOnBothShadesComesBack) {
  for (int part = 0; part < 8; ++part) {
    Board board = EmptyBoard();
    for (int k = 0; k < 64; ++k) {
      const int code = (part * 64 + k) / 2 % 256;
      board[k / 8][k % 8] = Square{3, uint8_t(k % 4), uint8_t(code), uint8_t(k % 3 == 0)};
    }
    ExpectRoundTrip(board);
  }
}

TEST_F(SavedDiagram, MarkShapesComeBack) {
  // Each shape on a board of pieces and on an empty board.
  const char* shapes[] = {
      // a single square in the middle and one in a corner
      "........\n........\n........\n...x....\n........\n........\n........\nx.......",
      // a ring around an unmarked hole
      "........\n.xxx....\n.x.x....\n.xxx....\n........\n........\n........\n........",
      // a ring in the corner, cut by two edges, with a hole of two squares
      "xxxx....\nx..x....\nxxxx....\n........\n........\n........\n........\n........",
      // the whole board
      "xxxxxxxx\nxxxxxxxx\nxxxxxxxx\nxxxxxxxx\nxxxxxxxx\nxxxxxxxx\nxxxxxxxx\nxxxxxxxx",
      // the whole board but one square
      "xxxxxxxx\nxxxxxxxx\nxxxxxxxx\nxxxx.xxx\nxxxxxxxx\nxxxxxxxx\nxxxxxxxx\nxxxxxxxx",
      // squares that touch only at corners: a checkerboard
      "x.x.x.x.\n.x.x.x.x\nx.x.x.x.\n.x.x.x.x\nx.x.x.x.\n.x.x.x.x\nx.x.x.x.\n.x.x.x.x",
      // regions along all four edges
      "xxxxxxxx\nx......x\nx......x\nx......x\nx......x\nx......x\nx......x\nxxxxxxxx",
      // a snake with a dead end and a two-square hole inside a larger region
      "xxxxxx..\nx....x..\nx.xx.x..\nx.x..x..\nx.xxxx..\nx.......\nxxxxxxxx\n.......x",
  };
  std::mt19937 random(8);
  for (const char* shape : shapes)
    for (int withPieces = 0; withPieces < 2; ++withPieces) {
      Board board = withPieces ? RandomContents(random) : EmptyBoard();
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
          board[7 - r][c].Marked = shape[9 * r + c] == 'x';
      ExpectRoundTrip(board);
    }
}

// Boards that give the same picture as another one read as the canonical board.
TEST_F(SavedDiagram, SharedPicturesReadAsTheCanonicalBoard) {
  struct Case {
    const char* What;
    Square Drawn, Read;
  };
  const Case cases[] = {
      {"a space is an empty square", {3, 0, ' ', 0}, {3, 0, 0, 0}},
      {"code 255 is blank too", {3, 0, 255, 1}, {3, 0, 0, 1}},
      {"a character has rotation 0", {3, 2, 'A', 0}, {3, 0, 'A', 0}},
      {"an empty square with a rotation", {3, 3, 0, 0}, {3, 0, 0, 0}},
  };
  for (const Case& c : cases)
    for (int square = 0; square < 2; ++square) { // a light and a dark square
      Board board = EmptyBoard();
      board[3][3 + square] = c.Drawn;
      Board want = EmptyBoard();
      want[3][3 + square] = c.Read;
      const Bytes file = ExportedFile(board);
      Board got;
      PositionError error;
      ASSERT_TRUE(ReadSavedDiagram(file.data(), file.size(), got, error)) << error.Message;
      EXPECT_EQ(FirstBoardDifference(got, want), "") << c.What;
    }
}

} // namespace
