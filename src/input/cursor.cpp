// The software mouse pointer. A bitmap shape is painted with two BlitBits calls (black edge,
// then yellow body) after the 16 rows x 3 bytes under it have been copied, all four planes at
// once through the latches, to the save area in off-screen video memory; erasing copies them
// back. Shape 0 is instead a vertical and a horizontal exclusive-or line across the screen,
// which erase themselves when drawn again.
//
// Rows of the cell above the top of the screen (only the cross shape, hot spot row 7, reaches
// there, with the pointer in rows 0..6) are left out of saving, restoring and painting: their
// byte addresses would wrap around to the end of video memory, where the save area lies.
#include "input/cursor.h"

#include "graphics/lines.h"
#include "graphics/primitives.h"
#include "input/events.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/vga.h"

const CursorShape CrossShape = {
    {0xFC7F, 0xFC7F, 0xFC7F, 0xFC7F, 0xFC7F, 0xFC7F, 0x0001, 0x0001, 0x0001, 0xFC7F, 0xFC7F, 0xFC7F,
     0xFC7F, 0xFC7F, 0xFC7F, 0xFFFF},
    {0x0000, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x7FFC, 0x0100, 0x0100, 0x0100, 0x0100,
     0x0100, 0x0100, 0x0000, 0x0000},
    7,
    7,
};

const CursorShape ArrowShape = {
    {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x000F, 0x00FF,
     0x00FF, 0x187F, 0x387F, 0x7C3F},
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7FC0, 0x7E00, 0x7600,
     0x6600, 0x4300, 0x0300, 0x0180},
    0,
    0,
};

bool CursorVisible = false;
uint8_t CursorShapeNo = 0;
uint8_t CursorBits[32];
uint8_t OutlineBits[32];
int16_t HotX = 0, HotY = 0;
int16_t CursorX = 0, CursorY = 0;

constexpr int16_t CursorRows = 16;
constexpr uint16_t SavedBytesPerRow = 3;
constexpr uint16_t BytesPerLine = 80;
constexpr uint8_t OutlineColor = 0;
constexpr uint8_t BodyColor = 14;
constexpr uint8_t CrosshairColor = 15;

void SetCursorShape(int16_t n) {
  const CursorShape* shape = n == 1 ? &CrossShape : n == 2 ? &ArrowShape : nullptr;
  if (shape == nullptr && n != 0) return; // no such shape: keep the one selected
  CursorShapeNo = uint8_t(n);
  if (shape == nullptr) {
    HotX = 0;
    HotY = 0;
    return;
  }
  for (int i = 0; i < CursorRows; ++i) {
    uint16_t outline = uint16_t(~shape->ScreenMask[i]);
    CursorBits[2 * i] = uint8_t(shape->CursorMask[i] >> 8);
    CursorBits[2 * i + 1] = uint8_t(shape->CursorMask[i]);
    OutlineBits[2 * i] = uint8_t(outline >> 8);
    OutlineBits[2 * i + 1] = uint8_t(outline);
  }
  HotX = shape->HotX;
  HotY = shape->HotY;
}

void InitCursor() {
  SetCursorShape(2);
  CursorX = int16_t(-HotX);
  CursorY = int16_t(-HotY);
  MotionHook = TrackMouse;
}

void LatchCopy(uint16_t source, uint16_t destination, uint16_t count) {
  MaskInterrupts();
  PortOut(GcIndexPort, GcMode);
  uint8_t mode = PortIn(GcDataPort);
  PortOut(GcDataPort, uint8_t((mode & 0xFC) | 1)); // write mode 1: writes store the latches
  for (uint16_t k = 0; k < count; ++k) {
    VgaRead(uint16_t(source + k)); // loads the four latches
    VgaWrite(uint16_t(destination + k), 0);
  }
  PortOut(GcIndexPort, GcMode);
  PortOut(GcDataPort, mode);
  UnmaskInterrupts();
}

// The first row of the cell that lies on or below the top of the screen.
static int16_t FirstRowOnScreen(int16_t y) {
  return y < 0 ? int16_t(-y) : int16_t(0);
}

// Video offset of the saved bytes of cell row i; x / 8 rounds toward zero. Offsets are 16-bit
// and wrap, so for x = 639 the second and third byte are the start of the next scan line.
static uint16_t UnderOffset(int16_t x, int16_t y, int16_t i) {
  return uint16_t((y + i) * BytesPerLine + x / 8);
}

static uint16_t SaveOffset(int16_t i) {
  return uint16_t(CursorSaveArea + SavedBytesPerRow * i);
}

void SaveUnder(int16_t x, int16_t y) {
  for (int16_t i = FirstRowOnScreen(y); i < CursorRows; ++i)
    LatchCopy(UnderOffset(x, y, i), SaveOffset(i), SavedBytesPerRow);
}

void RestoreUnder(int16_t x, int16_t y) {
  for (int16_t i = FirstRowOnScreen(y); i < CursorRows; ++i)
    LatchCopy(SaveOffset(i), UnderOffset(x, y, i), SavedBytesPerRow);
}

void PaintCursor(int16_t x, int16_t y) {
  if (x < -16 || x > VgaWidth - 1) return;
  uint8_t shift = uint8_t(x & 7); // x mod 8, also for negative x
  int16_t first = 0, last = 1;
  uint8_t firstMask = 0xFF, lastMask = 0xFF;
  if (x < 0) {
    first = x < -8 ? 1 : 0;
    firstMask = uint8_t(0xFF >> (8 - shift)); // a shift by 8 gives 0
  }
  if (x > VgaWidth - 17) {
    last = x > VgaWidth - 9 ? 0 : 1;
    lastMask = uint8_t(0xFF << shift);
  }
  // Rows on the screen only: none above row 0, none below row 479.
  int16_t top = FirstRowOnScreen(y);
  int16_t rows = y > VgaHeight - CursorRows ? int16_t(VgaHeight - y) : CursorRows;
  rows = int16_t(rows - top);
  int16_t rowY = int16_t(y + top);
  SetDrawOp(opReplace);
  SetDrawColor(OutlineColor);
  BlitBits(x, rowY, OutlineBits + 2 * top, 2, rows, first, firstMask, last, lastMask);
  SetDrawColor(BodyColor);
  BlitBits(x, rowY, CursorBits + 2 * top, 2, rows, first, firstMask, last, lastMask);
}

// The crosshair: each pixel of the two lines becomes v xor 15; drawn again it is restored.
static void XorCrosshair() {
  SetDrawOp(opXor);
  SetDrawColor(CrosshairColor);
  DrawLine(CursorX, 0, CursorX, VgaHeight - 1);
  DrawLine(0, CursorY, VgaWidth - 1, CursorY);
}

void DrawCursor() {
  if (CursorShapeNo == 0) {
    XorCrosshair();
    return;
  }
  SaveUnder(CursorX, CursorY);
  PaintCursor(CursorX, CursorY);
}

void EraseCursor() {
  if (CursorShapeNo == 0) {
    XorCrosshair();
    return;
  }
  RestoreUnder(CursorX, CursorY);
}

void ShowCursor() {
  if (CursorVisible) return;
  CursorVisible = true;
  DrawCursor();
}

void HideCursor() {
  if (!CursorVisible) return;
  CursorVisible = false;
  EraseCursor();
}

void TrackMouse() {
  if (!CursorVisible) return; // a hidden cursor keeps its place
  EraseCursor();
  CursorX = int16_t(MouseX - HotX);
  CursorY = int16_t(MouseY - HotY);
  DrawCursor();
}
