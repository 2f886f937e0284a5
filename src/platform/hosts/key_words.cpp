// Key words from window-system keyboard events; see key_words.h for how presses and text meet.
#include "platform/hosts/key_words.h"
#include "text/cp437.h"
#include "text/utf8.h"

// clang-format off
// Scan codes (set 1) by USB HID usage code, usages 00h..67h; the modifiers follow apart.
const uint8_t ScanByUsage[0x68] = {
  // 00h..03h: no key
  0x00, 0x00, 0x00, 0x00,
  // 04h..1Dh: A..Z
  0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
  0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
  // 1Eh..27h: 1..9, 0
  0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
  // 28h..38h: Enter, Esc, Backspace, Tab, Space, - = [ ] \ (non-US #) ; ' ` , . /
  0x1C, 0x01, 0x0E, 0x0F, 0x39, 0x0C, 0x0D, 0x1A, 0x1B, 0x2B, 0x2B, 0x27, 0x28,
  0x29, 0x33, 0x34, 0x35,
  // 39h: Caps Lock; 3Ah..45h: F1..F12
  0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58,
  // 46h..48h: Print Screen, Scroll Lock, Pause
  0x37, 0x46, 0x00,
  // 49h..52h: Insert, Home, Page Up, Delete, End, Page Down, Right, Left, Down, Up
  0x52, 0x47, 0x49, 0x53, 0x4F, 0x51, 0x4D, 0x4B, 0x50, 0x48,
  // 53h..58h: Num Lock, keypad / * - + Enter
  0x45, 0x35, 0x37, 0x4A, 0x4E, 0x1C,
  // 59h..63h: keypad 1..9, 0, .
  0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52, 0x53,
  // 64h: the extra key left of Z on European keyboards; 65h..67h: Menu, Power, keypad =
  0x56, 0x00, 0x00, 0x00,
};
// clang-format on

uint8_t ScanCodeForUsage(uint16_t usage) {
  if (usage < sizeof ScanByUsage) return ScanByUsage[usage];
  switch (usage) {
  case 0xE0:              // left Ctrl
  case 0xE4: return 0x1D; // right Ctrl
  case 0xE1: return 0x2A; // left Shift
  case 0xE5: return 0x36; // right Shift
  case 0xE2:              // left Alt
  case 0xE6: return 0x38; // right Alt
  default: return 0;
  }
}

namespace {

// What the last key press left for the text that may follow it.
struct KeyTranslator {
  uint8_t TextScan;   // scan code for the next typed character
  bool SwallowText;   // the next text belongs to a press that already gave its word
  char AltGrLetter;   // Right Alt+letter waiting for its text: the letter, else 0
  uint16_t AltGrWord; // the hot key word it gives if the text confirms it
};
KeyTranslator Keys;

void Add(KeyWordList& out, uint16_t word) {
  if (out.Count < int(sizeof out.Words / sizeof out.Words[0])) out.Words[out.Count++] = word;
}

uint16_t LetterScanWord(char letter) {
  return uint16_t(ScanCodeForUsage(uint16_t(UsageA + (letter - 'a'))) << 8);
}

// The word of a key that has no character (or a fixed control character), whatever the
// modifiers; 0 for the other keys.
uint16_t FixedWord(uint16_t usage, uint8_t mods) {
  switch (usage) {
  case UsageEnter:
  case UsageKeypadEnter: return 0x1C0D;
  case UsageEscape: return 0x011B;
  case UsageBackspace: return 0x0E08;
  case UsageTab: return 0x0F09;
  case UsageHome:
  case UsageEnd:
  case UsageLeft:
  case UsageRight:
  case UsageUp:
  case UsageDown:
  case UsagePageUp:
  case UsagePageDown:
  case UsageInsert:
  case UsageDelete: return uint16_t(ScanCodeForUsage(usage) << 8);
  default: break;
  }
  if (usage >= UsageF1 && usage < UsageF1 + 10) return uint16_t((0x3B + usage - UsageF1) << 8);
  if (usage == UsageF1 + 10) return 0x8500; // F11
  if (usage == UsageF1 + 11) return 0x8600; // F12
  // Without Num Lock the keypad is the cursor block (5 gives nothing).
  if ((mods & KeyModNumLock) == 0 && usage >= UsageKeypad1 && usage <= UsageKeypadPeriod &&
      usage != UsageKeypad1 + 4)
    return uint16_t(ScanCodeForUsage(usage) << 8);
  return 0;
}

// A typed symbol whose code page 437 byte a key already gives: 08h, 0Dh and 1Bh are what
// Backspace, Enter and Esc deliver, and code 0 marks a key without a character. Typing such a
// symbol would act as that key, so it is not typed. The other symbols of 01h..1Fh (the section
// sign 15h, the pilcrow 14h, the card suits) and the house 7Fh are characters like any other.
bool ActsAsKey(uint8_t byte) {
  return byte == 0x00 || byte == 0x08 || byte == 0x0D || byte == 0x1B;
}

} // namespace

void KeyFlush(KeyWordList& out) {
  if (Keys.AltGrLetter != 0) Add(out, Keys.AltGrWord);
  // The text of a press comes right behind it; whatever comes later is typed on its own.
  Keys.AltGrLetter = 0;
  Keys.SwallowText = false;
  Keys.TextScan = 0;
}

void KeyPressed(uint16_t usage, char letter, uint8_t mods, KeyWordList& out) {
  if (usage >= 0xE0 && usage <= 0xE7) return; // Ctrl, Shift, Alt, GUI alone: no word, no text
  KeyFlush(out);
  Keys.SwallowText = false;
  Keys.TextScan = ScanCodeForUsage(usage);
  bool ctrl = (mods & KeyModCtrl) != 0;
  bool leftAlt = (mods & KeyModLeftAlt) != 0;
  bool rightAlt = (mods & KeyModRightAlt) != 0;
  // Right Alt, or Ctrl with Alt, is how some layouts reach their third level (AltGr).
  bool maybeAltGr = rightAlt || (ctrl && leftAlt);
  bool isLetter = letter >= 'a' && letter <= 'z';

  uint16_t fixed = FixedWord(usage, mods);
  if (fixed != 0) {
    Add(out, fixed);
    Keys.SwallowText = true;
  } else if (isLetter && maybeAltGr) {
    Keys.AltGrLetter = letter;
    Keys.AltGrWord = LetterScanWord(letter);
  } else if (isLetter && leftAlt) {
    Add(out, LetterScanWord(letter));
    Keys.SwallowText = true;
  } else if (isLetter && ctrl) {
    Add(out, uint16_t(LetterScanWord(letter) | (letter - 'a' + 1)));
    Keys.SwallowText = true;
  } else if ((leftAlt || ctrl) && !maybeAltGr) {
    // Alt or Ctrl with a key that is no letter: no word, and its text is not typed.
    Keys.SwallowText = true;
  }
}

void KeyText(const char* utf8, KeyWordList& out) {
  int length = 0;
  while (utf8[length] != 0)
    ++length;
  if (Keys.SwallowText) {
    Keys.SwallowText = false;
    return;
  }
  int pos = 0;
  if (Keys.AltGrLetter != 0) {
    int peek = 0;
    uint32_t first = length > 0 ? NextUtf8(utf8, length, peek) : 0;
    bool sameLetter =
        first == uint32_t(Keys.AltGrLetter) || first == uint32_t(Keys.AltGrLetter - 32);
    Keys.AltGrLetter = 0;
    if (sameLetter) {
      Add(out, Keys.AltGrWord);
      return;
    }
  }
  while (pos < length) {
    uint32_t cp = NextUtf8(utf8, length, pos);
    uint8_t byte;
    if (!UnicodeToCp437(cp, byte) || ActsAsKey(byte)) continue;
    Add(out, uint16_t(Keys.TextScan << 8 | byte));
  }
  Keys.TextScan = 0;
}

void KeyDownWithText(uint16_t usage, char letter, uint8_t mods, uint32_t text, KeyWordList& out) {
  KeyPressed(usage, letter, mods, out);
  if (text != 0) {
    const char utf8[5] = {char(text & 0xFF), char(text >> 8 & 0xFF), char(text >> 16 & 0xFF),
                          char(text >> 24 & 0xFF), 0};
    KeyText(utf8, out);
  }
  KeyFlush(out);
}
