/*
 * Keeps key words in a ring of KeyBufferSize entries that the host side fills and the BIOS calls
 * drain, oldest first.
 */
#include "platform/machine/bios_keyboard.h"

#include "platform/hosts/host.h"
#include "platform/machine/runtime.h"

namespace {
struct KeyBuffer {
  uint16_t Words[KeyBufferSize];
  int Head, Count;
};
KeyBuffer Keys;
} // namespace

bool KeyboardPush(uint16_t keyWord) {
  if (Keys.Count == KeyBufferSize) return false;
  // Wraps past the end: with Head 14 and Count 3 the new word lands in slot 1.
  Keys.Words[(Keys.Head + Keys.Count) % KeyBufferSize] = keyWord;
  ++Keys.Count;
  return true;
}

bool KeyboardHasKey() {
  return Keys.Count > 0;
}

bool BiosKeyWaiting() {
  CheckBreak();
  Host.Poll();
  return Keys.Count > 0;
}

uint16_t BiosReadKey() {
  while (Keys.Count == 0) {
    CheckBreak();
    Host.Poll();
  }
  uint16_t word = Keys.Words[Keys.Head];
  Keys.Head = (Keys.Head + 1) % KeyBufferSize;
  --Keys.Count;
  return word;
}
