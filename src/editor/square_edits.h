// The operations that change the board: placing or clearing a piece or character and marking
// or unmarking a square, each redrawing the 3 x 3 block around the square, and the emptying of
// the board at start-up.
#pragma once
#include <cstdint>

// Stores a piece or character on a square (the mark stays), counts the change and redraws the
// 3 x 3 block around the square.
void SetSquare(int16_t row, int16_t column, uint8_t color, uint8_t rotation, uint8_t symbol);
// Marks a square, counts the change and redraws its block.
void MarkSquare(int16_t row, int16_t column);
// Unmarks a square and redraws its block; unmarking alone does not count as a change.
void UnmarkSquare(int16_t row, int16_t column);
// Empties the board and paints the whole screen in the background colour. Start-up only.
void ClearBoard();
