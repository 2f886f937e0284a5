// The reading place in a position text and the making of error messages; see text_cursor.h.
#include "position/text_cursor.h"

#include "position/message_catalogue.h"
#include "text/utf8.h"

#include <cstdarg>
#include <cstdio>
#include <string>

TextCursor StartCursor(std::string_view text) {
  // The cursor points into the caller's characters and copies none, so they must outlive it.
  return TextCursor{text.data(), int(text.size()), 0, 1, 1};
}

void SkipSpace(TextCursor& cursor) {
  // The end of the text stops the loop too, since EndOfText is not a space.
  while (IsSpace(PeekChar(cursor)))
    Advance(cursor);
}

void SkipWord(TextCursor& cursor) {
  while (!AtEnd(cursor) && !IsSpace(PeekChar(cursor)))
    Advance(cursor);
}

void SkipByteOrderMark(TextCursor& cursor) {
  if (cursor.Pos == 0 && PeekChar(cursor) == 0xFEFF) {
    // Not a character of the text: the columns still count from the one after it.
    NextUtf8(cursor.Text, cursor.Length, cursor.Pos);
  }
}

void DescribeChar(uint32_t c, char* out, int size) {
  // Tested first because EndOfText is no code point: in the last branch AppendUtf8 would turn it
  // into four meaningless bytes.
  if (c == EndOfText) {
    snprintf(out, size_t(size), "the end of the text");
  } else if (c == ' ') {
    snprintf(out, size_t(size), "a blank");
  } else if (c == '\n' || c == '\r') {
    snprintf(out, size_t(size), "a line break");
  } else if (c == '\t') {
    snprintf(out, size_t(size), "a tab");
  } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xFFFD) {
    snprintf(out, size_t(size), "U+%04X", unsigned(c));
  } else {
    std::string text = "'";
    AppendUtf8(text, c);
    text += "'";
    snprintf(out, size_t(size), "%s", text.c_str());
  }
}

void DescribeWord(const TextCursor& cursor, char* out, int size) {
  // Walking a copy leaves the caller's cursor at the start of the word, the place an error should
  // name.
  TextCursor c = cursor;
  if (AtEnd(c)) {
    DescribeChar(EndOfText, out, size);
    return;
  }
  std::string word = "'";
  int count = 0;
  while (!AtEnd(c) && !IsSpace(PeekChar(c))) {
    uint32_t ch = PeekChar(c);
    // Checked before the character is added, so a word of exactly 20 characters is shown whole and
    // only a 21st brings the dots.
    if (count == 20) {
      word += "...";
      break;
    }
    // Invisible characters would make the message unreadable; they show as U+FFFD.
    AppendUtf8(word, ch < 0x20 || (ch >= 0x7F && ch < 0xA0) ? 0xFFFD : ch);
    ++count;
    Advance(c);
  }
  word += "'";
  snprintf(out, size_t(size), "%s", word.c_str());
}

bool Fail(PositionError& error, const TextCursor& at, const char* format, ...) {
  error.Line = at.Line;
  error.Column = at.Column;
  va_list args;
  va_start(args, format);
  SetErrorMessageV(error, format, args);
  va_end(args);
  return false;
}
