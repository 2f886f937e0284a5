/*
 * Emulates the Graphics Controller registers over planar video memory and converts the visible
 * page to 32-bit pixels. A register write through PortOut ends in DecodeRegisters, which refreshes
 * the expanded values that VgaRead and VgaWrite work from; they go stale if Regs changes without
 * it. VgaPixel and VgaConvertFrame only read Memory, leaving the latches and Dirty alone.
 */
#include "platform/vga.h"

#include <cstring>

VgaAdapter Vga;

const uint32_t VgaPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

static void DecodeRegisters() {
  Vga.SetReset32 = SpreadPlanes(Vga.Regs[GcSetReset]);
  Vga.EnableSetReset32 = SpreadPlanes(Vga.Regs[GcEnableSetReset]);
  Vga.BitMask32 = uint32_t(Vga.Regs[GcBitMask]) * 0x01010101u;
  Vga.WriteMode = Vga.Regs[GcMode] & 3;
  Vga.ReadCompare = (Vga.Regs[GcMode] & 8) != 0;
  Vga.Function = (Vga.Regs[GcDataRotate] >> 3) & 3;
  Vga.Rotate = Vga.Regs[GcDataRotate] & 7;
  Vga.ReadShift = uint8_t(8 * (Vga.Regs[GcReadMapSelect] & 3));
}

uint8_t VgaReadCompare(uint32_t word) {
  // A pixel reads as 1 where every plane that is not "don't care" matches the compare colour.
  uint32_t care = SpreadPlanes(Vga.Regs[GcColorDontCare]);
  uint32_t diff = (word ^ SpreadPlanes(Vga.Regs[GcColorCompare])) & care;
  // Folds the planes together: a mismatch in one plane is enough to make the pixel read 0.
  uint8_t any = uint8_t(diff | (diff >> 8) | (diff >> 16) | (diff >> 24));
  return uint8_t(~any);
}

void PortOut(uint16_t port, uint8_t value) {
  if (port == GcIndexPort) {
    Vga.Index = value & 0x0F;
  } else if (port == GcDataPort) {
    // The index can be 9 to 15; data written there is dropped.
    if (Vga.Index <= GcBitMask) {
      Vga.Regs[Vga.Index] = value;
      DecodeRegisters();
    }
  }
}

uint8_t PortIn(uint16_t port) {
  if (port == GcIndexPort) return Vga.Index;
  if (port == GcDataPort) return Vga.Index <= GcBitMask ? Vga.Regs[Vga.Index] : 0xFF;
  return 0xFF;
}

void VgaResetForMode() {
  std::memset(Vga.Memory, 0, sizeof Vga.Memory);
  std::memset(Vga.Regs, 0, sizeof Vga.Regs);
  Vga.Regs[GcMisc] = 0x05; // graphics mode, memory at A000h
  Vga.Regs[GcColorDontCare] = 0x0F;
  Vga.Regs[GcBitMask] = 0xFF;
  Vga.Index = 0;
  Vga.Latches = 0;
  // Has to follow the register defaults, or VgaWrite would keep using the earlier mask and write
  // mode.
  DecodeRegisters();
  Vga.Dirty = true;
}

uint8_t VgaPixel(int x, int y) {
  if (x < 0 || x >= VgaWidth || y < 0 || y >= VgaHeight) return 0;
  uint32_t word = Vga.Memory[y * 80 + x / 8];
  unsigned bit = 7 - (x & 7);
  // Plane p's bit sits at 8p + bit, so shifting by 7p + bit leaves it at place p. For x = 10, bit
  // is 5 and plane 2 shifts by 19.
  return uint8_t(((word >> bit) & 1) | ((word >> (bit + 7)) & 2) | ((word >> (bit + 14)) & 4) |
                 ((word >> (bit + 21)) & 8));
}

namespace {
// For each value of one plane byte, eight colour-index bytes holding that plane's bit 0 or 1,
// leftmost pixel in the lowest byte.
struct SpreadTable {
  uint64_t Entry[256];
  SpreadTable() {
    for (int b = 0; b < 256; ++b) {
      uint64_t v = 0;
      for (int k = 0; k < 8; ++k)
        if (b & (0x80 >> k)) v |= uint64_t(1) << (8 * k);
      // For b = 0x81 the entry is 0x0100000000000001, the first and last pixels set.
      Entry[b] = v;
    }
  }
};
const SpreadTable Spread;
} // namespace

void VgaConvertFrame(uint32_t* out) {
  for (uint32_t a = 0; a < VgaVisibleBytes; ++a) {
    uint32_t w = Vga.Memory[a];
    // Shifting each entry by its plane number gathers pixel k's colour in byte k; no shift exceeds
    // 3, so bytes never overlap.
    uint64_t idx = Spread.Entry[w & 0xFF] | (Spread.Entry[(w >> 8) & 0xFF] << 1) |
                   (Spread.Entry[(w >> 16) & 0xFF] << 2) | (Spread.Entry[w >> 24] << 3);
    for (int k = 0; k < 8; ++k) out[k] = VgaPalette[(idx >> (8 * k)) & 0x0F];
    out += 8;
  }
}
