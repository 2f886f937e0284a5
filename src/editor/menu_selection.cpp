// Menu selection. Items 0..2 choose the piece colour, 3 letter mode and 4 mark mode, each
// moving the selection frame and resetting the command line; 5 turns the rotation a quarter
// further, 6 opens the file-name prompt and 7 requests quit. The palette is redrawn after every
// item so it shows the current colour and rotation.
#include "editor/menu_selection.h"

#include "editor/command_line.h"
#include "editor/dialogs.h"
#include "editor/editor_state.h"
#include "editor/menu_view.h"
#include "editor/mode_tables.h"
#include "editor/palette_view.h"
#include "graphics/primitives.h"
#include "input/cursor.h"

namespace {
// The Alt-letter key words of the eight items, in item order (US layout scan codes).
constexpr uint16_t HotKeys[MenuItemCount] = {0x1100, 0x3100, 0x1F00, 0x2C00,
                                             0x3200, 0x2000, 0x1900, 0x3000};
} // namespace

void SelectMenuItem(uint8_t item) {
  HideCursor();
  if (item <= ModeMark) {
    SetDrawColor(15);
    SetDrawOp(opXor);
    DrawSelectionFrame(); // removes the frame from the item selected so far
    Editor.Mode = item;
    DrawSelectionFrame();
    SetDrawOp(opReplace);
    if (item <= ModeBlack) Editor.CurColor = item; // items 0..2 are the colours
    ResetInputLine();
  }
  ShowCursor();
  switch (item) {
  case ModeWhite:
  case ModeNeutral:
  case ModeBlack: ActiveHandlers = PieceModeHandlers; break;
  case ModeLetter: ActiveHandlers = LetterModeHandlers; break;
  case ModeMark: ActiveHandlers = MarkModeHandlers; break;
  case ItemRotate: Editor.CurRotation = uint8_t((Editor.CurRotation + 1) % RotationCount); break;
  case ItemSave: PromptFileName(); break;
  case ItemQuit: Editor.QuitRequested = 1; break;
  default: break;
  }
  DrawPalette();
}

void MenuHitTest(Event& ev) {
  const int item = MenuItemAt(ev.X, ev.Y);
  if (item >= 0) SelectMenuItem(uint8_t(item));
}

void HotKeyHandler(Event& ev) {
  for (uint8_t item = 0; item < MenuItemCount; ++item)
    if (ev.KeyCode == HotKeys[item]) {
      SelectMenuItem(item);
      break;
    }
  EditLineKey(ev);
}
