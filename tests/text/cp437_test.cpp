// The code page 437 table: the upper half as the system's converter has it, and every byte
// found again from its code point.
#include "text/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

TEST(Cp437, UpperHalfMatchesTheSystemConverter) {
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  ASSERT_NE(cd, iconv_t(-1));
  for (int b = 0x80; b < 0x100; ++b) {
    char in = char(b);
    uint32_t cp = 0;
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(&cp);
    size_t inLeft = 1, outLeft = sizeof cp;
    ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), size_t(-1)) << b;
    EXPECT_EQ(Cp437ToUnicode[b], cp) << std::hex << b;
  }
  iconv_close(cd);
}

TEST(Cp437, EveryByteMapsBackToItself) {
  for (int b = 0; b < 256; ++b) {
    uint8_t back = 0;
    ASSERT_TRUE(UnicodeToCp437(Cp437ToUnicode[b], back)) << b;
    EXPECT_EQ(back, b);
  }
  uint8_t unused;
  EXPECT_FALSE(UnicodeToCp437(0x20AC, unused)); // euro sign
  EXPECT_FALSE(UnicodeToCp437(0x00C0, unused)); // A grave
}

} // namespace
