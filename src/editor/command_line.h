// The command line: the small input field under the menu in which squares are edited from the
// keyboard (piece letter, file, rank, Enter), and which the save prompt moves and widens for
// the file name. Covers the editing keys, the filter that keeps a square command well-formed
// after every change, the execution on Enter, the field's drawing and its blinking underline.
#pragma once
#include "input/events.h"

// Handles one key event: editing keys, Enter, Esc, Backspace, characters; redraws the field.
void EditLineKey(Event& ev);
// Handles one tick event: the underline changes every 9 ticks.
void BlinkTick(Event& ev);
// Filters the line (outside the prompt) and draws the field, with the pointer hidden.
void DrawInputLine();
// The filter: piece letter / character / blank in position 1, file a..h in 2, rank 1..8 in 3;
// a wrong file or rank becomes code 0 with the cursor put on it.
void NormalizeLine();
// Runs the line on Enter: the export in the prompt, otherwise a complete square command.
void ExecuteLine();
// Sets the line back to one blank character and redraws it.
void ResetInputLine();
// Draws or removes the underline under the cursor's cell (exclusive-or).
void ToggleLineCursor();
