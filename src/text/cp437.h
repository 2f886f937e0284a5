// Code page 437, the character set of the editor's screen, its command field, its file names and
// the characters on squares: the Unicode code point of every byte, and the byte of a code point.
#pragma once
#include <cstdint>
#include <string>

// The code page 437 character set: byte -> Unicode code point, all 256 bytes (00h..1Fh and 7Fh
// as their symbols on the screen, 00h as U+0000).
extern const uint16_t Cp437ToUnicode[256];

// The code page 437 byte of a Unicode code point; false when the character set lacks it.
bool UnicodeToCp437(uint32_t codePoint, uint8_t& byte);
// Appends the character of a code page 437 byte to out as UTF-8 (printable ASCII as it is).
void AppendCp437AsUtf8(std::string& out, uint8_t byte);
