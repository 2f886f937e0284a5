// A reading place in a UTF-8 text for the position readers: the byte offset together with the
// line and the column (both from 1, columns counted in characters) that error messages name,
// and the helpers that fill a PositionError. Malformed UTF-8 reads as U+FFFD, one byte at a
// time, so every byte of any input moves the cursor forward.
#pragma once
#include "position/position_error.h"
#include "text/utf8.h"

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
inline bool AtEnd(const TextCursor& cursor) {
  return cursor.Pos >= cursor.Length;
}
// The character at the cursor, or EndOfText.
inline uint32_t PeekChar(const TextCursor& cursor) {
  if (cursor.Pos >= cursor.Length) return EndOfText;
  uint8_t lead = uint8_t(cursor.Text[cursor.Pos]);
  if (lead < 0x80) return lead;
  int pos = cursor.Pos;
  return NextUtf8(cursor.Text, cursor.Length, pos);
}
// Moves over one character; a line feed starts the next line.
inline void Advance(TextCursor& cursor) {
  if (cursor.Pos >= cursor.Length) return;
  uint8_t lead = uint8_t(cursor.Text[cursor.Pos]);
  if (lead < 0x80) {
    ++cursor.Pos;
  } else {
    NextUtf8(cursor.Text, cursor.Length, cursor.Pos);
  }
  if (lead == '\n') {
    ++cursor.Line;
    cursor.Column = 1;
  } else {
    ++cursor.Column;
  }
}
// Blank, tab, carriage return and line feed: what separates fields and entries; also the
// no-break spaces that web pages put where a blank belongs and that come along when a position
// is copied from one.
inline bool IsSpace(uint32_t c) {
  if (c > ' ') return c >= 0xA0 && (c == 0xA0 || c == 0x202F); // ASCII: two comparisons
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
void SkipSpace(TextCursor& cursor);
// An ASCII letter, of either case: what keywords, macro names and tag names are made of.
inline bool IsAsciiLetter(uint32_t c) {
  const uint32_t lower = c | 0x20;
  return lower >= 'a' && lower <= 'z';
}
// Moves the cursor over the word at the cursor (to the next blank or the end).
void SkipWord(TextCursor& cursor);
// The double quotes, plain and typographic, that come along when a position is copied from a
// page or a PGN tag: never part of a position.
inline bool IsQuoteMark(uint32_t c) {
  return c == '"' || c == 0x201C || c == 0x201D || c == 0x201E || c == 0xAB || c == 0xBB;
}
// The message for a quote mark where the position was expected to go on.
constexpr const char* QuoteMessage = "found %s, expected the position without the quotes around it";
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
