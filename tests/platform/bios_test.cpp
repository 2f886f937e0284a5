// The BIOS stand-ins: the keyboard buffer, the timer tick count and the ROM font tables.
#include "platform/hosts/headless_host.h"
#include "platform/machine/bios_keyboard.h"
#include "platform/machine/bios_timer.h"
#include "platform/machine/bios_video.h"

#include <gtest/gtest.h>

namespace {

TEST(Keyboard, KeysComeOutInTheOrderTheyWentInAcrossTheRing) {
  uint16_t next = 0x1E00;
  uint16_t expect = 0x1E00;
  // Three rounds of filling and draining move the ring's start all the way round.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 11; ++i)
      ASSERT_TRUE(KeyboardPush(next++));
    for (int i = 0; i < 11; ++i)
      EXPECT_EQ(BiosReadKey(), expect++);
  }
  EXPECT_FALSE(KeyboardHasKey());
  EXPECT_FALSE(BiosKeyWaiting());
}

TEST(Keyboard, FullBufferRefusesFurtherKeysAndKeepsTheFirstOnes) {
  for (int i = 0; i < KeyBufferSize; ++i)
    ASSERT_TRUE(KeyboardPush(uint16_t(0x100 + i)));
  EXPECT_FALSE(KeyboardPush(0x1C0D));
  for (int i = 0; i < KeyBufferSize; ++i)
    EXPECT_EQ(BiosReadKey(), 0x100 + i);
  EXPECT_FALSE(KeyboardHasKey());
}

TEST(Keyboard, KeyWaitingLeavesTheKeyInTheBuffer) {
  KeyboardPush(0x1C0D);
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_EQ(BiosReadKey(), 0x1C0D);
  EXPECT_FALSE(BiosKeyWaiting());
}

TEST(Timer, TicksForTimesOfDay) {
  EXPECT_EQ(TicksForSecondsOfDay(0), 0u);
  EXPECT_EQ(TicksForSecondsOfDay(3600), 0x10007u); // an hour
  EXPECT_EQ(TicksForSecondsOfDay(43200), 786520u); // noon: half the day
  EXPECT_EQ(TicksForSecondsOfDay(86399.99), TicksPerDay - 1);
  EXPECT_EQ(TicksForSecondsOfDay(86400), 0u) << "midnight is 0 again";
}

TEST(Timer, CountNeverStepsBackBeforeMidnight) {
  uint32_t last = TicksForSecondsOfDay(86399.0);
  for (int i = 1; i < 100; ++i) {
    uint32_t ticks = TicksForSecondsOfDay(86399.0 + i / 100.0);
    EXPECT_GE(ticks, last) << "at 23:59:59." << i;
    last = ticks;
  }
}

TEST(Timer, HeadlessCountWrapsAtMidnight) {
  StartHeadlessHost({ScriptTicks(3), ScriptTicks(10), ScriptTicks(TicksPerDay)}, TicksPerDay - 5);
  EXPECT_EQ(BiosTickCount(), TicksPerDay - 5);
  BiosKeyWaiting();
  EXPECT_EQ(BiosTickCount(), TicksPerDay - 2);
  BiosKeyWaiting();
  EXPECT_EQ(BiosTickCount(), 8u);
  BiosKeyWaiting();
  EXPECT_EQ(BiosTickCount(), 8u) << "a whole day comes back to the same count";
}

TEST(Timer, HeadlessStartBeyondADayIsWrapped) {
  StartHeadlessHost({}, TicksPerDay + 7);
  EXPECT_EQ(BiosTickCount(), 7u);
}

struct FontCase {
  uint8_t Bh;
  int Height;
};

void PrintTo(const FontCase& c, std::ostream* os) {
  *os << "8 x " << c.Height;
}

class RomFontTest : public testing::TestWithParam<FontCase> {};

TEST_P(RomFontTest, EveryCodeButTheBlankOnesHasAGlyph) {
  const FontCase c = GetParam();
  const uint8_t* font = BiosGetRomFont(c.Bh);
  for (int code = 0; code < 256; ++code) {
    int ink = 0;
    for (int row = 0; row < c.Height; ++row)
      ink += font[code * c.Height + row] != 0;
    // 0, the space and the no-break space (FFh) are blank; all others draw something.
    bool blank = code == 0 || code == 0x20 || code == 0xFF;
    EXPECT_EQ(ink == 0, blank) << "8 x " << c.Height << " code " << code;
  }
}

TEST_P(RomFontTest, FullBlockFillsTheCellAndHalfBlocksHalfOfIt) {
  const FontCase c = GetParam();
  const uint8_t* font = BiosGetRomFont(c.Bh);
  for (int row = 0; row < c.Height; ++row) {
    EXPECT_EQ(font[0xDB * c.Height + row], 0xFF) << row;
    EXPECT_EQ(font[0xDD * c.Height + row], 0xF0) << row;
    EXPECT_EQ(font[0xDE * c.Height + row], 0x0F) << row;
  }
}

TEST_P(RomFontTest, DistinctLettersHaveDistinctGlyphs) {
  // Look-alike substitutes would show, for one, the double box lines as single ones.
  const FontCase c = GetParam();
  const uint8_t* font = BiosGetRomFont(c.Bh);
  auto same = [&](int a, int b) {
    for (int row = 0; row < c.Height; ++row)
      if (font[a * c.Height + row] != font[b * c.Height + row]) return false;
    return true;
  };
  EXPECT_FALSE(same(0xB3, 0xBA)) << "│ and ║";
  EXPECT_FALSE(same(0xC4, 0xCD)) << "─ and ═";
  EXPECT_FALSE(same(0x10, 0x1A)) << "► and →";
  EXPECT_FALSE(same(0xE1, 'B')) << "ß and B";
  EXPECT_FALSE(same('O', '0'));
}

INSTANTIATE_TEST_SUITE_P(Tables, RomFontTest,
                         testing::Values(FontCase{3, 8}, FontCase{2, 14}, FontCase{6, 16}),
                         [](const testing::TestParamInfo<FontCase>& c) {
                           return "Height" + std::to_string(c.param.Height);
                         });

TEST(RomFont, QuerySelectsTheTableByCellHeight) {
  EXPECT_EQ(BiosGetRomFont(3), RomFont8x8);
  EXPECT_EQ(BiosGetRomFont(2), RomFont8x14);
  EXPECT_EQ(BiosGetRomFont(6), RomFont8x16);
}

} // namespace
