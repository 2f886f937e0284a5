// Key words from a window system's keyboard events: what the BIOS keyboard service would have
// returned for the same key on a PC (scan code in the high byte, code page 437 character in the
// low byte). Nothing here knows the window library: keys are named by their USB HID usage code
// (the physical key, named as on a US keyboard), modifiers by the KeyMod bits below, typed text
// arrives as UTF-8. The window host feeds its events in arrival order and queues the words that
// come out.
//
// A key press and the text the window system sends along with it are two events. The press
// remembers its key's scan code for the text that follows; keys without a character (Enter,
// arrows, Alt+letter, Ctrl+letter) give their word at the press and swallow any text that comes
// with it. Right Alt may be AltGr: Right Alt+letter waits for the text; the letter itself (what
// X sends for Alt+P) confirms the hot key, another character (AltGr+Q gives "@") is typed.
#pragma once
#include <cstdint>

// USB HID keyboard usage codes of the keys that have a word of their own.
enum : uint16_t {
  UsageA = 0x04,
  UsageZ = 0x1D,
  UsageEnter = 0x28,
  UsageEscape = 0x29,
  UsageBackspace = 0x2A,
  UsageTab = 0x2B,
  UsageSpace = 0x2C,
  UsageF1 = 0x3A,
  UsageInsert = 0x49,
  UsageHome = 0x4A,
  UsagePageUp = 0x4B,
  UsageDelete = 0x4C,
  UsageEnd = 0x4D,
  UsagePageDown = 0x4E,
  UsageRight = 0x4F,
  UsageLeft = 0x50,
  UsageDown = 0x51,
  UsageUp = 0x52,
  UsageKeypadEnter = 0x58,
  UsageKeypad1 = 0x59,
  UsageKeypad0 = 0x62,
  UsageKeypadPeriod = 0x63,
};

// PC scan code (set 1, as the BIOS puts it into the high byte) of the key with this usage
// code; 0 for keys a PC keyboard does not have.
uint8_t ScanCodeForUsage(uint16_t usage);

// Modifier state of a key press.
enum : uint8_t {
  KeyModShift = 1,
  KeyModCtrl = 2,
  KeyModLeftAlt = 4,
  KeyModRightAlt = 8,
  KeyModNumLock = 16,
};

// The words that one event gives, in order.
struct KeyWordList {
  int Count;
  uint16_t Words[32];
};

// A key went down: usage is the physical key, letter the lower-case letter 'a'..'z' the
// keyboard layout puts on it (0 when it carries no letter), mods the modifiers held. Hot keys
// take their letter from the layout: Alt+Z is 2C00h wherever the layout has its Z.
void KeyPressed(uint16_t usage, char letter, uint8_t mods, KeyWordList& out);
// The window system sent typed text (UTF-8). Characters outside code page 437 are dropped, as
// are the three symbols whose bytes would read as Backspace, Enter and Esc (08h, 0Dh, 1Bh);
// the other symbols of 01h..1Fh and 7Fh (the section sign 15h, the pilcrow 14h) are typed.
// Control characters themselves (U+0001..U+001F, U+007F) are no code page 437 characters.
void KeyText(const char* utf8, KeyWordList& out);
// Any other event, or the end of a batch of events: a Right Alt+letter still waiting for its
// text is a hot key after all, and the press is done with: later text is typed on its own
// (scan code 0).
void KeyFlush(KeyWordList& out);
// A key press as a browser reports it: the press and the character it types in one event.
// text holds the character's UTF-8 bytes, the first byte lowest (0 when the key types none).
// The press is done with afterwards, as after KeyFlush.
void KeyDownWithText(uint16_t usage, char letter, uint8_t mods, uint32_t text, KeyWordList& out);
