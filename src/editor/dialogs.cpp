// File-name prompt and quit confirmation.
//
// The prompt fills (0, 339)-(449, 409) in colour 11 with the text "Dateiname eingeben:" and
// moves the input field to (20, 379), so the command line at (399, 240) is left untouched and
// needs no redraw afterwards. It keeps the line, the cursor position and the whole active
// handler table, runs the file-name table until the export succeeds or Esc is pressed, and
// then puts everything back and paints the area in the background colour again. Closing the
// window while the prompt is open closes the prompt as Esc does and leaves the request to the
// main loop, which then quits as "Beenden" does.
//
// The confirmation box (200, 200)-(400, 330) covers squares f1..h3 and a corner of the panel;
// after the answer it is painted over, the menu is redrawn and the 3 x 3 block around g2.
// Closing the window while it asks is answered by the question itself: the box stays.
#include "editor/dialogs.h"

#include "editor/board_view.h"
#include "editor/command_line.h"
#include "editor/editor_state.h"
#include "editor/menu_view.h"
#include "editor/mode_tables.h"
#include "graphics/lines.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "input/cursor.h"
#include "platform/hosts/close_request.h"
#include "platform/machine/short_string.h"
#include "text/cp437.h"

namespace {
constexpr uint16_t KeyEsc = 0x011B;
} // namespace

void PromptFileName() {
  Editor.Saved = 0;
  const InputLineString keptLine = Editor.InputLine;
  const int16_t keptPos = Editor.CursorPos;
  const HandlerTable keptHandlers = ActiveHandlers;

  Editor.InputLine.Clear();
  Editor.CursorPos = 1;
  Editor.FieldX = 20;
  Editor.FieldY = 379;

  SetDrawOp(opReplace);
  SetDrawColor(11);
  HideCursor();
  FillBox(0, int16_t(Editor.FieldY - 40), 449, int16_t(Editor.FieldY + 30));
  SetDrawColor(0);
  SetTextAlign(0, 1);
  DrawText(int16_t(Editor.FieldX + 3), int16_t(Editor.FieldY - 20),
           Str("Dateiname eingeben:").Ptr());
  DrawInputLine(); // shows the pointer again

  ActiveHandlers = FileNameHandlers;
  Editor.FileNameEntry = 1;
  Editor.Cancelled = 0;
  while (Editor.Saved != 1 && Editor.Cancelled != 1) {
    Event ev;
    GetEvent(ev);
    DispatchEvent(ev);
    if (CloseRequestPending() && Editor.Saved != 1) {
      Event esc = {};
      esc.What = evKey;
      esc.KeyCode = KeyEsc;
      EditLineKey(esc);
    }
  }
  ActiveHandlers = keptHandlers;

  SetDrawOp(opReplace);
  SetDrawColor(1);
  HideCursor();
  FillBox(0, int16_t(Editor.FieldY - 40), 449, int16_t(Editor.FieldY + 30));
  ShowCursor();

  Editor.InputLine = keptLine;
  Editor.CursorPos = keptPos;
  Editor.FieldX = 399;
  Editor.FieldY = 240;
  Editor.FileNameEntry = 0;
}

void ConfirmQuit() {
  HideCursor();
  SetDrawOp(opReplace);
  SetDrawColor(15);
  FillBox(200, 200, 400, 330);
  SetDrawColor(12);
  DrawFrame(200, 200, 400, 330);

  SetDrawColor(0);
  SetTextAlign(0, 1);
  DrawText(220, 230, Str("Nicht gespeichert!").Ptr());
  DrawText(220, 250, Str("Trotzdem Beenden?").Ptr());

  const String255 yes = Str("Ja"), no = Str("Nein");
  DrawFrame(220, 280, 290, 300);
  DrawLabel(int16_t(255 - TextPixelWidth(yes.Ptr()) / 2), 290, yes.Ptr(), 4);
  SetDrawColor(0);
  DrawFrame(310, 280, 380, 300);
  DrawLabel(int16_t(345 - TextPixelWidth(no.Ptr()) / 2), 290, no.Ptr(), 4);
  ShowCursor();

  for (;;) {
    Event ev;
    GetEvent(ev);
    TakeCloseRequest();
    if (CheckAnswer(ev)) break;
  }

  SetDrawOp(opReplace);
  SetDrawColor(1);
  HideCursor();
  FillBox(200, 200, 400, 330);
  DrawMenu();
  Editor.RedrawRow = 1;
  Editor.RedrawCol = 6;
  DrawBoard();
}

bool CheckAnswer(const Event& ev) {
  if (ev.What == evKey) {
    const uint8_t c = UpperCase(uint8_t(ev.KeyCode & 0xFF));
    if (c == 'J') return true;
    if (c == 'N') {
      Editor.QuitRequested = 0;
      return true;
    }
    return false;
  }
  if (ev.What == evMouseDown && ev.Y >= 280 && ev.Y <= 299) {
    if (ev.X >= 220 && ev.X <= 289) return true;
    if (ev.X >= 310 && ev.X <= 379) {
      Editor.QuitRequested = 0;
      return true;
    }
  }
  return false;
}
