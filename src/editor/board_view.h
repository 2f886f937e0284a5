// The board on screen: the 8 x 8 squares of 40 x 40 pixels at the top left, each with its
// screen image, the character of a letter square and the outline of marked regions. Draws the
// whole board or only the 3 x 3 block around the redraw centre of the editor state.
#pragma once
#include <cstdint>

// Draws every square of the redraw block, with the pointer hidden.
void DrawBoard();
// True when the square lies in the 3 x 3 block around the redraw centre (or the centre is -1).
bool InRedrawBlock(int16_t row, int16_t column);
// Draws one square completely: background, image or character, region outline.
void DrawSquare(int16_t row, int16_t column);
