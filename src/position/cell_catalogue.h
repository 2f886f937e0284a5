// The catalogue of everything a cell of a saved diagram can show before outlines are drawn
// over it: for each square shade, the empty square, the 72 pieces and the 255 characters
// printed over the empty square, each composed by the export itself from pieces.bit and
// bigfont.fon, and the 72 pieces as the earlier piece design drew them (position/
// earlier_pieces.h), so that pictures saved before the design changed still read. Matching a cell
// of a picture against the catalogue says which contents can have made it, and with which of the 16
// combinations of outline sides.
//
// The catalogue is built on first use and kept while both data files stay the same (the same
// file identity, or for files written just now the same bytes), so that reading many pictures
// composes the catalogue once.
#pragma once
#include "board/board.h"
#include "position/position_text.h"

#include <cstdint>

// Sides of a cell that carry the 2-pixel outline, as bits of a side set.
enum : uint8_t { SideTop = 1, SideBottom = 2, SideLeft = 4, SideRight = 8 };

// Contents per shade, in canonical order: the empty square first, then the pieces in the order
// of their image numbers (colour fastest, then type, then rotation), then the characters 1 to
// 255, then the pieces of the earlier design in the same order. Where two contents draw the
// same cell, the earlier one stands for both.
constexpr int CataloguePieces = PieceColorCount * PieceTypeCount * RotationCount;
constexpr int CatalogueSize = 1 + CataloguePieces + 255 + CataloguePieces;

// Makes sure the catalogue matches pieces.bit and bigfont.fon of the current folder, composing
// it anew when either file changed. False, with a message, when a file is missing or short.
bool PrepareCatalogue(PositionError& error);

// The contents that can have made one cell of a picture, with the outline sides.
struct CellReading {
  int16_t First;    // first catalogue entry whose interior the cell shows; -1 when none
  uint16_t Outline; // bit m set: the cell is drawn by some entry with exactly the side set m
  // The entries that draw the cell with some outline, in canonical order, and their side sets;
  // Fitting counts them (more than KeptFits: only the first KeptFits are kept).
  static constexpr int KeptFits = 4;
  uint8_t Fitting;
  int16_t Fits[KeptFits];
  uint16_t FitOutlines[KeptFits];
};

// Matches the cell whose top-left byte is cell (lines stride bytes apart) on a square of that
// shade against the prepared catalogue. Each of its lines is read 16 bytes at a time: the
// memory behind the cell's last line must hold 6 bytes more.
CellReading ReadCell(const uint8_t* cell, int stride, uint8_t shade);

// The first entry (in canonical order) that draws the cell with exactly the side set sides, as
// the square it stands for (Marked 0). False when none does.
bool ContentWithOutline(const uint8_t* cell, int stride, uint8_t shade, const CellReading& reading,
                        uint8_t sides, Square& square);
