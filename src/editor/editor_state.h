// The editor's data: the one diagram board, the one record of current choices and flags, and
// the menu labels. Every other editor module reads or writes this state; the operations that
// change the board are in square_edits.h, the board view draws it and the export renders it
// into a file.
#pragma once
#include "board/board.h"
#include "platform/machine/short_string.h"
#include <cstdint>

// The numbering of the eight menu items. Only 0..4 are modes and are ever stored in Mode; 5..7
// are commands that act at once.
enum EditMode : uint8_t {
  ModeWhite = 0,
  ModeNeutral = 1,
  ModeBlack = 2,
  ModeLetter = 3,
  ModeMark = 4,
  ItemRotate = 5,
  ItemSave = 6,
  ItemQuit = 7,
};
constexpr int MenuItemCount = ItemQuit + 1;

constexpr int InputLineMax = 48;
using InputLineString = ShortString<InputLineMax>;
using LabelString = ShortString<10>;

struct EditorState {
  uint8_t CurColor = 0;    // colour of newly placed pieces, 0..2
  uint8_t CurRotation = 0; // rotation of new pieces and of the palette images, 0..3
  uint8_t CurPiece = 0;    // selected piece type 0..5
  int16_t Mode = 0;        // selected mode 0..4, also the item with the selection frame
  uint8_t CurLetter = 0;   // character placed in letter mode
  InputLineString InputLine = {{1, 'K'}}; // the command line; the file name in the prompt
  int16_t CursorPos = 2;                  // cursor position in InputLine, from 1
  int16_t FieldX = 399;                   // top-left corner of the input field on screen
  int16_t FieldY = 240;
  int16_t RedrawRow = -1; // redraw centre; -1 = the whole board
  int16_t RedrawCol = -1;
  uint8_t QuitRequested = 0; // the user chose quit
  uint8_t Saved = 1;         // no change since the last successful export
  uint8_t Cancelled = 0;     // Esc was pressed; ends the file-name prompt
  uint8_t FileNameEntry = 0; // the file-name prompt is active
  uint8_t BlinkCount = 9;    // tick events left until the input-line cursor blinks
};

extern EditorState Editor;
extern Board Diagram;

// "Weiß", "Neutral", "Schwarz", "Zeichen", "Markieren", "Drehen", "sPeichern", "Beenden" in
// code page 437.
extern const LabelString MenuLabels[MenuItemCount];
