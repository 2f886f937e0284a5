// Display and fill primitives on the VGA in mode 12h: the drawing state (colour, write
// operation, clip rectangle), the mode set, filled boxes through a horizontal span routine, and
// the painting of 1-bit bitmaps in a colour. Every primitive programs the Graphics Controller
// once, does all its writes with interrupts masked, and leaves the default register state.
#pragma once
#include <cstdint>

// Write operations.
enum : uint8_t { opReplace = 0, opAnd = 1, opOr = 2, opXor = 3 };

extern uint8_t DrawColor; // initially 15
extern uint8_t DrawOp;    // initially opReplace

// The clip rectangle, inclusive; no operation changes it.
constexpr int16_t ClipLeft = 0;
constexpr int16_t ClipRight = 639;
constexpr int16_t ClipTop = 0;
constexpr int16_t ClipBottom = 479;

void InitDisplay();
void SetDrawColor(int16_t c);
void SetDrawOp(int16_t op);
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void BlitBits(int16_t x, int16_t y, const uint8_t* data, int16_t bytesPerRow, int16_t rows,
              int16_t first, uint8_t firstMask, int16_t last, uint8_t lastMask);

// Shared with the line drawing.
void BeginFill();
void BeginPaint();
void EndDraw();
void FillSpan(int16_t x1, int16_t x2, int16_t y);
