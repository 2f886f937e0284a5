// The notations of position texts, as the readers, the writers, the table of notations and the
// programs' options name them. What each one is, and how it is told apart, is in
// notation_table.h.
#pragma once
#include <cstdint>

enum PositionNotation : uint8_t {
  NotationAuto,        // any of the notations below, told apart by the text itself
  NotationFairyFen,    // ranks 8..1 separated by "/", optionally followed by fields
  NotationPieceList,   // colour, type letter (German), rotation, squares: "wKe1 nTLf8"
  NotationFenKnightS,  // Fairy FEN with the German Forsyth's S (Springer) for the knight
  NotationPopeye,      // a Popeye input: "begin pieces white kh1 ... stipulation #2 end"
  NotationLatex,       // diagram.sty's \pieces{...} or chessboard.sty's setpieces=/setfen=
  NotationPgn,         // the tags of a PGN game with its FEN tag, and its moves
  NotationEnglishList, // "White: Ke1 Qd1; Black: Ke8", also "Weiß: Ka1 Db2; Schwarz: Ke8"
};
