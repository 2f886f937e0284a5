// Mouse editing: the press handlers of the three edit modes. A press on a square places or
// clears a piece or character, or marks or unmarks the square; in a piece mode a press on the
// palette selects the piece type. Every handler first lets the menu take the press.
#pragma once
#include "input/events.h"

void PieceModePress(Event& ev);
void LetterModePress(Event& ev);
void MarkModePress(Event& ev);
