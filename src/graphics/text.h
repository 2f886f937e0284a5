// Text at a point with a chosen justification, horizontal or upward, in DrawColor with
// DrawOp: font 0 is the ROM font in cells of 8 x 8, 8 x 14 or 8 x 16 pixels, fonts 1 to 10 the
// stroked fonts. Strings are length-prefixed (byte 0 the length), code page 437.
#pragma once
#include <cstdint>

void SetTextAlign(int16_t h, int16_t v);
void SetFont(int16_t font, int16_t direction, int16_t size);
uint16_t TextPixelWidth(const uint8_t* s);
uint16_t TextPixelHeight(const uint8_t* s);
void DrawText(int16_t x, int16_t y, const uint8_t* s);
void InitText();
