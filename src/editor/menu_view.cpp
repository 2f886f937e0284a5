// Menu drawing. Layout: panel (379, 0)-(619, 280) in colour 11; item i at
// (399, 20 + 20i)-(559, 40 + 20i) in white, neighbouring items sharing their border row; the
// selection frame is the outline of item Mode drawn in 15 with exclusive-or (black on white).
// A press selects an item one pixel short of its right and bottom edges, so each row belongs to
// one item only and the last item's bottom row to none.
#include "editor/menu_view.h"

#include "editor/command_line.h"
#include "editor/editor_state.h"
#include "editor/palette_view.h"
#include "graphics/lines.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "input/cursor.h"
#include "platform/machine/short_string.h"

namespace {
constexpr int16_t ItemLeft = 399, ItemRight = 559, ItemTop = 20, ItemHeight = 20;
} // namespace

MenuRect MenuItemRect(int item) {
  const int16_t top = int16_t(ItemTop + ItemHeight * item);
  return {ItemLeft, top, ItemRight, int16_t(top + ItemHeight)};
}

int MenuItemAt(int x, int y) {
  if (x < ItemLeft || x >= ItemRight || y < ItemTop || y >= ItemTop + ItemHeight * MenuItemCount)
    return -1;
  return (y - ItemTop) / ItemHeight;
}

void DrawSelectionFrame() {
  const MenuRect item = MenuItemRect(Editor.Mode);
  DrawFrame(item.Left, item.Top, item.Right, item.Bottom);
}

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
  for (int i = 0; i < MenuItemCount; ++i) {
    const MenuRect item = MenuItemRect(i);
    SetDrawColor(15);
    FillBox(item.Left, item.Top, item.Right, item.Bottom);
    DrawLabel(int16_t(item.Left + 10), int16_t(item.Top + 10), MenuLabels[i].Ptr(), 3);
  }
  DrawInputLine(); // shows the pointer on its way out
  HideCursor();
  SetDrawColor(15);
  SetDrawOp(opXor);
  DrawSelectionFrame();
  SetDrawOp(opReplace);
  DrawPalette();
  ShowCursor();
}
