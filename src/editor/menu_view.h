// The controls at the right of the screen: the light-cyan panel with the eight menu items and
// their hot letters, the selection frame, the command field and the piece palette
// (palette_view.h). Also the places of the items, for drawing them and for the presses that
// select them, and the label drawing that the quit dialog's buttons use.
#pragma once
#include <cstdint>

// A rectangle on screen, both corners included.
struct MenuRect {
  int16_t Left, Top, Right, Bottom;
};

// The rectangle of menu item 0 .. MenuItemCount - 1 (editor_state.h); neighbouring items share
// their border row.
MenuRect MenuItemRect(int item);
// The menu item that a press at (x, y) selects, or -1: the item's rectangle without its right
// column and bottom row.
int MenuItemAt(int x, int y);

// Draws the whole right side: panel, items, command field, selection frame, palette.
void DrawMenu();
// Draws the outline of item Mode in the current colour and write operation: with exclusive-or
// it puts the selection frame on the item or takes it off again.
void DrawSelectionFrame();
// Draws a label left-aligned at x, vertically centred on y, in colour 0 with its hot letter
// (the first capital A..Z before the last character, else the last character) in highlight.
// Does not hide the pointer; its callers do.
void DrawLabel(int16_t x, int16_t y, const uint8_t* text, uint8_t highlight);
