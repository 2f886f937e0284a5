// The two modal exchanges on top of the editor, each with its own event loop: the file-name
// prompt of the save command, and the quit confirmation shown when the diagram has unsaved
// changes. Both restore the screen and the editor state they change.
#pragma once
#include "input/events.h"

// Asks for a file name under the board and exports on Enter; returns when the diagram was
// saved or the prompt was cancelled with Esc. A failed export keeps the prompt open.
void PromptFileName();
// Asks "Trotzdem Beenden?"; returns with QuitRequested still 1 for "Ja", 0 for "Nein".
void ConfirmQuit();
// True when the event answers the confirmation; clears QuitRequested for "Nein".
bool CheckAnswer(const Event& ev);
