// Text output: the text state, font selection, the measuring of strings, the placing of a
// string by its justification, and the ROM font. Horizontal ROM text is painted as 1-bit
// bitmaps (unclipped); upward ROM text is drawn point by point through DrawLine (clipped).
// Stroked characters are drawn by the stroked-font module.
#include "graphics/text.h"

#include "graphics/lines.h"
#include "graphics/primitives.h"
#include "graphics/stroked_font.h"
#include "platform/machine/bios_video.h"

int16_t AlignH = 0;
int16_t AlignV = 0;
int16_t FontNo = 0;
int16_t TextDirection = 0;
int16_t CharSize = 0;
int8_t MultX = 1, DivX = 1, MultY = 1, DivY = 1;
FontHeaderRecord FontHeader;
uint8_t CharWidths[256];
const uint8_t* RomFont = nullptr;
int16_t PenX = 0, PenY = 0;

// Cell height of the table RomFont points to (0 while none is selected). Ascent is checked
// against it, so a glyph is never read past the end of its table.
static uint8_t RomCellHeight = 0;

static bool Vertical() {
  return (TextDirection & 0xFF) != 0;
}

void SetTextAlign(int16_t h, int16_t v) {
  AlignH = h;
  AlignV = v;
}

const uint8_t* GetRomFont(uint8_t n) {
  return BiosGetRomFont(n);
}

void SelectFont(int16_t font) {
  if (font >= 1 && font <= 10) {
    LoadStrokedFont(FontFileNames[font - 1]);
    return;
  }
  if (font != 0) return;
  // Negative sizes count as large ones: the size is compared as an unsigned 16-bit number.
  const uint16_t size = uint16_t(CharSize);
  if (size <= 2) {
    RomFont = GetRomFont(3);
    RomCellHeight = 8;
  } else if (size == 3) {
    RomFont = GetRomFont(2);
    RomCellHeight = 14;
  } else if (size <= 9) {
    RomFont = GetRomFont(6);
    RomCellHeight = 16;
  }
  // Sizes 10 and above keep the previous table, with that table's own cell height (a stroked
  // font selected in between may have left another value in Ascent).
  FontHeader.Ascent = int8_t(RomCellHeight);
  FontHeader.Descent = 0;
  for (uint8_t& w : CharWidths)
    w = 8;
}

void SetFont(int16_t font, int16_t direction, int16_t size) {
  TextDirection = direction;
  CharSize = size;
  if (font == 0) {
    MultX = DivX = MultY = DivY = 1;
  } else {
    // Sizes outside 0..10 take the nearest entry of the table.
    int index = size < 0 ? 0 : (size > 10 ? 10 : size);
    const SizeEntry& e = SizeTable[index];
    MultX = e.MultX;
    DivX = e.DivX;
    MultY = e.MultY;
    DivY = e.DivY;
  }
  if (font != FontNo || font == 0) {
    SelectFont(font);
    FontNo = font;
  }
}

uint16_t TextPixelWidth(const uint8_t* s) {
  uint16_t width = 0;
  for (int k = 1; k <= s[0]; ++k)
    width = uint16_t(width + int32_t(CharWidths[s[k]]) * MultX / DivX);
  return width;
}

uint16_t TextPixelHeight(const uint8_t*) {
  const uint16_t extent = uint16_t(int16_t(FontHeader.Ascent) - int16_t(FontHeader.Descent));
  return uint16_t(int32_t(extent) * MultY / DivY);
}

void DrawRomChar(uint8_t c) {
  uint8_t h = uint8_t(FontHeader.Ascent);
  if (h > RomCellHeight) h = RomCellHeight;
  const uint8_t* glyph = h == 0 ? nullptr : RomFont + unsigned(c) * h;
  if (!Vertical()) {
    if (glyph != nullptr) BlitBits(PenX, int16_t(PenY - h + 1), glyph, 1, h, 0, 0xFF, 0, 0xFF);
    PenX = int16_t(PenX + 8);
    return;
  }
  // Upward: glyph row r becomes column PenX - h + 1 + r, bit i becomes row PenY - 7 + i, so the
  // glyph's top faces left and its leftmost pixel lands in row PenY.
  for (int r = 0; r < h; ++r) {
    const uint8_t bits = glyph[r];
    const int16_t p = int16_t(PenX - h + 1 + r);
    for (int i = 0; i < 8; ++i) {
      if ((bits >> i) & 1) {
        const int16_t q = int16_t(PenY - 7 + i);
        DrawLine(p, q, p, q);
      }
    }
  }
  PenY = int16_t(PenY - 8);
}

void DrawChar(uint8_t c) {
  if (FontNo == 0)
    DrawRomChar(c);
  else
    DrawStrokedChar(c);
}

void DrawText(int16_t x, int16_t y, const uint8_t* s) {
  // Halves by a logical shift of the 16-bit value; products kept in 16 bits.
  const uint16_t halfW = uint16_t(TextPixelWidth(s) >> 1);
  const uint16_t halfH = uint16_t(TextPixelHeight(s) >> 1);
  if (!Vertical()) {
    x = int16_t(x - uint16_t(halfW * uint16_t(AlignH)));
    y = int16_t(y + uint16_t(halfH * uint16_t(AlignV)));
  } else {
    x = int16_t(x + uint16_t(halfH * uint16_t(2 - AlignH)));
    y = int16_t(y + uint16_t(halfW * uint16_t(AlignV)));
  }
  MovePen(x, y);
  for (int k = 1; k <= s[0]; ++k)
    DrawChar(s[k]);
}

void InitText() {
  SetFont(0, 0, 4);
}
