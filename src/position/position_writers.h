// The writers of position texts: a board as the text of one notation. Each gives back a text
// that its reader reads as the same board, as far as the notation can carry it; what it cannot
// is left out and said (complete, or the gaps).
#pragma once
#include "board/board.h"
#include "position/position_notes.h"

#include <string>

// The canonical Fairy FEN of a board; squares' characters and marks that plain Fairy FEN
// cannot carry go into the extension after the board field. ReadPosition of the result gives
// the same board back (characters with a rotation other than 0 come back with rotation 0,
// since no picture shows it). A square whose values lie outside their ranges (a colour above 3,
// a piece type above 5) is written as an empty square, and a rotation counts modulo 4.
std::string WriteFairyFen(const Board& board);

// The piece list of a board ("wKe1 wTa1h1 sDe8 nTLf8"); characters and marks, which piece
// lists cannot carry, are left out, and complete is set false when there were any.
std::string WritePieceList(const Board& board, bool& complete);

// The English piece list ("White: Ke1 Ra1 Rh1; Black: Ke8; Neutral: Bc5"). Rotated pieces are
// written unrotated and named in gaps.
std::string WriteEnglishList(const Board& board, WrittenGaps& gaps);
// A complete Popeye input (beginproblem .. endproblem) with the pieces in English, the author,
// origin and stipulation of notes where given (else the stipulation "~1", any move); the
// pieces turned as Popeye's fairy pieces are drawn are written as those pieces (the
// grasshopper, a queen turned upside down; the nightrider, a knight turned upside down), any
// other rotated piece unrotated and named in gaps.
std::string WritePopeye(const Board& board, const PositionNotes& notes, WrittenGaps& gaps);
// A diagram environment for the LaTeX package diagram.sty (chess-problem-diagrams): \pieces
// with the piece count, and \author, \source and \stip of notes where given.
std::string WriteLatexDiagram(const Board& board, const PositionNotes& notes, WrittenGaps& gaps);
