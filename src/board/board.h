// The diagram: 8 x 8 squares, indexed [row][column], row 0..7 = rank 1..8, column 0..7 = file
// a..h; the editor edits it, the export renders it, position texts read and write it. A square
// holds a piece (colour 0 white, 1 neutral, 2 black, with type and rotation), or with colour 3 a
// character code (0 on an empty square), and a mark flag for regions.
#pragma once
#include <cstdint>

struct Square {
  uint8_t Color;    // 0 white, 1 neutral, 2 black, 3 no piece
  uint8_t Rotation; // quarter turns 0..3
  uint8_t Symbol;   // piece type 0..5 (order of PieceLetters), or the character when Color is 3
  uint8_t Marked;   // 1 = part of a marked region
};

struct Board {
  Square Squares[8][8]; // [row][column]
  Square* operator[](int row) { return Squares[row]; }
  const Square* operator[](int row) const { return Squares[row]; }
};

constexpr Square EmptySquare = {3, 0, 0, 0};

// King, queen (Dame), rook (Turm), bishop (Läufer), knight (Springer), pawn (Bauer).
constexpr char PieceLetters[7] = "KDTLSB";
