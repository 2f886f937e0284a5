// The picture data files: the screen image set small.bit (40 x 40 pixels an image), the export
// image set pieces.bit (80 x 80) and the glyph file bigfont.fon (256 glyphs of 16 x 32), with
// the numbering that addresses every image by square shade, colour, piece type and rotation.
#pragma once
#include "board/board.h"

#include <cstdint>

// Shade of the square (row, column): 0 light when row + column is odd, 1 dark when even.
inline uint8_t Shade(int row, int column) {
  return ((row + column) & 1) ? 0 : 1;
}

// The number of the image that shows a square (same numbering in both image sets).
int ImageIndex(uint8_t color, uint8_t rotation, uint8_t symbol, uint8_t shade);

// Per shade, an image set holds three images of the empty square (only the first is shown),
// then the pieces, numbered by PieceImageNumber.
constexpr int PieceImageCount = PieceTypeCount * RotationCount * PieceColorCount;
constexpr int ImagesPerShade = 3 + PieceImageCount;
inline int PieceImageNumber(uint8_t color, uint8_t rotation, uint8_t type) {
  return (type + PieceTypeCount * rotation) * PieceColorCount + color;
}

struct ScreenImageSet {
  uint8_t EmptyImage[2][200];                   // per Shade
  uint8_t PieceImages[2][PieceImageCount][200]; // per Shade, by PieceImageNumber
};
extern ScreenImageSet ScreenImages;
extern uint8_t GlyphTable[256 * 64];

void LoadScreenImages();
void LoadGlyphs();

// How the latest LoadGlyphs went: Code is DosOk when the whole file was read, else the failure
// of its open or its read (DosShortRead for a file that ends early), with the system's error
// number behind it; Loaded is how many bytes of GlyphTable came from the file. Before any load
// the whole table counts as loaded.
struct GlyphLoadRecord {
  uint16_t Code = 0;
  int SystemError = 0;
  uint32_t Loaded = sizeof GlyphTable;
};
extern GlyphLoadRecord GlyphFileLoad;
