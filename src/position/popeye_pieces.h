// The fairy pieces of Popeye that a diagram draws as turned orthodox symbols, and the names of
// the common others, which have no symbol here. The convention: the chess-problem-diagrams
// LaTeX package (diagram.sty) draws the grasshopper as the queen upside down ("sDUc7 for a
// grasshopper") and the nightrider as the knight upside down ("{SU}{Nachtreiter}"); Popeye's
// codes are g and n in its English and German input.
#pragma once
#include "board/board.h"

#include <cstdint>
#include <string_view>

struct PopeyeFairyPiece {
  std::string_view Code; // lower case, as Popeye's English and German input writes it
  uint8_t Type;          // the orthodox symbol, TypeKing .. TypePawn
  uint8_t Rotation;      // quarter turns clockwise
  const char* Name;
};
extern const PopeyeFairyPiece PopeyeFairyPieces[2];

// The entry for code in the language (0 English, 1 German, 2 French); null when none.
const PopeyeFairyPiece* FindPopeyeFairyPiece(std::string_view code, int language);
// The English name of a fairy piece code of Popeye's English input without a symbol here
// ("li" the lion), for the message that refuses it; null for a code we do not know.
const char* PopeyePieceName(std::string_view code, int language);
