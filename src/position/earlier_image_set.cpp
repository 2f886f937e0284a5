// Composes the earlier design's image set from its drawings, as tools/make_data.py composes an
// image set: the empty light square is paper, the dark one hatched with diagonal lines one pixel
// wide every 4 pixels; a piece is its ink over the square, on a dark square with the hatching
// cleared around it; the neutral piece is the white piece left of the middle and the black one
// right of it; a rotation turns piece and cleared area together, never the hatching.
#include "position/earlier_pieces.h"

#include <cstring>

namespace {

constexpr int Size = 80;
constexpr int RowBytes = Size / 8;
constexpr int ImageBytes = Size * RowBytes;
constexpr int Types = 6;

struct Grid {
  bool Ink[Size][Size]; // [y][x]
};

// Drawing k (type x 3 + part, part 0 white, 1 black, 2 cleared area), decoded from the runs.
void Drawings(Grid* grids) {
  static uint8_t bytes[Types * 3 * ImageBytes];
  uint32_t at = 0;
  for (uint32_t i = 0; i + 1 < EarlierPieceRunBytes && at < sizeof bytes; i += 2)
    for (int k = 0; k < EarlierPieceRuns[i] && at < sizeof bytes; ++k)
      bytes[at++] = EarlierPieceRuns[i + 1];
  for (int g = 0; g < Types * 3; ++g)
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x)
        grids[g].Ink[y][x] = (bytes[g * ImageBytes + y * RowBytes + x / 8] & (0x80 >> x % 8)) != 0;
}

// The grid turned a quarter turn clockwise.
Grid Turned(const Grid& g) {
  Grid out;
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x)
      out.Ink[y][x] = g.Ink[Size - 1 - x][y];
  return out;
}

bool Hatched(int x, int y) {
  return (x + y) % 4 == (Size - 1) % 4;
}

// Image n of the set from ink over the square of the shade, cleared where clear is set.
void Put(uint8_t* images, int n, int shade, const Grid& ink, const Grid* clear) {
  uint8_t* image = images + n * ImageBytes;
  std::memset(image, 0, ImageBytes);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      const bool square = shade == 1 && Hatched(x, y) && !(clear != nullptr && clear->Ink[y][x]);
      if (!(square || ink.Ink[y][x])) image[y * RowBytes + x / 8] |= uint8_t(0x80 >> x % 8);
    }
}

} // namespace

void ComposeEarlierPieces(uint8_t* images) {
  static Grid drawings[Types * 3];
  Drawings(drawings);
  static const Grid none = {};
  for (int shade = 0; shade < 2; ++shade)
    for (int k = 0; k < 3; ++k)
      Put(images, shade * 75 + k, shade, none, nullptr);
  for (int type = 0; type < Types; ++type) {
    Grid pieces[3] = {drawings[3 * type], {}, drawings[3 * type + 1]}; // white, neutral, black
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x)
        pieces[1].Ink[y][x] = (x >= Size / 2 ? pieces[2] : pieces[0]).Ink[y][x];
    Grid clear = drawings[3 * type + 2];
    for (int rotation = 0; rotation < 4; ++rotation) {
      for (int color = 0; color < 3; ++color)
        for (int shade = 0; shade < 2; ++shade)
          Put(images, shade * 75 + 3 + (type + 6 * rotation) * 3 + color, shade, pieces[color],
              &clear);
      for (Grid& p : pieces)
        p = Turned(p);
      clear = Turned(clear);
    }
  }
}
