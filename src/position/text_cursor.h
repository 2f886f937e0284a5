// A reading place in a UTF-8 text for the position readers: the byte offset together with the
// line and the column (both from 1, columns counted in characters) that error messages name,
// and the helpers that fill a PositionError. Malformed UTF-8 reads as U+FFFD, one byte at a
// time, so every byte of any input moves the cursor forward.
#pragma once
#include "position/position_text.h"

#include <cstdint>
#include <string_view>

constexpr uint32_t EndOfText = 0xFFFFFFFF; // what PeekChar gives behind the last character

struct TextCursor {
  const char* Text;
  int Length; // bytes
  int Pos;    // byte offset of the next character
  int Line;
  int Column;
};

TextCursor StartCursor(std::string_view text);
bool AtEnd(const TextCursor& cursor);
// The character at the cursor, or EndOfText.
uint32_t PeekChar(const TextCursor& cursor);
// Moves over one character; a line feed starts the next line.
void Advance(TextCursor& cursor);
// Blank, tab, carriage return and line feed: what separates fields and entries.
bool IsSpace(uint32_t c);
void SkipSpace(TextCursor& cursor);
// Skips a byte order mark at the very start, as some editors write one into UTF-8 files.
void SkipByteOrderMark(TextCursor& cursor);

// Describes a character for a message: "'E'", "a blank", "a line break", "the end of the text",
// "U+0007" for other invisible ones.
void DescribeChar(uint32_t c, char* out, int size);
// Describes the whitespace-delimited word at the cursor, quoted and cut after 20 characters, or
// "the end of the text".
void DescribeWord(const TextCursor& cursor, char* out, int size);

// Fills error with the cursor's place and the formatted message; returns false so that a
// reader can write `return Fail(...)`.
bool Fail(PositionError& error, const TextCursor& at, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, uint32_t codePoint);
