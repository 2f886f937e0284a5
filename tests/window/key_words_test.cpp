// Key words from keyboard events without a window: presses and the text that follows them,
// and the scan codes of the letter keys.
#include "platform/hosts/key_words.h"
#include "text/cp437.h"
#include "text/utf8.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// USB usage codes of keys the cases press beyond those key_words.h names.
constexpr uint16_t UsageE = 0x08, UsageP = 0x13, UsageQ = 0x14, UsageY = 0x1C, Usage1 = 0x1E,
                   Usage7 = 0x24, UsageMinus = 0x2D, UsageSemicolon = 0x33, UsageApostrophe = 0x34,
                   UsageLeftBracket = 0x2F, UsageKeypad7 = 0x5F;

// One key press, the text the window system sends with it (nullptr for none), then the end of
// the batch of events.
struct KeyCase {
  const char* Name;
  uint16_t Usage;
  char Letter;
  uint8_t Mods;
  const char* Text;
  std::vector<uint16_t> Words;
};

std::vector<uint16_t> PressKey(uint16_t usage, char letter, uint8_t mods, const char* text) {
  std::vector<uint16_t> got;
  KeyWordList out = {};
  KeyPressed(usage, letter, mods, out);
  if (text != nullptr) KeyText(text, out);
  KeyFlush(out);
  got.assign(out.Words, out.Words + out.Count);
  return got;
}

const KeyCase KeyCases[] = {
    // Hot keys: the letter's scan code, character 0, and the text X sends along is not typed.
    {"Alt+P with its text", UsageP, 'p', KeyModLeftAlt, "p", {0x1900}},
    {"Alt+P without text", UsageP, 'p', KeyModLeftAlt, nullptr, {0x1900}},
    {"Shift+Alt+P", UsageP, 'p', KeyModLeftAlt | KeyModShift, "P", {0x1900}},
    {"Alt+Z on a German layout", UsageY, 'z', KeyModLeftAlt, "z", {0x2C00}},
    {"Right Alt+B with its text", 0x05, 'b', KeyModRightAlt, "b", {0x3000}},
    {"Right Alt+B without text", 0x05, 'b', KeyModRightAlt, nullptr, {0x3000}},
    {"Alt+1 types nothing", Usage1, 0, KeyModLeftAlt, "1", {}},
    // AltGr: the third level of the layout is typed, with the key's own scan code.
    {"AltGr+Q is @", UsageQ, 'q', KeyModRightAlt, "@", {0x1040}},
    {"AltGr+7 is {", Usage7, 0, KeyModRightAlt, "{", {0x087B}},
    {"Ctrl+Alt+Q is @ too", UsageQ, 'q', KeyModCtrl | KeyModLeftAlt, "@", {0x1040}},
    {"AltGr+E is the euro sign, not in the set", UsageE, 'e', KeyModRightAlt, "\xE2\x82\xAC", {}},
    // Control letters.
    {"Ctrl+A", UsageA, 'a', KeyModCtrl, nullptr, {0x1E01}},
    {"Ctrl+Z", UsageZ, 'z', KeyModCtrl, "z", {0x2C1A}},
    // Typed characters: the physical key's scan code, the code page 437 byte.
    {"a", UsageA, 'a', 0, "a", {0x1E61}},
    {"Shift+A", UsageA, 'a', KeyModShift, "A", {0x1E41}},
    {"z on a German layout sits on the Y key", UsageY, 'z', 0, "z", {0x157A}},
    {"space", UsageSpace, 0, 0, " ", {0x3920}},
    {"sharp s", UsageMinus, 0, 0, "\xC3\x9F", {0x0CE1}},
    {"a umlaut", UsageApostrophe, 0, 0, "\xC3\xA4", {0x2884}},
    {"A umlaut", UsageApostrophe, 0, KeyModShift, "\xC3\x84", {0x288E}},
    {"o umlaut", UsageSemicolon, 0, 0, "\xC3\xB6", {0x2794}},
    {"u umlaut", UsageLeftBracket, 0, 0, "\xC3\xBC", {0x1A81}},
    {"keypad 7 with Num Lock", UsageKeypad7, 0, KeyModNumLock, "7", {0x4737}},
    {"a character outside code page 437", UsageA, 'a', 0, "\xE2\x82\xAC", {}},
    {"section sign, Shift+3 on a German layout", 0x20, 0, KeyModShift, "\xC2\xA7", {0x0415}},
    {"pilcrow, AltGr+R on a German layout", 0x15, 'r', KeyModRightAlt, "\xC2\xB6", {0x1314}},
    // Keys with words of their own, whatever the modifiers.
    {"Enter", UsageEnter, 0, 0, nullptr, {0x1C0D}},
    {"keypad Enter", UsageKeypadEnter, 0, 0, nullptr, {0x1C0D}},
    {"Esc", UsageEscape, 0, 0, nullptr, {0x011B}},
    {"Backspace", UsageBackspace, 0, 0, nullptr, {0x0E08}},
    {"Tab", UsageTab, 0, 0, "\t", {0x0F09}},
    {"Home", UsageHome, 0, 0, nullptr, {0x4700}},
    {"End", UsageEnd, 0, KeyModShift, nullptr, {0x4F00}},
    {"Left", UsageLeft, 0, 0, nullptr, {0x4B00}},
    {"Right", UsageRight, 0, 0, nullptr, {0x4D00}},
    {"Up", UsageUp, 0, 0, nullptr, {0x4800}},
    {"Down", UsageDown, 0, 0, nullptr, {0x5000}},
    {"Del", UsageDelete, 0, 0, nullptr, {0x5300}},
    {"keypad 7 is Home", UsageKeypad7, 0, 0, nullptr, {0x4700}},
    {"keypad 1 is End", UsageKeypad1, 0, 0, nullptr, {0x4F00}},
    {"keypad point is Del", UsageKeypadPeriod, 0, 0, nullptr, {0x5300}},
};

TEST(KeyWords, PressesAndTheirText) {
  for (const KeyCase& c : KeyCases) {
    EXPECT_EQ(PressKey(c.Usage, c.Letter, c.Mods, c.Text), c.Words) << c.Name;
  }
}

// A browser reports a press and the character it types as one event; the words must be those
// of the press followed by its text, case for case, and nothing may be left waiting for a
// later event (a Right Alt hot key given twice, or the typed character as well).
TEST(KeyWords, BrowserEventsGiveTheWordsOfThePressAndItsText) {
  for (const KeyCase& c : KeyCases) {
    uint32_t packed = 0;
    size_t length = c.Text != nullptr ? std::strlen(c.Text) : 0;
    if (length > 4) continue; // more than one character: no single key event types it
    for (size_t k = length; k-- > 0;)
      packed = packed << 8 | uint8_t(c.Text[k]);
    KeyWordList out = {};
    KeyDownWithText(c.Usage, c.Letter, c.Mods, packed, out);
    EXPECT_EQ(std::vector<uint16_t>(out.Words, out.Words + out.Count), c.Words) << c.Name;
    KeyWordList later = {};
    KeyText("x", later);
    ASSERT_EQ(later.Count, 1) << c.Name;
    EXPECT_EQ(later.Words[0], 0x0078) << c.Name << ": later text is typed on its own";
  }
}

TEST(KeyWords, AltLetterTakesTheUsScanCodeOfEveryLetter) {
  // The three letter rows of a PC keyboard and the scan codes they start at.
  const struct {
    const char* Letters;
    uint8_t First;
  } rows[] = {{"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}};
  for (const auto& row : rows) {
    for (int k = 0; row.Letters[k] != 0; ++k) {
      char letter = row.Letters[k];
      // The physical key does not matter for a hot key: press it on usage 0 (unknown).
      std::vector<uint16_t> want = {uint16_t((row.First + k) << 8)};
      EXPECT_EQ(PressKey(0, letter, KeyModLeftAlt, nullptr), want) << letter;
      // The letter typed on its own key gives the same scan code with its character.
      want = {uint16_t((row.First + k) << 8 | letter)};
      std::string text(1, letter);
      EXPECT_EQ(PressKey(uint16_t(UsageA + letter - 'a'), letter, 0, text.c_str()), want) << letter;
    }
  }
}

TEST(KeyWords, TextLaterInTheBatchIsTypedOnItsOwn) {
  KeyWordList out = {};
  KeyPressed(UsageEnter, 0, 0, out);
  KeyFlush(out);
  // Text that no press announced (an input method, a paste) has scan code 0.
  KeyText("x\xC3\xA9", out);
  ASSERT_EQ(out.Count, 3);
  EXPECT_EQ(out.Words[0], 0x1C0D);
  EXPECT_EQ(out.Words[1], 0x0078);
  EXPECT_EQ(out.Words[2], 0x0082);
}

TEST(KeyWords, SymbolsBelow20hAreTypedExceptThoseOfTheEditingKeys) {
  const struct {
    const char* Text;
    std::vector<uint16_t> Words;
  } cases[] = {
      {"\xC2\xA7\xC2\xB6", {0x15, 0x14}},         // section sign, pilcrow
      {"\xE2\x98\xBA\xE2\x99\xA5", {0x01, 0x03}}, // smiling face, heart
      {"\xE2\x97\x8B\xE2\x97\x99", {0x09, 0x0A}}, // circle, inverse circle: not Tab, not a newline
      {"\xE2\x96\xBC\xE2\x8C\x82", {0x1F, 0x7F}}, // last below 20h, the house
      // Inverse bullet, eighth note, left arrow: the bytes of Backspace, Enter and Esc.
      {"\xE2\x97\x98"
       "a\xE2\x99\xAA"
       "b\xE2\x86\x90"
       "c",
       {0x61, 0x62, 0x63}},
      // Control characters themselves are no characters of the set.
      {"\x01\x08\x09\x0A\x0D\x1B\x7F"
       "d",
       {0x64}},
  };
  for (const auto& c : cases) {
    KeyWordList out = {};
    KeyText(c.Text, out);
    EXPECT_EQ(std::vector<uint16_t>(out.Words, out.Words + out.Count), c.Words) << c.Text;
  }
  // Every byte but 00h, 08h, 0Dh and 1Bh is typed as itself.
  for (int b = 1; b < 256; ++b) {
    std::string utf8;
    AppendUtf8(utf8, Cp437ToUnicode[b]);
    KeyWordList out = {};
    KeyText(utf8.c_str(), out);
    const bool editingKey = b == 0x08 || b == 0x0D || b == 0x1B;
    ASSERT_EQ(out.Count, editingKey ? 0 : 1) << std::hex << b;
    if (!editingKey) {
      EXPECT_EQ(out.Words[0], b) << std::hex << b;
    }
  }
}

TEST(KeyWords, MalformedUtf8IsDroppedAndTheRestKept) {
  const struct {
    const char* Text;
    std::vector<uint16_t> Words;
  } cases[] = {
      {"\x80"
       "a",
       {0x61}}, // stray continuation byte
      {"\xC0\xAF"
       "a",
       {0x61}}, // overlong "/"
      {"\xED\xA0\x80"
       "a",
       {0x61}}, // surrogate
      {"\xF4\x90\x80\x80"
       "a",
       {0x61}},          // beyond U+10FFFF
      {"a\xC3", {0x61}}, // cut short
      {"\xF0\x9F\x98\x80"
       "a",
       {0x61}},                                   // valid, but outside code page 437
      {"\xE2\x95\x94\xE2\x95\x90", {0xC9, 0xCD}}, // box drawing
  };
  for (const auto& c : cases) {
    KeyWordList out = {};
    KeyText(c.Text, out);
    EXPECT_EQ(std::vector<uint16_t>(out.Words, out.Words + out.Count), c.Words) << c.Text;
  }
}

} // namespace
