// Press handlers. The board covers x 0..319, y 0..319: column = X div 40, row = 7 - Y div 40
// (rank 1 is the bottom row). The palette (palette_view.h) covers x 579..618, y 20..259, six
// cells of 40 pixels with piece type 0 at the top. A left press is one with the left button down
// (bit 0 of Buttons), whichever button's press produced it; any other press removes or unmarks.
#include "editor/mouse_editing.h"

#include "editor/command_line.h"
#include "editor/editor_state.h"
#include "editor/menu_selection.h"
#include "editor/palette_view.h"
#include "editor/square_edits.h"

namespace {
bool OnBoard(const Event& ev) {
  return ev.X < 320 && ev.Y < 320;
}
int16_t RowOf(const Event& ev) {
  return int16_t(BoardSize - 1 - ev.Y / 40);
}
int16_t ColumnOf(const Event& ev) {
  return int16_t(ev.X / 40);
}
bool LeftPress(const Event& ev) {
  return (ev.Buttons & 1) != 0;
}
} // namespace

void PieceModePress(Event& ev) {
  MenuHitTest(ev);
  if (OnBoard(ev)) {
    if (LeftPress(ev))
      SetSquare(RowOf(ev), ColumnOf(ev), Editor.CurColor, Editor.CurRotation, Editor.CurPiece);
    else
      SetSquare(RowOf(ev), ColumnOf(ev), ColorNone, 0, 0);
  } else if (PaletteCellAt(ev.X, ev.Y) >= 0 && LeftPress(ev)) {
    Editor.CurPiece = uint8_t(PaletteCellAt(ev.X, ev.Y));
    // The first character follows the palette; an empty line stays empty.
    if (Editor.InputLine.Length() >= 1)
      Editor.InputLine[1] = uint8_t(PieceLetters[Editor.CurPiece]);
    DrawPalette();
    DrawInputLine();
  }
}

void LetterModePress(Event& ev) {
  MenuHitTest(ev);
  if (!OnBoard(ev)) return;
  if (LeftPress(ev))
    SetSquare(RowOf(ev), ColumnOf(ev), ColorNone, Editor.CurRotation, Editor.CurLetter);
  else
    SetSquare(RowOf(ev), ColumnOf(ev), ColorNone, 0, 0);
}

void MarkModePress(Event& ev) {
  MenuHitTest(ev);
  if (!OnBoard(ev)) return;
  if (LeftPress(ev))
    MarkSquare(RowOf(ev), ColumnOf(ev));
  else
    UnmarkSquare(RowOf(ev), ColumnOf(ev));
}
