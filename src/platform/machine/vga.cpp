#include "platform/machine/vga.h"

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
  uint8_t any = uint8_t(diff | (diff >> 8) | (diff >> 16) | (diff >> 24));
  return uint8_t(~any);
}

void PortOut(uint16_t port, uint8_t value) {
  if (port == GcIndexPort) {
    Vga.Index = value & 0x0F;
  } else if (port == GcDataPort) {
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
  DecodeRegisters();
  Vga.Dirty = true;
}

uint8_t VgaPixel(int x, int y) {
  if (x < 0 || x >= VgaWidth || y < 0 || y >= VgaHeight) return 0;
  uint32_t word = Vga.Memory[y * 80 + x / 8];
  unsigned bit = 7 - (x & 7);
  return uint8_t(((word >> bit) & 1) | ((word >> (bit + 7)) & 2) | ((word >> (bit + 14)) & 4) |
                 ((word >> (bit + 21)) & 8));
}

namespace {
// The 32-bit pixels of four neighbouring pixels for every combination of their plane bits. The
// key holds the four planes' nibbles side by side: bits 4p..4p+3 are plane p's bits of the four
// pixels, bit 4p+3 the leftmost. 65,536 entries of 16 bytes: a frame is two look-ups and two
// 16-byte copies per byte address, and a screen of a few colours uses only a few entries.
struct QuadTable {
  uint32_t Pixels[65536][4];
  QuadTable() {
    for (uint32_t key = 0; key < 65536; ++key)
      for (int i = 0; i < 4; ++i) {
        uint32_t color = 0;
        for (int p = 0; p < 4; ++p)
          color |= ((key >> (4 * p + 3 - i)) & 1) << p;
        Pixels[key][i] = VgaPalette[color];
      }
  }
};
const QuadTable Quads;

// The keys of the left and the right four pixels of two byte addresses at once, from their
// words side by side in one 64-bit value: keys[0], [1] for the first address, [2], [3] for the
// second.
inline void QuadKeys(uint64_t words, uint32_t keys[4]) {
  constexpr uint64_t Nibbles = 0x0F0F0F0F0F0F0F0Full;
  const uint64_t left = (words >> 4) & Nibbles; // plane p's nibble in byte p of each word
  const uint64_t right = words & Nibbles;
  const uint64_t leftPairs = left | (left >> 4); // planes 0, 1 in byte 0 of a word, 2, 3 in byte 2
  const uint64_t rightPairs = right | (right >> 4);
  keys[0] = uint32_t((leftPairs & 0xFF) | ((leftPairs >> 8) & 0xFF00));
  keys[1] = uint32_t((rightPairs & 0xFF) | ((rightPairs >> 8) & 0xFF00));
  keys[2] = uint32_t(((leftPairs >> 32) & 0xFF) | ((leftPairs >> 40) & 0xFF00));
  keys[3] = uint32_t(((rightPairs >> 32) & 0xFF) | ((rightPairs >> 40) & 0xFF00));
}
} // namespace

void VgaConvertFrame(uint32_t* out) {
  static_assert(VgaVisibleBytes % 2 == 0);
  for (uint32_t a = 0; a < VgaVisibleBytes; a += 2) {
    uint64_t words;
    std::memcpy(&words, &Vga.Memory[a], 8);
    uint32_t keys[4];
    QuadKeys(words, keys);
    std::memcpy(out, Quads.Pixels[keys[0]], 16);
    std::memcpy(out + 4, Quads.Pixels[keys[1]], 16);
    std::memcpy(out + 8, Quads.Pixels[keys[2]], 16);
    std::memcpy(out + 12, Quads.Pixels[keys[3]], 16);
    out += 16;
  }
}
