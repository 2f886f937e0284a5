// Key words from window-system keyboard events; see key_words.h for how presses and text meet.
#include "platform/key_words.h"

// clang-format off
const uint16_t Cp437ToUnicode[256] = {
  // 00h..1Fh: the symbols the screen shows for the control bytes
  0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
  0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
  0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
  0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
  // 20h..7Fh: ASCII, and the house for 7Fh
  0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
  0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
  0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
  0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
  0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
  0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
  0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
  0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
  0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
  0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
  0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
  0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
  // 80h..AFh: accented letters, currency, punctuation
  0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
  0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
  0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
  0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
  0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
  0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
  // B0h..DFh: shades, box drawing, blocks
  0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
  0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
  0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
  0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
  0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
  0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
  // E0h..FFh: Greek, mathematics, the small square and the no-break space
  0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
  0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
  0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
  0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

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

bool UnicodeToCp437(uint32_t codePoint, uint8_t& byte) {
  if (codePoint >= 0x20 && codePoint < 0x7F) {
    byte = uint8_t(codePoint);
    return true;
  }
  for (int b = 0; b < 256; ++b) {
    if (Cp437ToUnicode[b] == codePoint) {
      byte = uint8_t(b);
      return true;
    }
  }
  return false;
}

uint32_t NextUtf8(const char* text, int length, int& pos) {
  const uint32_t bad = 0xFFFD;
  uint8_t lead = uint8_t(text[pos]);
  ++pos;
  if (lead < 0x80) return lead;
  int extra;
  uint32_t cp, least;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return bad; // a continuation byte or 0xF8..0xFF where a sequence should start
  }
  if (pos + extra > length) return bad;
  for (int k = 0; k < extra; ++k) {
    uint8_t next = uint8_t(text[pos + k]);
    if ((next & 0xC0) != 0x80) return bad;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return bad;
  pos += extra;
  return cp;
}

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
