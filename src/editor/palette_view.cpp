// The piece palette: cell i at (579, 20 + 40i)-(618, 59 + 40i) in colour 1 with the
// light-square image of piece type i in the current colour and rotation, and a black outline on
// the cell of CurPiece. It is always drawn whole, so the old outline vanishes under the cells.
#include "editor/palette_view.h"

#include "editor/editor_state.h"
#include "export/images.h"
#include "graphics/lines.h"
#include "graphics/primitives.h"
#include "input/cursor.h"

void DrawPalette() {
  HideCursor();
  SetDrawOp(opReplace);
  for (int i = 0; i < 6; ++i) {
    const int16_t top = int16_t(20 + 40 * i);
    SetDrawColor(1);
    FillBox(579, top, 618, int16_t(top + 39));
    SetDrawColor(15);
    const int image = (i + 6 * Editor.CurRotation) * 3 + Editor.CurColor;
    BlitBits(579, top, ScreenImages.PieceImages[0][image], 5, 40, 0, 0xFF, 4, 0xFF);
  }
  SetDrawColor(0);
  DrawFrame(579, int16_t(20 + 40 * Editor.CurPiece), 618, int16_t(59 + 40 * Editor.CurPiece));
  ShowCursor();
}
