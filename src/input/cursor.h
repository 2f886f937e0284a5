// The software mouse pointer: a 16 x 16 shape painted over the picture with the pixels under it
// kept in off-screen video memory, or (shape 0) two full-screen exclusive-or lines. Drawing by
// other parts is bracketed by HideCursor and ShowCursor; the pointer follows the mouse through
// the event source's MotionHook.
#pragma once
#include <cstdint>

void InitCursor();
void ShowCursor();
void HideCursor();
void SetCursorShape(int16_t n); // 0 crosshair, 1 cross, 2 arrow; other numbers change nothing
void TrackMouse();

// A bitmap shape: 16 screen-mask words, 16 cursor-mask words (bit 15 the leftmost pixel), and
// the hot spot. Screen-mask 0-bits are painted in colour 0, cursor-mask 1-bits then in colour 14.
struct CursorShape {
  uint16_t ScreenMask[16];
  uint16_t CursorMask[16];
  int16_t HotX, HotY;
};
extern const CursorShape CrossShape; // shape 1, hot spot (7, 7)
extern const CursorShape ArrowShape; // shape 2, hot spot (0, 0)

// The cursor's own video memory beyond the visible page: 16 rows of 3 bytes in all four planes.
constexpr uint16_t CursorSaveArea = 0xFFD0;

extern bool CursorVisible;
extern uint8_t CursorShapeNo;
extern uint8_t CursorBits[32];  // cursor mask, 2 bytes per row in screen order
extern uint8_t OutlineBits[32]; // inverted screen mask, same order
extern int16_t HotX, HotY;
extern int16_t CursorX, CursorY; // top-left pixel of the 16 x 16 cell (shape 0: the crossing)

// Drawing steps, visible for tests.
void LatchCopy(uint16_t source, uint16_t destination, uint16_t count);
void SaveUnder(int16_t x, int16_t y);
void RestoreUnder(int16_t x, int16_t y);
void PaintCursor(int16_t x, int16_t y);
void DrawCursor();
void EraseCursor();
