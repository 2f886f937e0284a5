// The editor's modes. A mode is nothing but a handler table: switching modes copies a whole
// table over ActiveHandlers. The menu selection, the file-name prompt and start-up switch to
// them; main_loop.cpp puts them together from the handlers of the modes, above all of them.
#pragma once
#include "input/events.h"

extern const HandlerTable PieceModeHandlers;
extern const HandlerTable LetterModeHandlers;
extern const HandlerTable MarkModeHandlers;
extern const HandlerTable FileNameHandlers;
