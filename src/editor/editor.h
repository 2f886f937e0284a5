// The editor as a whole: start-up, the main loop, and the switch back to text mode at the end.
#pragma once

// Runs the editor from start-up to the end of the main loop and the text mode set. The caller
// ends the program (exit code 0) afterwards.
void RunEditor();

// The start-up from the text font to the pointer shown: everything before the main loop.
void StartEditor();
