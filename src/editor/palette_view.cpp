// The piece palette: cell i at (579, 20 + 40i)-(618, 59 + 40i) in colour 1 with the
// light-square image of piece type i in the current colour and rotation, and a black outline on
// the cell of CurPiece. It is always drawn whole, so the old outline vanishes under the cells.
#include "editor/palette_view.h"

#include "editor/editor_state.h"
#include "export/images.h"
#include "graphics/lines.h"
#include "graphics/primitives.h"
#include "input/cursor.h"

namespace {
constexpr int16_t CellLeft = 579, CellTop = 20, CellSize = 40, CellCount = PieceTypeCount;
constexpr int16_t CellRight = CellLeft + CellSize - 1;
} // namespace

int PaletteCellAt(int x, int y) {
  if (x < CellLeft || x > CellRight || y < CellTop || y >= CellTop + CellSize * CellCount)
    return -1;
  return (y - CellTop) / CellSize;
}

void DrawPalette() {
  HideCursor();
  SetDrawOp(opReplace);
  for (int i = 0; i < CellCount; ++i) {
    const int16_t top = int16_t(CellTop + CellSize * i);
    SetDrawColor(1);
    FillBox(CellLeft, top, CellRight, int16_t(top + CellSize - 1));
    SetDrawColor(15);
    const int image = PieceImageNumber(Editor.CurColor, Editor.CurRotation, uint8_t(i));
    BlitBits(CellLeft, top, ScreenImages.PieceImages[0][image], 5, 40, 0, 0xFF, 4, 0xFF);
  }
  SetDrawColor(0);
  const int16_t top = int16_t(CellTop + CellSize * Editor.CurPiece);
  DrawFrame(CellLeft, top, CellRight, int16_t(top + CellSize - 1));
  ShowCursor();
}
