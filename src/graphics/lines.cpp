// Straight lines and rectangle outlines. A line is clipped by moving its endpoints along the
// slope of the unclipped segment with rounded integer arithmetic, then drawn from its left end
// by an error-term walk that collects the pixels of one screen byte in a mask and paints them
// with a single read and write in write mode 3. Horizontal lines go through the span routine.
#include "graphics/lines.h"

#include "graphics/primitives.h"
#include "platform/machine/vga.h"

// (p + d/2) / d, both halving and division truncating toward zero; p is a 32-bit product.
static int16_t ScaledStep(int32_t p, int16_t d) {
  return int16_t((p + d / 2) / d);
}

bool ClipLine(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  // The slope of the unclipped segment, used by every pass.
  const int16_t dx = int16_t(x2 - x1);
  const int16_t dy = int16_t(y2 - y1);
  // A pass divides by dx only when the endpoints lie on both sides of a vertical bound (so
  // dx != 0), and by dy only for a horizontal bound.
  if (x1 < ClipLeft) {
    if (x2 < ClipLeft) return false;
    y1 = int16_t(y2 + ScaledStep(int32_t(dy) * (ClipLeft - x2), dx));
    x1 = ClipLeft;
  }
  if (x2 < ClipLeft) {
    y2 = int16_t(y1 + ScaledStep(int32_t(dy) * (ClipLeft - x1), dx));
    x2 = ClipLeft;
  }
  if (x1 > ClipRight) {
    if (x2 > ClipRight) return false;
    y1 = int16_t(y2 + ScaledStep(int32_t(dy) * (ClipRight - x2), dx));
    x1 = ClipRight;
  }
  if (x2 > ClipRight) {
    y2 = int16_t(y1 + ScaledStep(int32_t(dy) * (ClipRight - x1), dx));
    x2 = ClipRight;
  }
  if (y1 < ClipTop) {
    if (y2 < ClipTop) return false;
    x1 = int16_t(x2 + ScaledStep(int32_t(dx) * (ClipTop - y2), dy));
    y1 = ClipTop;
  }
  if (y2 < ClipTop) {
    x2 = int16_t(x1 + ScaledStep(int32_t(dx) * (ClipTop - y1), dy));
    y2 = ClipTop;
  }
  if (y1 > ClipBottom) {
    if (y2 > ClipBottom) return false;
    x1 = int16_t(x2 + ScaledStep(int32_t(dx) * (ClipBottom - y2), dy));
    y1 = ClipBottom;
  }
  if (y2 > ClipBottom) {
    x2 = int16_t(x1 + ScaledStep(int32_t(dx) * (ClipBottom - y1), dy));
    y2 = ClipBottom;
  }
  return true;
}

// Screen byte of a pixel and its bit in that byte.
static uint16_t PixelByte(int16_t x, int16_t y) {
  return uint16_t(int32_t(y) * 80 + (x >> 3));
}
static uint8_t PixelBit(int16_t x) {
  return uint8_t(0x80 >> (x & 7));
}

static void PaintByte(uint16_t address, uint8_t mask) {
  VgaRead(address);
  VgaWrite(address, mask);
}

void PlotLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (x2 < x1) {
    int16_t t = x1;
    x1 = x2;
    x2 = t;
    t = y1;
    y1 = y2;
    y2 = t;
  }
  if (y1 == y2) {
    BeginFill();
    FillSpan(x1, x2, y1);
    EndDraw();
    return;
  }
  const int32_t adx = int32_t(x2) - x1;
  const int32_t ady = y2 > y1 ? int32_t(y2) - y1 : int32_t(y1) - y2;
  const int16_t rowStep = y2 > y1 ? 1 : -1;
  const int16_t byteStep = y2 > y1 ? 80 : -80;

  BeginPaint();
  int16_t px = x1;
  int16_t py = y1;
  uint16_t address = PixelByte(px, py);
  uint8_t pending = PixelBit(px);
  int32_t e = 0;
  for (;;) {
    const uint16_t before = address;
    if (e < adx) {
      ++px;
      e += ady;
      if ((px & 7) == 0) address = uint16_t(address + 1);
    }
    if (e >= adx) {
      py = int16_t(py + rowStep);
      e -= adx;
      address = uint16_t(address + byteStep);
    }
    if (address != before) {
      PaintByte(before, pending);
      pending = 0;
    }
    pending |= PixelBit(px);
    if (px == x2 && py == y2) break;
  }
  PaintByte(address, pending);
  EndDraw();
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  int16_t cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
  if (!ClipLine(cx1, cy1, cx2, cy2)) return;
  // The rounding of a later pass can leave an endpoint one pixel outside the rectangle
  // ((189, -272)-(647, 493) comes out as (353, 0)-(640, 479)). Such an endpoint is pulled back
  // onto the edge, so the line still ends where it leaves the screen and no pixel lands in the
  // next row or in off-screen memory.
  auto clampTo = [](int16_t& v, int16_t lo, int16_t hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
  };
  clampTo(cx1, ClipLeft, ClipRight);
  clampTo(cx2, ClipLeft, ClipRight);
  clampTo(cy1, ClipTop, ClipBottom);
  clampTo(cy2, ClipTop, ClipBottom);
  PlotLine(cx1, cy1, cx2, cy2);
}

void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawLine(x1, y1, x2, y1);
  DrawLine(x2, y1, x2, y2);
  DrawLine(x2, y2, x1, y2);
  DrawLine(x1, y2, x1, y1);
}
