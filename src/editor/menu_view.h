// The controls at the right of the screen: the light-cyan panel with the eight menu items and
// their hot letters, the selection frame, the command field and the piece palette with the
// frame around the current piece type. Also the label drawing that the quit dialog's buttons
// use.
#pragma once
#include <cstdint>

// Draws the whole right side: panel, items, command field, selection frame, palette.
void DrawMenu();
// Draws the six palette cells in the current colour and rotation and the frame on CurPiece.
void DrawPalette();
// Draws a label left-aligned at x, vertically centred on y, in colour 0 with its hot letter
// (the first capital A..Z before the last character, else the last character) in highlight.
// Does not hide the pointer; its callers do.
void DrawLabel(int16_t x, int16_t y, const uint8_t* text, uint8_t highlight);
