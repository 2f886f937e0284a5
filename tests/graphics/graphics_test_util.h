// Helpers for the graphics tests: a random screen background, snapshots of the four planes,
// the pixels that differ from a snapshot, the pixel sets lines must paint (from their closed
// form, not from the walk), and the check of the Graphics Controller's default state.
#pragma once
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/machine/bios_video.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/vga.h"
#include "support/plane_snapshot.h"

using Pixel = std::pair<int, int>; // (x, y)
using PixelSet = std::set<Pixel>;

// Fills every byte of every plane (off-screen memory included) with random bits.
inline void FillRandomPlanes(uint32_t seed) {
  std::mt19937 rng(seed);
  for (uint32_t& w : Vga.Memory)
    w = uint32_t(rng());
}

// Visible pixels whose colour differs from the snapshot.
inline PixelSet ChangedPixels(const PlaneSnapshot& before) {
  PixelSet changed;
  for (int a = 0; a < VgaVisibleBytes; ++a) {
    if (Vga.Memory[a] == before.Memory[a]) continue;
    int y = a / 80, x0 = (a % 80) * 8;
    for (int k = 0; k < 8; ++k)
      if (VgaPixel(x0 + k, y) != before.PixelAt(x0 + k, y)) changed.insert({x0 + k, y});
  }
  return changed;
}

// True when no byte beyond the visible page differs from the snapshot.
inline bool OffScreenUnchanged(const PlaneSnapshot& before) {
  return std::memcmp(Vga.Memory + VgaVisibleBytes, before.Memory.data() + VgaVisibleBytes,
                     (VgaPlaneBytes - VgaVisibleBytes) * sizeof(uint32_t)) == 0;
}

// The colour a write operation gives: 0 replace, 1 AND, 2 OR, 3 XOR.
inline uint8_t Combine(uint8_t old, uint8_t colour, int op) {
  switch (op) {
  case 1: return uint8_t(old & colour);
  case 2: return uint8_t(old | colour);
  case 3: return uint8_t(old ^ colour);
  default: return colour;
  }
}

// Every visible pixel: inside `painted` it is the old colour combined with colour by op,
// elsewhere the old colour. Off-screen memory must be untouched too.
inline void ExpectPainted(const PlaneSnapshot& before, const PixelSet& painted, uint8_t colour,
                          int op) {
  int wrong = 0;
  for (int y = 0; y < VgaHeight; ++y)
    for (int x = 0; x < VgaWidth; ++x) {
      uint8_t old = before.PixelAt(x, y);
      uint8_t want = painted.count({x, y}) ? Combine(old, colour, op) : old;
      if (VgaPixel(x, y) != want && wrong++ < 10)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(VgaPixel(x, y))
                      << ", expected " << int(want);
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(OffScreenUnchanged(before));
}

inline int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
inline int CeilDiv(int a, int b) {
  return -FloorDiv(-a, b);
}

// The pixels of the line between two on-screen points: from the left end, the row changes only
// when the exact line has fully reached it (shallow lines); steep lines take the ceiling.
inline PixelSet LinePixels(int x1, int y1, int x2, int y2) {
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  PixelSet p;
  int adx = x2 - x1, ady = y2 > y1 ? y2 - y1 : y1 - y2, s = y2 > y1 ? 1 : -1;
  if (adx >= ady) {
    for (int n = 0; n <= adx; ++n)
      p.insert({x1 + n, y1 + s * (adx ? FloorDiv(n * ady, adx) : 0)});
  } else {
    for (int m = 0; m <= ady; ++m)
      p.insert({x1 + CeilDiv(m * adx, ady), y1 + s * m});
  }
  return p;
}

inline uint8_t GcRegister(uint8_t index) {
  PortOut(GcIndexPort, index);
  return PortIn(GcDataPort);
}

// Write mode 0 (other Mode bits as given), Bit Mask FFh, Enable Set/Reset 0, function replace
// with rotation 0, interrupts allowed again.
inline void ExpectDefaultGc(uint8_t modeOtherBits = 0) {
  EXPECT_EQ(GcRegister(GcMode), modeOtherBits);
  EXPECT_EQ(GcRegister(GcBitMask), 0xFF);
  EXPECT_EQ(GcRegister(GcEnableSetReset), 0);
  EXPECT_EQ(GcRegister(GcDataRotate), 0);
  EXPECT_FALSE(InterruptsMasked());
}

// A fresh display in mode 12h.
class GraphicsTest : public ::testing::Test {
protected:
  void SetUp() override { BiosSetVideoMode(VideoModeGraphics); }
};
