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

// The text state, one instance for the whole run.
extern int16_t AlignH;        // 0 left, 1 centre, 2 right
extern int16_t AlignV;        // 0 bottom, 1 centre, 2 top
extern int16_t FontNo;        // 0 the ROM font, 1..10 the stroked fonts
extern int16_t TextDirection; // low byte 0 horizontal, otherwise upward
extern int16_t CharSize;      // 0..10: the ROM cell height for font 0, the scale otherwise
// Scale factors: a width is scaled by MultX / DivX, a height by MultY / DivY; all 1 for font 0.
extern int8_t MultX, DivX, MultY, DivY;

// The 16-byte header of the selected font, byte for byte as in a stroked font file. For the
// ROM font Ascent holds the cell height and Descent 0.
struct FontHeaderRecord {
  uint8_t Reserved0;
  uint8_t CharCount;
  uint8_t Reserved2[2];
  uint8_t FirstChar;
  uint8_t Reserved5[3];
  int8_t Ascent; // height above the base line
  uint8_t Reserved9;
  int8_t Descent; // bottom of the descenders, negative below the base line
  uint8_t Reserved11[5];
};
static_assert(sizeof(FontHeaderRecord) == 16);
extern FontHeaderRecord FontHeader;

extern uint8_t CharWidths[256]; // widths in font units, 8 for every code in font 0
extern const uint8_t* RomFont;  // selected ROM glyph table, glyph c at c x cell height
extern int16_t PenX, PenY;      // where the next character starts

// Internal steps, visible for tests.
void SelectFont(int16_t font);
const uint8_t* GetRomFont(uint8_t n); // n = 3: 8 x 8, 2: 8 x 14, 6: 8 x 16
void DrawChar(uint8_t c);
void DrawRomChar(uint8_t c);
