// The VGA adapter in mode 12h as the drawing code sees it: four planes of 64 KB video memory,
// the Graphics Controller behind ports 3CEh/3CFh, and the four latches.
//
// The planes are kept interleaved: one 32-bit word per byte address, byte p of the word holding
// plane p. A read loads all four latches with one load, and every write mode becomes a handful
// of 32-bit operations on the word. Reads and writes are inline because the primitives call
// them once per screen byte.
#pragma once
#include <cstdint>

constexpr uint16_t GcIndexPort = 0x3CE;
constexpr uint16_t GcDataPort = 0x3CF;
constexpr uint32_t VgaPlaneBytes = 65536;
constexpr uint16_t VgaVisibleBytes = 38400; // 80 bytes per row x 480 rows
constexpr int VgaWidth = 640;
constexpr int VgaHeight = 480;

// Graphics Controller register numbers.
enum : uint8_t {
  GcSetReset = 0,
  GcEnableSetReset = 1,
  GcColorCompare = 2,
  GcDataRotate = 3,
  GcReadMapSelect = 4,
  GcMode = 5,
  GcMisc = 6,
  GcColorDontCare = 7,
  GcBitMask = 8,
};

struct VgaAdapter {
  uint32_t Memory[VgaPlaneBytes]; // interleaved planes, byte p of each word = plane p
  uint32_t Latches;               // byte p = latch of plane p
  uint8_t Index;                  // Graphics Controller index register
  uint8_t Regs[9];                // Graphics Controller registers 0..8
  // Decoded from the registers on every register write.
  uint32_t SetReset32;       // Set/Reset bits spread to 00h/FFh per plane
  uint32_t EnableSetReset32; // Enable Set/Reset bits spread the same way
  uint32_t BitMask32;        // Bit Mask repeated in all four planes
  uint8_t WriteMode;         // Mode bits 0-1
  uint8_t Function;          // Data Rotate bits 3-4: 0 replace, 1 AND, 2 OR, 3 XOR
  uint8_t Rotate;            // Data Rotate bits 0-2
  uint8_t ReadShift;         // 8 x Read Map Select
  bool ReadCompare;          // Mode bit 3: read mode 1
  bool DisplayOpen;          // mode 12h is set
  bool Dirty;                // a visible byte was written since the host last looked
};

extern VgaAdapter Vga;

// Spreads the low four bits of v into a word: bit p set gives byte p = FFh.
constexpr uint32_t SpreadPlanes(uint8_t v) {
  return ((v & 1) ? 0x000000FFu : 0) | ((v & 2) ? 0x0000FF00u : 0) | ((v & 4) ? 0x00FF0000u : 0) |
         ((v & 8) ? 0xFF000000u : 0);
}

uint8_t VgaReadCompare(uint32_t word); // read mode 1, rarely used

// A CPU read of video memory at offset (within segment A000h): loads the latches.
inline uint8_t VgaRead(uint16_t offset) {
  uint32_t word = Vga.Memory[offset];
  Vga.Latches = word;
  if (Vga.ReadCompare) return VgaReadCompare(word);
  return uint8_t(word >> Vga.ReadShift);
}

inline uint32_t VgaAlu(uint32_t data, uint32_t latches) {
  switch (Vga.Function) {
  case 1: return data & latches;
  case 2: return data | latches;
  case 3: return data ^ latches;
  default: return data;
  }
}

inline uint8_t VgaRotate(uint8_t v) {
  unsigned r = Vga.Rotate;
  return r ? uint8_t((v >> r) | (v << (8 - r))) : v;
}

// A CPU write of value to video memory at offset, through the current write mode.
inline void VgaWrite(uint16_t offset, uint8_t value) {
  uint32_t latches = Vga.Latches;
  uint32_t result;
  switch (Vga.WriteMode) {
  case 0: {
    uint32_t cpu = uint32_t(VgaRotate(value)) * 0x01010101u;
    uint32_t data = (Vga.SetReset32 & Vga.EnableSetReset32) | (cpu & ~Vga.EnableSetReset32);
    uint32_t mask = Vga.BitMask32;
    result = (VgaAlu(data, latches) & mask) | (latches & ~mask);
    break;
  }
  case 1: result = latches; break;
  case 2: {
    uint32_t mask = Vga.BitMask32;
    result = (VgaAlu(SpreadPlanes(value), latches) & mask) | (latches & ~mask);
    break;
  }
  default: {
    uint32_t mask = Vga.BitMask32 & (uint32_t(VgaRotate(value)) * 0x01010101u);
    result = (VgaAlu(Vga.SetReset32, latches) & mask) | (latches & ~mask);
    break;
  }
  }
  Vga.Memory[offset] = result;
  if (offset < VgaVisibleBytes) Vga.Dirty = true;
}

// Port output and input; only the Graphics Controller ports do anything.
void PortOut(uint16_t port, uint8_t value);
uint8_t PortIn(uint16_t port);

// Mode set as the video BIOS does it: clears all four planes and loads the default registers
// (write mode 0, Bit Mask FFh, Enable Set/Reset 0, function replace, rotation 0).
void VgaResetForMode();

// Colour number 0..15 of a pixel of the visible page.
uint8_t VgaPixel(int x, int y);

// The default 16-colour palette of mode 12h as 0xRRGGBB.
extern const uint32_t VgaPalette[16];

// Turns the visible page into 640 x 480 pixels of 32-bit 0x00RRGGBB, row by row.
void VgaConvertFrame(uint32_t* out);
