// Video BIOS, interrupt 10h: mode sets and the ROM font tables.
#pragma once
#include <cstdint>

constexpr uint8_t VideoModeGraphics = 0x12; // 640 x 480, 16 colours
constexpr uint8_t VideoModeText = 0x03;     // 80 x 25 text

// Function 00h: sets a video mode. Mode 12h clears video memory, loads the default Graphics
// Controller state and opens the display; mode 03h closes it.
void BiosSetVideoMode(uint8_t mode);

// Function 1130h: the address of a ROM font table, BH = 3 (8 x 8), 2 (8 x 14) or 6 (8 x 16).
// Glyph c of height h is h bytes at offset c x h, top row first, bit 7 leftmost. Any other BH
// returns the 8 x 16 table.
const uint8_t* BiosGetRomFont(uint8_t bh);

// The tables themselves: 256 glyphs each in code page 437 order, glyph 0 blank.
extern const uint8_t RomFont8x8[256 * 8];
extern const uint8_t RomFont8x14[256 * 14];
extern const uint8_t RomFont8x16[256 * 16];
