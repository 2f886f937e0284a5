// The diagram: BoardSize x BoardSize squares, indexed [row][column], row 0 = rank 1, column 0 =
// file a; the editor edits it, the export renders it, position texts read and write it. A square
// holds a piece (a colour, a type and a rotation), or with ColorNone a character code (0 on an
// empty square), and a mark flag for regions. The named values below are the ones the rooms
// above use; a new board size, piece type or colour starts here, and what else each of them
// needs (data files, letters of the notations, the screen's layout) is listed in
// doc/development.md, "Where to start".
#pragma once
#include <cstddef>
#include <cstdint>

// Square::Color: the three colours of a piece, then "no piece".
enum : uint8_t {
  ColorWhite = 0,
  ColorNeutral = 1,
  ColorBlack = 2,
  ColorNone = 3, // no piece: the square is empty or holds a character
};
constexpr int PieceColorCount = 3;

// Square::Symbol of a piece: its type, in the order of PieceLetters.
enum : uint8_t {
  TypeKing = 0,
  TypeQueen = 1,
  TypeRook = 2,
  TypeBishop = 3,
  TypeKnight = 4,
  TypePawn = 5,
};
constexpr int PieceTypeCount = 6;

// Square::Rotation: quarter turns of the piece image.
constexpr int RotationCount = 4;

// Ranks and files; the board is square.
constexpr int BoardSize = 8;
constexpr int SquareCount = BoardSize * BoardSize;

struct Square {
  uint8_t Color;    // ColorWhite, ColorNeutral, ColorBlack, or ColorNone
  uint8_t Rotation; // quarter turns 0 .. RotationCount - 1
  uint8_t Symbol;   // piece type TypeKing .. TypePawn, or the character when Color is ColorNone
  uint8_t Marked;   // 1 = part of a marked region
};

// Four bytes in this order, no padding: squares are copied and compared byte by byte.
static_assert(sizeof(Square) == 4 && offsetof(Square, Rotation) == 1 &&
              offsetof(Square, Symbol) == 2 && offsetof(Square, Marked) == 3);

struct Board {
  Square Squares[BoardSize][BoardSize]; // [row][column]
  Square* operator[](int row) { return Squares[row]; }
  const Square* operator[](int row) const { return Squares[row]; }
};

// A piece of the given colour, type and rotation on an unmarked square.
constexpr Square PieceSquare(uint8_t color, uint8_t type, uint8_t rotation = 0) {
  return Square{color, rotation, type, 0};
}
// A character (code 0: nothing) on an unmarked square.
constexpr Square CharacterSquare(uint8_t code) {
  return Square{ColorNone, 0, code, 0};
}

constexpr Square EmptySquare = CharacterSquare(0);

// The square holds a piece: one of the three colours. Its type may still be out of range in a
// board read from elsewhere; IsKnownPiece asks for both.
constexpr bool IsPieceSquare(const Square& s) {
  return s.Color < ColorNone;
}
constexpr bool IsKnownPiece(const Square& s) {
  return IsPieceSquare(s) && s.Symbol < PieceTypeCount;
}
// The square holds no piece: Symbol is the character drawn on it, 0 on an empty square.
constexpr bool IsCharacterSquare(const Square& s) {
  return s.Color == ColorNone;
}
// Neither piece nor character (the mark is not asked).
constexpr bool IsBlankSquare(const Square& s) {
  return IsCharacterSquare(s) && s.Symbol == 0;
}

// (row, column) lies on the board.
constexpr bool OnBoard(int row, int column) {
  return row >= 0 && row < BoardSize && column >= 0 && column < BoardSize;
}

// Square names: the file letter 'a' names column 0, the rank digit '1' row 0, one character
// each ("e1"). A larger board needs names of more characters, and the readers' messages that
// count ranks and squares read again.
static_assert(BoardSize <= 9, "a square name is one file letter and one rank digit");
constexpr char FileLetter(int column) {
  return char('a' + column);
}
constexpr char RankDigit(int row) {
  return char('1' + row);
}
// The column of a file letter, the row of a rank digit; -1 for any other character.
constexpr int ColumnOfFile(uint32_t c) {
  return c >= 'a' && c < 'a' + BoardSize ? int(c - 'a') : -1;
}
constexpr int RowOfRank(uint32_t c) {
  return c >= '1' && c < '1' + BoardSize ? int(c - '1') : -1;
}

// King, queen (Dame), rook (Turm), bishop (Läufer), knight (Springer), pawn (Bauer).
constexpr char PieceLetters[PieceTypeCount + 1] = "KDTLSB";
