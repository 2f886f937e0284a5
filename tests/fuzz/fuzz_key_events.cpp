// Fuzz target for the key events a browser or a window system hands over: the input is a series
// of events, each a press with its typed character (usage code, letter, modifiers, UTF-8 bytes
// as the web page packs them), a typed text on its own, or the end of a batch. Whatever arrives,
// the translation must stay inside its tables and buffers and never give the word 0, which the
// keyboard service reserves for "no key".
#include "platform/hosts/key_words.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
void Check(const KeyWordList& list) {
  if (list.Count < 0 || list.Count > int(sizeof list.Words / sizeof list.Words[0])) std::abort();
  for (int k = 0; k < list.Count; ++k)
    if (list.Words[k] == 0) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeyWordList flushed = {};
  KeyFlush(flushed); // a clean start: nothing left from the previous input
  size_t pos = 0;
  while (pos < size) {
    uint8_t kind = data[pos++] % 3;
    KeyWordList list = {};
    if (kind == 0 && size - pos >= 8) {
      uint16_t usage = uint16_t(data[pos] | data[pos + 1] << 8);
      char letter = char(data[pos + 2]);
      uint8_t mods = data[pos + 3];
      uint32_t text = uint32_t(data[pos + 4]) | uint32_t(data[pos + 5]) << 8 |
                      uint32_t(data[pos + 6]) << 16 | uint32_t(data[pos + 7]) << 24;
      pos += 8;
      KeyDownWithText(usage, letter, mods, text, list);
    } else if (kind == 1) {
      size_t length = pos < size ? data[pos++] % 64 : 0;
      if (length > size - pos) length = size - pos;
      std::string text(reinterpret_cast<const char*>(data + pos), length);
      pos += length;
      KeyText(text.c_str(), list);
    } else {
      KeyFlush(list);
    }
    Check(list);
  }
  return 0;
}
