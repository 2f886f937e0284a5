// The encoding check of position texts read from files: the first byte that is not part of
// UTF-8, named with its line and column, the same for every program that reads such a file.
#include "position/position_text.h"

#include "position/message_catalogue.h"
#include "text/utf8.h"

#include <cstdio>

bool CheckUtf8(std::string_view text, PositionError& error) {
  int i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  const int length = int(text.size());
  int line = 1, column = 1;
  while (i < length) {
    int next = i;
    // U+FFFD of one byte is the decoder's mark of a byte that is no UTF-8; the character
    // itself takes three.
    if (NextUtf8(text.data(), length, next) == 0xFFFD && next == i + 1) {
      error = PositionError{};
      error.Line = line;
      error.Column = column;
      SetErrorMessage(error, "byte 0x%02X is not UTF-8 text (the file must be UTF-8)",
                      unsigned(uint8_t(text[i])));
      return false;
    }
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    i = next;
  }
  return true;
}
