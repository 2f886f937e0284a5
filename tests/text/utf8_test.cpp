// UTF-8: the encoder against the decoder over every code point, the bytes at the boundaries of
// the sequence lengths, and the malformed sequences the decoder turns into U+FFFD.
#include "text/utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace {

int ExpectedLength(uint32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

TEST(Utf8, EveryCodePointComesBackFromItsBytes) {
  for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue; // surrogates are no characters
    char bytes[Utf8MaxBytes];
    const int length = EncodeUtf8(cp, bytes);
    ASSERT_EQ(length, ExpectedLength(cp)) << std::hex << cp;
    int pos = 0;
    ASSERT_EQ(NextUtf8(bytes, length, pos), cp) << std::hex << cp;
    ASSERT_EQ(pos, length) << std::hex << cp;
  }
}

TEST(Utf8, BoundariesOfTheSequenceLengths) {
  const struct {
    uint32_t CodePoint;
    std::string Bytes;
  } cases[] = {
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE1, "\xC3\xA1"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    std::string text = "a";
    AppendUtf8(text, c.CodePoint);
    EXPECT_EQ(text, "a" + c.Bytes) << std::hex << c.CodePoint;
    int pos = 1;
    EXPECT_EQ(NextUtf8(text.data(), int(text.size()), pos), c.CodePoint);
    EXPECT_EQ(pos, int(text.size()));
  }
}

// Each malformed start yields U+FFFD and moves on by one byte, so that the byte after it is
// read on its own.
TEST(Utf8, MalformedSequencesGiveTheReplacementCharacterAndSkipOneByte) {
  const struct {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"stray continuation byte", "\x80"},
      {"last continuation byte", "\xBF"},
      {"overlong 2-byte form", "\xC0\xAF"},
      {"overlong 2-byte form of 7Fh", "\xC1\xBF"},
      {"overlong 3-byte form", "\xE0\x9F\xBF"},
      {"overlong 4-byte form", "\xF0\x8F\xBF\xBF"},
      {"first surrogate", "\xED\xA0\x80"},
      {"last surrogate", "\xED\xBF\xBF"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
      {"lead byte F5h", "\xF5\x80\x80\x80"},
      {"lead byte F8h", "\xF8\x88\x80\x80\x80"},
      {"lead byte FFh", "\xFF"},
      {"no continuation byte", "\xC3("},
      {"continuation missing in the middle", "\xE2\x82("},
      {"cut short by the end", "\xE2\x82"},
      {"4-byte form cut short", "\xF0\x9F\x98"},
  };
  for (const auto& c : cases) {
    const std::string text = c.Bytes + "x";
    int pos = 0;
    EXPECT_EQ(NextUtf8(text.data(), int(c.Bytes.size()), pos), 0xFFFDu) << c.Name;
    EXPECT_EQ(pos, 1) << c.Name;
  }
}

} // namespace
