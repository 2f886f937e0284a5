// UTF-8, the encoding of the texts that come from outside and go out again (window-system text,
// position texts and messages, file names on the host): decoding one sequence at a time, and
// the encoding of one code point.
#pragma once
#include <cstdint>
#include <string>

// Decodes one UTF-8 sequence at text[pos..length); returns the code point and advances pos.
// A malformed sequence (stray continuation byte, overlong form, surrogate, beyond U+10FFFF,
// cut short) yields U+FFFD and skips one byte.
uint32_t NextUtf8(const char* text, int length, int& pos);

// The longest UTF-8 sequence, in bytes.
constexpr int Utf8MaxBytes = 4;

// Writes the UTF-8 form of a code point up to U+10FFFF into out, which holds Utf8MaxBytes;
// returns the number of bytes written, 1 to 4.
int EncodeUtf8(uint32_t codePoint, char* out);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, uint32_t codePoint);
