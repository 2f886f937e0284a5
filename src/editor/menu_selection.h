// The menu selection: a menu item chosen by a press on the menu or by its Alt hot key, which
// switches the mode or runs rotate, save or quit.
#pragma once
#include "input/events.h"
#include <cstdint>

// Carries out menu item 0..7: a mode, rotate, save or quit.
void SelectMenuItem(uint8_t item);
// Selects the menu item under a press, if any.
void MenuHitTest(Event& ev);
// The key handler of the edit modes: the eight Alt hot keys, then the command line.
void HotKeyHandler(Event& ev);
