// The encoding check of position texts read from files: the first byte that is not part of
// UTF-8, named with its line and column, the same for every program that reads such a file.
#include "position/position_text.h"

#include <cstdio>

namespace {

// The length of the UTF-8 sequence at text[i], or 0 when it is not one. The second byte's range
// excludes overlong forms, surrogates and code points beyond U+10FFFF.
size_t SequenceLength(std::string_view text, size_t i) {
  const uint8_t c = uint8_t(text[i]);
  size_t length = 1;
  uint8_t low = 0x80, high = 0xBF;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (length > text.size() - i) return 0;
  for (size_t k = 1; k < length; ++k) {
    const uint8_t next = uint8_t(text[i + k]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

} // namespace

bool CheckUtf8(std::string_view text, PositionError& error) {
  size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  int line = 1, column = 1;
  while (i < text.size()) {
    const size_t length = SequenceLength(text, i);
    if (length == 0) {
      error = PositionError{};
      error.Line = line;
      error.Column = column;
      std::snprintf(error.Message, sizeof error.Message,
                    "byte 0x%02X is not UTF-8 text (the file must be UTF-8)",
                    unsigned(uint8_t(text[i])));
      return false;
    }
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    i += length;
  }
  return true;
}
