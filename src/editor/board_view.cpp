// The board view. Square (row, column) covers x = 40 column .. + 39, y = 40 (7 - row) .. + 39:
// rank 1 at the bottom, file a at the left. A square is filled with colour 1, its image's
// light bits are painted in colour 15, a character in colour 0 is centred on it, and each side
// of a marked square whose neighbour is off the board or unmarked gets a 1-pixel line in
// colour 0, so a marked region is framed along its outer boundary only.
#include "editor/board_view.h"

#include "editor/editor_state.h"
#include "export/images.h"
#include "graphics/lines.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "input/cursor.h"

namespace {
bool MarkedAt(int row, int column) {
  if (!OnBoard(row, column)) return false;
  return Diagram[row][column].Marked != 0;
}
} // namespace

void DrawBoard() {
  HideCursor();
  for (int16_t r = 0; r < BoardSize; ++r)
    for (int16_t c = 0; c < BoardSize; ++c)
      if (InRedrawBlock(r, c)) DrawSquare(r, c);
  ShowCursor();
}

bool InRedrawBlock(int16_t row, int16_t column) {
  if (Editor.RedrawRow == -1) return true;
  if (row - Editor.RedrawRow > 1 || Editor.RedrawRow - row > 1) return false;
  return column - Editor.RedrawCol <= 1 && Editor.RedrawCol - column <= 1;
}

void DrawSquare(int16_t r, int16_t c) {
  const Square& s = Diagram[r][c];
  const int16_t x = int16_t(40 * c);
  const int16_t y = int16_t(40 * (BoardSize - 1 - r));

  SetDrawOp(opReplace);
  SetDrawColor(1);
  FillBox(x, y, int16_t(x + 39), int16_t(y + 39));
  SetDrawColor(15);
  const uint8_t shade = Shade(r, c);
  if (IsCharacterSquare(s)) {
    BlitBits(x, y, ScreenImages.EmptyImage[shade], 5, 40, 0, 0xFF, 4, 0xFF);
    SetDrawColor(0);
    SetTextAlign(1, 1);
    const uint8_t text[2] = {1, s.Symbol};
    DrawText(int16_t(x + 20), int16_t(y + 20), text);
  } else {
    const int image = PieceImageNumber(s.Color, s.Rotation, s.Symbol);
    BlitBits(x, y, ScreenImages.PieceImages[shade][image], 5, 40, 0, 0xFF, 4, 0xFF);
  }
  SetDrawColor(0);
  if (s.Marked != 0) {
    if (!MarkedAt(r - 1, c)) DrawLine(x, int16_t(y + 39), int16_t(x + 39), int16_t(y + 39));
    if (!MarkedAt(r + 1, c)) DrawLine(x, y, int16_t(x + 39), y);
    if (!MarkedAt(r, c - 1)) DrawLine(x, y, x, int16_t(y + 39));
    if (!MarkedAt(r, c + 1)) DrawLine(int16_t(x + 39), y, int16_t(x + 39), int16_t(y + 39));
  }
}
