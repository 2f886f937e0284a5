// Stroked fonts 1 to 10 of the text output: the font files, where they are looked for, the
// loader, the size table and the stroke interpreter. Each character is a list of pen moves and
// line draws on a small signed grid, scaled by the chosen size and drawn with DrawLine.
#pragma once
#include <cstdint>

#include "platform/machine/short_string.h"

// Folder of the font files; the file name is appended directly, without a separator.
extern ShortString<255> FontDirectory; // "d:\tp\bgi\"
// File names of fonts 1 to 10, in this order.
extern const ShortString<8> FontFileNames[10];

// Scale of each size 0..10: offsets and widths are multiplied by Mult and divided by Div.
struct SizeEntry {
  int8_t MultX, DivX, MultY, DivY;
};
extern const SizeEntry SizeTable[11];

// The loaded font: where each character's strokes begin in StrokeData, and the heap block of
// stroke lists itself. FontLoaded is true while a block is held.
extern uint16_t CharOffsets[256];
extern uint8_t* StrokeData;
extern uint16_t StrokeDataSize;
extern bool FontLoaded;

// Loads FontDirectory + name; the previous block is released first. A file that is missing,
// too short, has a character range past code 255, an offset outside its stroke data or a
// character without its end record loads nothing: the result is false, no font is loaded, the
// header and all widths are zero, and every character draws nothing.
bool LoadStrokedFont(const ShortString<8>& name);

// Draws character c of the loaded font from the pen position; the pen ends where the last move
// or line left it. Nothing when no font is loaded or c lies outside its range.
void DrawStrokedChar(uint8_t c);

// Pen operations shared with the text output.
void MovePen(int16_t x, int16_t y);
void LineToPen(int16_t x, int16_t y);
// Turns an offset a quarter turn for upward text: (dx, dy) becomes (-dy, dx).
void RotateOffset(int16_t& dx, int16_t& dy);
