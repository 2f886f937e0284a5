// Code page 437, the character set of the editor's screen, its command field, its file names and
// the characters on squares: the Unicode code point of every byte, and the byte of a code point.
#pragma once
#include <cstdint>

// The code page 437 character set: byte -> Unicode code point, all 256 bytes (00h..1Fh and 7Fh
// as their symbols on the screen, 00h as U+0000).
extern const uint16_t Cp437ToUnicode[256];

// The code page 437 byte of a Unicode code point; false when the character set lacks it.
bool UnicodeToCp437(uint32_t codePoint, uint8_t& byte);

// The capital of an ASCII letter a..z; every other byte as it is, the letters of the upper
// half too.
inline uint8_t UpperCase(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c;
}
