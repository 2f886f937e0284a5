// The web host: the editor in a browser page, compiled to WebAssembly. The page's canvas is the
// display, its key and mouse events are the keyboard and the mouse, and the wall clock is the
// BIOS tick count, as in the window host.
#pragma once

// Installs the web host. The page (web/index.html) feeds the events through the functions
// below and shows the pictures the host hands it.
void StartWebHost();

// Called by the page's script, between two polls of the program.
extern "C" {
// A key went down: usage is the USB HID usage code of the physical key (from the event's
// code), letter the lower-case letter the layout puts on it (0 for none), mods the KeyMod bits,
// text the UTF-8 bytes of the character the key types, first byte lowest
// (0 for none).
void WebKeyDown(int usage, int letter, int mods, int text);
// The pointer is at screen pixel x, y with these buttons down (MouseLeftButton ...).
void WebMouse(int x, int y, int buttons);
// The page lost the focus: buttons held are let go.
void WebFocusLost();
// 1 when the program has taken every event, shown its latest picture and sleeps until the next
// event or tick.
int WebIdle();
// The board's position text, for the copy button (ProgramAnswers, see program_host.h).
const char* WebPositionText();
// 1 when the board has changes no save has kept (ProgramAnswers::Unsaved).
int WebUnsaved();
// The board counts as unsaved from now on (a board the page brought back).
void WebMarkUnsaved();
// 1 when the position the page started the program with could not be opened.
int WebOpenFailed();
// Milliseconds of one full redraw, the average of count; -1 when the program gave no answer.
double WebTimeFullRedraws(int count);
}
