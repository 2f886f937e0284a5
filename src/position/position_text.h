// Positions as text, in the notations that problem databases, web diagrammers and LaTeX
// problem sheets use: Fairy FEN (with a small extension for what it cannot say, such as marked
// squares) and the piece lists of the problem databases ("wKe1 sDe8 nTLf8"). Reading never
// changes the board when the text has an error; the error names the place and what was
// expected there. Text is UTF-8; characters on squares are code page 437 bytes in the board.
#pragma once
#include "export/board.h"

#include <cstdint>
#include <string>
#include <string_view>

enum PositionNotation : uint8_t {
  notationAuto,      // Fairy FEN or a piece list, told apart by the text itself
  notationFairyFen,  // ranks 8..1 separated by "/", optionally followed by fields
  notationPieceList, // colour, type letter (German), rotation, squares: "wKe1 nTLf8"
};

// Where a text went wrong. Line and column count from 1, columns in characters (not bytes);
// a text of one line reports line 1.
struct PositionError {
  int Line = 0;
  int Column = 0;
  char Message[240] = {}; // what was found and what was expected, NUL-terminated
};

// Reads a position. On success the board holds exactly the position (every square not named
// is empty and unmarked) and the result is true; on failure the board is unchanged, error says
// where and why, and the result is false.
bool ReadPosition(std::string_view text, PositionNotation notation, Board& board,
                  PositionError& error);

// The canonical Fairy FEN of a board; squares' characters and marks that plain Fairy FEN
// cannot carry go into the extension after the board field. ReadPosition of the result gives
// the same board back (characters with a rotation other than 0 come back with rotation 0,
// since no picture shows it).
std::string WriteFairyFen(const Board& board);

// The piece list of a board ("wKe1 wTa1h1 sDe8 nTLf8"); characters and marks, which piece
// lists cannot carry, are left out, and complete is set false when there were any.
std::string WritePieceList(const Board& board, bool& complete);
