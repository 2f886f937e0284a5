// Working out the marked squares of a saved diagram from its outlines. The export draws a
// 2-pixel line on a side of a marked square whose neighbour across that side is unmarked or off
// the board, and nothing else; so the squares inside a marked region carry no line at all and
// follow from their neighbours across sides without a line.
//
// Each cell is given as the side sets its pixels allow (several where a content's own edge is
// black, so that a line there cannot be seen). The solver finds a marking under which every
// cell gets exactly the sides the export would draw, or reports that there is none.
//
// Canonical choice where several markings give the same picture: squares are decided in the
// picture's reading order (a8, b8, ..., h8, a7, ..., h1), each left unmarked whenever the rest
// of the picture can still be read that way. Where the picture shows every line (no black
// edges in the images), there is only one marking and this rule never comes into play.
#pragma once
#include "board/board.h"

#include <cstdint>

// Cells in reading order: cell k is row BoardSize - 1 - k / BoardSize, column k % BoardSize.
struct MarkProblem {
  uint16_t Outline[SquareCount]; // bit m: side set m (SideTop ...) can be drawn on cell k
};

// On success marked[k] is 0 or 1 for every cell. On failure, failedCell is the cell in reading
// order up to which the outlines could be read and at which they stop fitting together.
bool SolveMarks(const MarkProblem& problem, uint8_t marked[SquareCount], int& failedCell);

// The side set the export draws on cell k under the marking.
uint8_t DrawnSides(const uint8_t marked[SquareCount], int k);
