// Display and fill primitives: the drawing state, the switch to 640 x 480 x 16 with the mouse
// driver's coordinate range, filled boxes through the horizontal span routine, and the painting
// of 1-bit bitmaps in write mode 3.
//
// Every primitive brackets its work with BeginFill or BeginPaint ... EndDraw: interrupts stay
// masked from the first register write until the default register state (write mode 0, Bit
// Mask FFh, Enable Set/Reset 0, function replace) is back, so the mouse driver's call-back never
// sees the Graphics Controller half set. Each screen byte is read before it is written, which
// loads the latches with the byte's old pixels.
#include "graphics/primitives.h"

#include "platform/machine/bios_video.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/vga.h"

uint8_t DrawColor = 15;
uint8_t DrawOp = opReplace;

static void SetGcRegister(uint8_t index, uint8_t value) {
  PortOut(GcIndexPort, index);
  PortOut(GcDataPort, value);
}

static uint8_t GetGcRegister(uint8_t index) {
  PortOut(GcIndexPort, index);
  return PortIn(GcDataPort);
}

void InitDisplay() {
  BiosSetVideoMode(VideoModeGraphics);
  // The driver counts eight units per screen pixel: 5112 = 639 x 8, 3832 = 479 x 8.
  MouseSetHorizontalRange(0, 5112);
  MouseSetVerticalRange(0, 3832);
  MouseSetMickeyRatio(1, 1);
}

void SetDrawColor(int16_t c) {
  DrawColor = uint8_t(c);
}

void SetDrawOp(int16_t op) {
  DrawOp = uint8_t(op);
}

// The function field sits in bits 3-4 of the Data Rotate register; rotation stays 0.
static uint8_t FunctionSelect() {
  return uint8_t(DrawOp << 3);
}

void BeginFill() {
  MaskInterrupts();
  SetGcRegister(GcSetReset, uint8_t(DrawColor & 0x0F));
  SetGcRegister(GcEnableSetReset, 0x0F);
  SetGcRegister(GcDataRotate, FunctionSelect());
}

void BeginPaint() {
  MaskInterrupts();
  SetGcRegister(GcSetReset, uint8_t(DrawColor & 0x0F));
  SetGcRegister(GcMode, uint8_t(GetGcRegister(GcMode) | 3));
  SetGcRegister(GcDataRotate, FunctionSelect());
}

void EndDraw() {
  SetGcRegister(GcMode, uint8_t(GetGcRegister(GcMode) & 0xFC));
  SetGcRegister(GcBitMask, 0xFF);
  SetGcRegister(GcEnableSetReset, 0);
  SetGcRegister(GcDataRotate, 0);
  UnmaskInterrupts();
}

// Read (loads the latches) and write back one screen byte; with Enable Set/Reset 0Fh the value
// written does not matter.
static void TouchByte(uint16_t address) {
  VgaRead(address);
  VgaWrite(address, 0xFF);
}

void FillSpan(int16_t x1, int16_t x2, int16_t y) {
  if (x1 > x2) return;
  uint8_t leftMask = uint8_t(0xFF >> (x1 & 7));
  uint8_t rightMask = uint8_t(0xFF << (7 - (x2 & 7)));
  // Arithmetic shifts: floor division by 8, as the byte columns are counted.
  int16_t firstColumn = int16_t(x1 >> 3);
  int16_t n = int16_t((x2 >> 3) - firstColumn);
  uint16_t a = uint16_t(int32_t(y) * 80 + firstColumn);
  if (n == 0) {
    SetGcRegister(GcBitMask, uint8_t(leftMask & rightMask));
    TouchByte(a);
    return;
  }
  // The Bit Mask changes at most three times: first byte, run of whole bytes, last byte.
  uint8_t current = leftMask;
  SetGcRegister(GcBitMask, current);
  TouchByte(a);
  if (n > 1) {
    if (current != 0xFF) {
      current = 0xFF;
      SetGcRegister(GcBitMask, current);
    }
    for (int16_t k = 1; k < n; ++k)
      TouchByte(uint16_t(a + k));
  }
  if (current != rightMask) SetGcRegister(GcBitMask, rightMask);
  TouchByte(uint16_t(a + n));
}

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  BeginFill();
  if (x1 < ClipLeft) x1 = ClipLeft;
  if (x2 > ClipRight) x2 = ClipRight;
  // Only the rows inside the clip rectangle; the corners are not reordered, so y1 > y2 fills
  // no row and x1 > x2 leaves every span empty.
  int32_t top = y1 < ClipTop ? ClipTop : y1;
  int32_t bottom = y2 > ClipBottom ? ClipBottom : y2;
  for (int32_t y = top; y <= bottom; ++y)
    FillSpan(x1, x2, int16_t(y));
  EndDraw();
}

void BlitBits(int16_t x, int16_t y, const uint8_t* data, int16_t bytesPerRow, int16_t rows,
              int16_t first, uint8_t firstMask, int16_t last, uint8_t lastMask) {
  BeginPaint();
  const unsigned shift = 8 - unsigned(x & 7); // x mod 8 in 0..7, also for negative x
  const int32_t column = x >> 3;              // floor(x / 8): x = -3 gives -1
  for (int32_t i = 0; i < rows; ++i) {
    // Byte addresses are 16-bit: a row that starts left of column 0 or ends at the right edge
    // touches bytes of the neighbouring row or of off-screen memory, never outside the planes.
    const int32_t base = (int32_t(y) + i) * 80 + column;
    const uint8_t* row = data + i * int32_t(bytesPerRow);
    for (int32_t j = first; j <= last; ++j) {
      uint8_t g = row[j];
      if (j == first) g &= firstMask;
      if (j == last) g &= lastMask;
      uint16_t value = uint16_t(g << shift);
      uint16_t address = uint16_t(base + j);
      VgaRead(address);
      VgaWrite(address, uint8_t(value >> 8));
      address = uint16_t(address + 1);
      VgaRead(address);
      VgaWrite(address, uint8_t(value));
    }
  }
  EndDraw();
}
