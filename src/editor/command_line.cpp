// The command line. Outside the prompt the line is a square command of at most three
// characters: position 1 the piece letter (piece modes), the character to place (letter mode)
// or code 0 (mark mode), position 2 the file a..h, position 3 the rank 1..8. A wrong file or
// rank is replaced by code 0, which shows as a blank cell, and the cursor is put on it so the
// next character replaces it. In the file-name prompt the line is free text of up to 48
// characters without any filtering.
//
// The field is a white box from (FieldX, FieldY) to (429, FieldY + 20); character k of the line
// occupies x = FieldX + 8k - 5 .. FieldX + 8k + 2, and the cursor is an 8-pixel underline on row
// FieldY + 18 under the cell of CursorPos.
#include "editor/command_line.h"

#include "editor/editor_state.h"
#include "editor/palette_view.h"
#include "editor/save_failure.h"
#include "editor/square_edits.h"
#include "export/diagram_export.h"
#include "export/pcx_writer.h"
#include "graphics/lines.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "input/cursor.h"
#include "platform/hosts/host.h"
#include "text/cp437.h"
#include "text/utf8.h"
#include "vector/vector_save.h"

#include <cstdio>
#include <string>

namespace {
constexpr uint16_t KeyHome = 0x4700;
constexpr uint16_t KeyLeft = 0x4B00;
constexpr uint16_t KeyRight = 0x4D00;
constexpr uint16_t KeyEnd = 0x4F00;
constexpr uint16_t KeyDel = 0x5300;

constexpr uint8_t CharBackspace = 8;
constexpr uint8_t CharEnter = 13;
constexpr uint8_t CharEsc = 27;

// Index of c in PieceLetters, or -1.
int PieceIndex(uint8_t c) {
  for (int i = 0; i < PieceTypeCount; ++i)
    if (uint8_t(PieceLetters[i]) == c) return i;
  return -1;
}

bool ModeIsPiece() {
  return Editor.Mode >= ModeWhite && Editor.Mode <= ModeBlack;
}
} // namespace

void EditLineKey(Event& ev) {
  const uint16_t k = ev.KeyCode;
  const uint8_t c = uint8_t(k & 0xFF);
  InputLineString& line = Editor.InputLine;

  if (c == 0) {
    switch (k) {
    case KeyHome: Editor.CursorPos = 1; break;
    case KeyLeft:
      if (Editor.CursorPos > 1) --Editor.CursorPos;
      break;
    case KeyRight:
      if (line.Length() >= Editor.CursorPos) ++Editor.CursorPos;
      break;
    case KeyEnd: Editor.CursorPos = int16_t(line.Length() + 1); break;
    case KeyDel: line.Delete(Editor.CursorPos); break;
    default: break;
    }
  } else if (c == CharEnter) {
    ExecuteLine();
  } else if (c == CharEsc) {
    Editor.Cancelled = 1;
    ResetInputLine();
  } else if (c == CharBackspace) {
    if (Editor.CursorPos > 1) {
      --Editor.CursorPos;
      line.Delete(Editor.CursorPos);
    }
  } else {
    if (line.Length() < Editor.CursorPos)
      line.Append(c); // dropped when the line is full
    else
      line[Editor.CursorPos] = c;
    ++Editor.CursorPos;
  }
  DrawInputLine();
}

void DrawInputLine() {
  HideCursor();
  if (Editor.FileNameEntry == 0) NormalizeLine();
  if (Editor.InputLine.Length() < Editor.CursorPos)
    Editor.CursorPos = int16_t(Editor.InputLine.Length() + 1);
  HideCursor(); // the filter's palette drawing shows the pointer on its way out
  SetDrawOp(opReplace);
  SetDrawColor(15);
  FillBox(Editor.FieldX, Editor.FieldY, 429, int16_t(Editor.FieldY + 20));
  SetDrawColor(0);
  SetTextAlign(0, 1);
  DrawText(int16_t(Editor.FieldX + 3), int16_t(Editor.FieldY + 10), Editor.InputLine.Ptr());
  ShowCursor();
}

void NormalizeLine() {
  InputLineString& line = Editor.InputLine;
  if (Editor.CursorPos > 3) Editor.CursorPos = 3;
  if (line.Length() == 0) return;

  if (ModeIsPiece()) {
    const uint8_t c1 = UpperCase(line[1]);
    const int piece = PieceIndex(c1);
    if (piece >= 0) {
      line[1] = c1;
      Editor.CurPiece = uint8_t(piece);
      DrawPalette();
    } else {
      line[1] = uint8_t(PieceLetters[Editor.CurPiece]);
    }
  } else if (Editor.Mode == ModeLetter) {
    Editor.CurLetter = line[1];
  } else if (Editor.Mode == ModeMark) {
    line[1] = 0;
    if (Editor.CursorPos == 1) Editor.CursorPos = 2;
  }
  if (line.Length() == 1) return;

  const uint8_t c2 = UpperCase(line[2]);
  if (ColumnOfFile(uint32_t(c2) + 32) >= 0) { // a file letter, in either case
    line[2] = uint8_t(c2 + 32);
  } else {
    line[2] = 0;
    Editor.CursorPos = 2;
  }
  if (line.Length() == 2) return;

  const uint8_t c3 = line[3];
  if (RowOfRank(c3) < 0) {
    line[3] = 0;
    Editor.CursorPos = 3;
  }
}

void ExecuteLine() {
  const InputLineString& line = Editor.InputLine;
  if (Editor.FileNameEntry == 1) {
    // A name the host cannot save under is refused as a failed save is: the prompt stays
    // open, and the host's reason goes to standard error.
    const char* refusal = Host.SaveNameRefusal(line.Ptr());
    if (refusal != nullptr) {
      Editor.Saved = 0;
      std::fprintf(stderr, "%s\n", refusal);
      return;
    }
    // A name ending in .svg, .pdf, .eps or .png saves that format; every other the PCX.
    const int format = PrintFormatOfName(line.Ptr());
    static ExportResult saved; // with a path of 4 KiB: kept off the stack
    saved = format < 0 ? ExportDiagramExplained(line.Ptr(), Diagram)
                       : SaveVectorDiagram(line.Ptr(), format, Diagram);
    Editor.Saved = saved.Ok ? 1 : 0;
    if (Editor.Saved == 0) {
      NoteFailedSave(saved); // the prompt stays open; the reason to stderr
      return;
    }
    // The file under the name the save gave it, its extension added.
    std::string name;
    for (int i = 1; i <= saved.File.Length(); ++i)
      AppendUtf8(name, Cp437ToUnicode[saved.File[i]]);
    Host.FileSaved(name.c_str());
    return;
  }
  // The filter has run after every change, so a file and a rank that are not code 0 are
  // a..h and 1..8; the range test keeps the square on the board all the same.
  if (line.Length() < 3) return;
  const uint8_t file = line[2], rank = line[3];
  if (ColumnOfFile(file) < 0 || RowOfRank(rank) < 0) return;
  const int16_t column = int16_t(ColumnOfFile(file));
  const int16_t row = int16_t(RowOfRank(rank));
  if (ModeIsPiece())
    SetSquare(row, column, Editor.CurColor, Editor.CurRotation, Editor.CurPiece);
  else if (Editor.Mode == ModeLetter)
    SetSquare(row, column, ColorNone, 0, Editor.CurLetter);
  else if (Editor.Mode == ModeMark)
    MarkSquare(row, column);
  Editor.CursorPos = 2;
}

void ResetInputLine() {
  Editor.InputLine.Clear();
  Editor.InputLine.Append(0);
  Editor.CursorPos = 1;
  if (Editor.Mode == ModeMark && Editor.FileNameEntry == 0) Editor.CursorPos = 2;
  DrawInputLine();
}

void ToggleLineCursor() {
  HideCursor();
  SetDrawColor(15);
  SetDrawOp(opXor);
  const int16_t x = int16_t(Editor.FieldX + 8 * Editor.CursorPos);
  const int16_t y = int16_t(Editor.FieldY + 18);
  DrawLine(int16_t(x - 5), y, int16_t(x + 2), y);
  SetDrawOp(opReplace);
  ShowCursor();
}

void BlinkTick(Event& ev) {
  if (ev.Command != 100) return;
  --Editor.BlinkCount;
  if (Editor.BlinkCount == 0) {
    ToggleLineCursor();
    Editor.BlinkCount = 9;
  }
}
