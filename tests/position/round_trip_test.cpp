// Boards through the writers and back through the reader: every colour, rotation and code page
// 437 character, and marks anywhere, come back exactly.
#include "position/position_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// What a board means: a character square's rotation is shown nowhere, so it reads back as 0.
Board Canonical(Board board) {
  for (auto& row : board.Squares) {
    for (Square& s : row) {
      if (s.Color == 3) s.Rotation = 0;
    }
  }
  return board;
}

bool Same(const Board& a, const Board& b) {
  return memcmp(&a, &b, sizeof a) == 0;
}

// A random board; characters are drawn more often from the ones that need care in a text.
Board RandomBoard(std::mt19937& random) {
  static const uint8_t Awkward[] = {' ', '\'', '/', '-', '~', '*', '{',  '}',  ',',  ';',
                                    '0', '1',  '8', '9', 'w', 'b', 0xFF, 0x01, 0x7F, 0xE1};
  Board board;
  std::uniform_int_distribution<int> any(0, 255);
  for (auto& row : board.Squares) {
    for (Square& s : row) {
      int kind = any(random) % 4;
      s.Marked = uint8_t(any(random) % 3 == 0);
      s.Rotation = uint8_t(any(random) % 4);
      if (kind < 3 && any(random) % 2 == 0) {
        s.Color = uint8_t(kind);
        s.Symbol = uint8_t(any(random) % 6);
      } else {
        s.Color = 3;
        int pick = any(random) % 4;
        s.Symbol = pick == 0   ? 0
                   : pick == 1 ? Awkward[any(random) % sizeof Awkward]
                               : uint8_t(any(random));
      }
    }
  }
  return board;
}

TEST(RoundTrip, RandomBoardsComeBackFromFairyFen) {
  std::mt19937 random(20261224);
  for (int n = 0; n < 3000; ++n) {
    Board board = RandomBoard(random);
    std::string text = WriteFairyFen(board);
    Board back;
    PositionError error;
    ASSERT_TRUE(ReadPosition(text, NotationAuto, back, error))
        << text << "\ncolumn " << error.Column << ": " << error.Message;
    ASSERT_TRUE(Same(back, Canonical(board))) << text;
    EXPECT_EQ(WriteFairyFen(back), text);
  }
}

// A peer that knows nothing of the extension drops the last field: it keeps every piece and
// every character but the few that only the extension carries, which it sees as empty squares.
TEST(RoundTrip, ThePositionWithoutTheExtensionIsTheBoardWithoutMarks) {
  std::mt19937 random(1);
  for (int n = 0; n < 1000; ++n) {
    Board board = RandomBoard(random);
    std::string text = WriteFairyFen(board);
    std::string::size_type blank = text.find(' ');
    ASSERT_EQ(blank == std::string::npos, text.find('{') == std::string::npos) << text;
    Board expected = Canonical(board);
    for (auto& row : expected.Squares) {
      for (Square& s : row) {
        s.Marked = 0;
        if (s.Color == 3 &&
            (s.Symbol == ' ' || s.Symbol == '\'' || s.Symbol == '/' || s.Symbol == 0xFF)) {
          s = EmptySquare;
        }
      }
    }
    Board back;
    PositionError error;
    ASSERT_TRUE(ReadPosition(text.substr(0, blank), NotationFairyFen, back, error)) << text;
    ASSERT_TRUE(Same(back, expected)) << text;
  }
}

TEST(RoundTrip, EveryCharacterOnEverySquareEdge) {
  for (int code = 1; code < 256; ++code) {
    Board board;
    for (auto& row : board.Squares) {
      for (Square& s : row)
        s = EmptySquare;
    }
    for (int k = 0; k < 8; ++k) {
      board[0][k] = board[7][k] = board[k][0] = board[k][7] = Square{3, 0, uint8_t(code), 1};
    }
    std::string text = WriteFairyFen(board);
    Board back;
    PositionError error;
    ASSERT_TRUE(ReadPosition(text, NotationFairyFen, back, error))
        << text << "\ncolumn " << error.Column << ": " << error.Message;
    ASSERT_TRUE(Same(back, board)) << text;
  }
}

TEST(RoundTrip, PieceListsOfBoardsWithPiecesOnly) {
  std::mt19937 random(7);
  for (int n = 0; n < 2000; ++n) {
    Board board = RandomBoard(random);
    for (auto& row : board.Squares) {
      for (Square& s : row) {
        s.Marked = 0;
        if (s.Color == 3) s = EmptySquare;
      }
    }
    bool complete = false;
    std::string text = WritePieceList(board, complete);
    EXPECT_TRUE(complete);
    Board back;
    PositionError error;
    ASSERT_TRUE(ReadPosition(text, NotationPieceList, back, error))
        << text << "\ncolumn " << error.Column << ": " << error.Message;
    ASSERT_TRUE(Same(back, board)) << text;
  }
}

} // namespace
