// A copy of all four video planes, visible page and off-screen memory, to compare a picture
// with what was there before.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/machine/vga.h"

// All 64 KB of all four planes, visible page and off-screen memory.
struct PlaneSnapshot {
  std::vector<uint32_t> Memory;
  PlaneSnapshot() : Memory(Vga.Memory, Vga.Memory + VgaPlaneBytes) {}
  uint8_t PixelAt(int x, int y) const {
    uint32_t word = Memory[y * 80 + x / 8];
    unsigned bit = 7 - (x & 7);
    return uint8_t(((word >> bit) & 1) | ((word >> (bit + 7)) & 2) | ((word >> (bit + 14)) & 4) |
                   ((word >> (bit + 21)) & 8));
  }
};
