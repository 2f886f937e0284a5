// The conversion of the visible page into the window's 32-bit pixels: every pixel must come out
// as the palette colour of the colour number that its four plane bits give.
#include "platform/machine/vga.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Each pixel checked against VgaPixel, which reads the planes bit by bit.
void ExpectFrameMatchesPixels() {
  std::vector<uint32_t> frame(VgaWidth * VgaHeight);
  VgaConvertFrame(frame.data());
  int wrong = 0;
  for (int y = 0; y < VgaHeight; ++y)
    for (int x = 0; x < VgaWidth; ++x)
      if (frame[size_t(y) * VgaWidth + x] != VgaPalette[VgaPixel(x, y)]) {
        if (wrong < 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") colour " << int(VgaPixel(x, y));
        ++wrong;
      }
  EXPECT_EQ(wrong, 0);
}

TEST(FrameConversion, EveryPixelIsThePaletteColourOfItsPlaneBits) {
  // Planes of noise: every colour at every bit position of a byte, next to every other.
  uint32_t state = 12345;
  for (uint32_t& word : Vga.Memory) {
    state = state * 1664525u + 1013904223u;
    word = state;
  }
  ExpectFrameMatchesPixels();
}

} // namespace
