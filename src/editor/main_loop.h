// The editor's frame: the four mode tables, the main loop that hands each event to the active
// table, and the menu selection reached by a press on the menu or by an Alt hot key.
#pragma once
#include "input/events.h"
#include <cstdint>

// A mode is nothing but a handler table; switching modes copies a whole table over
// ActiveHandlers.
extern const HandlerTable PieceModeHandlers;
extern const HandlerTable LetterModeHandlers;
extern const HandlerTable MarkModeHandlers;
extern const HandlerTable FileNameHandlers;

// Calls the entry of ActiveHandlers that the event's kind selects.
void DispatchEvent(Event& ev);
// Fetches and dispatches events until quit is chosen and stands.
void MainLoop();
// Carries out menu item 0..7: a mode, rotate, save or quit.
void SelectMenuItem(uint8_t item);
// Selects the menu item under a press, if any.
void MenuHitTest(Event& ev);
// The key handler of the edit modes: the eight Alt hot keys, then the command line.
void HotKeyHandler(Event& ev);
