// UTF-8, the encoding of the texts that come from outside (window-system text, position texts,
// file names on the host): decoding one sequence at a time.
#pragma once
#include <cstdint>

// Decodes one UTF-8 sequence at text[pos..length); returns the code point and advances pos.
// A malformed sequence (stray continuation byte, overlong form, surrogate, beyond U+10FFFF,
// cut short) yields U+FFFD and skips one byte.
uint32_t NextUtf8(const char* text, int length, int& pos);
