// The software mouse pointer: a 16 x 16 shape painted over the picture with the pixels under it
// kept in off-screen video memory, or (shape 0) two full-screen exclusive-or lines. Drawing by
// other parts is bracketed by HideCursor and ShowCursor; the pointer follows the mouse through
// the event source's MotionHook.
#pragma once
#include <cstdint>

void InitCursor();
void ShowCursor();
void HideCursor();
void SetCursorShape(int16_t n);
void TrackMouse();
