// Saving the diagram: the board rendered band by band into a 640 x 640 monochrome image of
// 80 x 80 cells and written as a PCX file.
#pragma once
#include <cstdint>

struct Board;

// Writes the diagram under name (length-prefixed, at most 48 characters, possibly empty; ".PCX"
// is appended when it holds no "."). True when the whole file was written and closed.
bool ExportDiagram(const uint8_t* name, const Board& board);
