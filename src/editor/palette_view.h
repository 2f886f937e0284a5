// The piece palette at the right edge of the panel: the six piece types in the current colour
// and rotation, with a frame around the current type.
#pragma once

// The piece type of the palette cell at (x, y), or -1 off the palette.
int PaletteCellAt(int x, int y);
// Draws the six palette cells in the current colour and rotation and the frame on CurPiece.
void DrawPalette();
