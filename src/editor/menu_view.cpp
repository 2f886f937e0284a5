// Menu, command field and palette drawing. Layout: panel (379, 0)-(619, 280) in colour 11;
// item i at (399, 20 + 20i)-(559, 40 + 20i) in white, neighbouring items sharing their border
// row; the selection frame is the outline of item Mode drawn in 15 with exclusive-or (black on
// white); palette cell i at (579, 20 + 40i)-(618, 59 + 40i) in colour 1 with the light-square
// image of piece type i, and a black outline on the cell of CurPiece.
#include "editor/menu_view.h"

#include "editor/command_line.h"
#include "editor/editor_state.h"
#include "export/images.h"
#include "graphics/lines.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "input/cursor.h"
#include "platform/machine/short_string.h"

void DrawLabel(int16_t x, int16_t y, const uint8_t* text, uint8_t highlight) {
  const int length = text[0];
  if (length == 0) return;
  int h = 1;
  while (h < length && !(text[h] >= 'A' && text[h] <= 'Z'))
    ++h;

  ShortString<255> prefix, hot, suffix, upToHot;
  for (int i = 1; i < h; ++i)
    prefix.Append(text[i]);
  hot.Append(text[h]);
  for (int i = h + 1; i <= length; ++i)
    suffix.Append(text[i]);
  upToHot = prefix;
  upToHot.Append(text[h]);

  SetDrawOp(opReplace);
  SetDrawColor(0);
  SetTextAlign(0, 1);
  DrawText(x, y, prefix.Ptr());
  SetDrawColor(highlight);
  DrawText(int16_t(x + TextPixelWidth(prefix.Ptr())), y, hot.Ptr());
  SetDrawColor(0);
  DrawText(int16_t(x + TextPixelWidth(upToHot.Ptr())), y, suffix.Ptr());
}

void DrawMenu() {
  HideCursor();
  SetDrawOp(opReplace);
  SetDrawColor(11);
  FillBox(379, 0, 619, 280);
  for (int i = 0; i < 8; ++i) {
    SetDrawColor(15);
    FillBox(399, int16_t(20 + 20 * i), 559, int16_t(40 + 20 * i));
    DrawLabel(409, int16_t(30 + 20 * i), MenuLabels[i].Ptr(), 3);
  }
  DrawInputLine(); // shows the pointer on its way out
  HideCursor();
  SetDrawColor(15);
  SetDrawOp(opXor);
  DrawFrame(399, int16_t(20 + 20 * Editor.Mode), 559, int16_t(40 + 20 * Editor.Mode));
  SetDrawOp(opReplace);
  DrawPalette();
  ShowCursor();
}

void DrawPalette() {
  HideCursor();
  SetDrawOp(opReplace);
  for (int i = 0; i < PieceTypeCount; ++i) {
    const int16_t top = int16_t(20 + 40 * i);
    SetDrawColor(1);
    FillBox(579, top, 618, int16_t(top + 39));
    SetDrawColor(15);
    const int image = PieceImageNumber(Editor.CurColor, Editor.CurRotation, uint8_t(i));
    BlitBits(579, top, ScreenImages.PieceImages[0][image], 5, 40, 0, 0xFF, 4, 0xFF);
  }
  SetDrawColor(0);
  DrawFrame(579, int16_t(20 + 40 * Editor.CurPiece), 618, int16_t(59 + 40 * Editor.CurPiece));
  ShowCursor();
}
