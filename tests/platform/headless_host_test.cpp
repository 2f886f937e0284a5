// The headless host: script steps handed out at the keyboard polls in order, Call steps in
// between, a close request in turn with the keys, the display's opening and closing, the loud end
// of a script that ran out, and the PNG of the screen as an independent reader sees it.
#include "platform/hosts/headless_host.h"

#include "platform/hosts/close_request.h"
#include "platform/machine/bios_keyboard.h"
#include "platform/machine/bios_timer.h"
#include "platform/machine/bios_video.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/vga.h"
#include "support/test_paths.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Log;

void LogMouse(uint16_t conditions, uint16_t, uint16_t x, uint16_t y) {
  Log.push_back("mouse " + std::to_string(conditions) + " " + std::to_string(x / 8) + "," +
                std::to_string(y / 8));
}

void Note(const char* text) {
  Log.push_back(text);
}

TEST(HeadlessHost, HandsOutOneStepPerPollWithCallsRunOnTheWay) {
  MouseSetVerticalRange(0, 479 * 8);
  MouseSetEventHandler(31, LogMouse);
  StartHeadlessHost({ScriptKey(0x1E61), ScriptCall([] { Note("call 1"); }),
                     ScriptCall([] { Note("call 2"); }), ScriptTicks(5), ScriptIdle(),
                     ScriptMouse(3, 4, 0), ScriptCall([] { Note("call 3"); })},
                    100);
  auto poll = [](const char* label) {
    BiosKeyWaiting();
    Log.push_back(std::string(label) + " ticks " + std::to_string(BiosTickCount()) +
                  (KeyboardHasKey() ? " key" : ""));
  };
  poll("poll 1");
  poll("poll 2");
  EXPECT_EQ(BiosReadKey(), 0x1E61);
  poll("poll 3");
  poll("poll 4");
  EXPECT_FALSE(HeadlessScriptDone()) << "the last Call waits for the next poll";
  EXPECT_EQ(HeadlessPollCount(), 4u);
  EXPECT_EQ(Log, (std::vector<std::string>{"poll 1 ticks 100 key", "call 1", "call 2",
                                           "poll 2 ticks 105 key", "poll 3 ticks 105",
                                           "mouse 1 3,4", "poll 4 ticks 105"}));
}

TEST(HeadlessHost, CallStepsCanExtendTheScript) {
  StartHeadlessHost({ScriptCall([] { AppendScript({ScriptKey(0x011B)}); })});
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_EQ(BiosReadKey(), 0x011B);
  EXPECT_TRUE(HeadlessScriptDone());
}

TEST(HeadlessHost, KeyWaitsWhileTheBufferIsFull) {
  for (int i = 0; i < KeyBufferSize; ++i)
    KeyboardPush(uint16_t(i + 1));
  StartHeadlessHost({ScriptKey(0x1C0D), ScriptIdle()});
  BiosKeyWaiting();
  EXPECT_FALSE(HeadlessScriptDone());
  for (int i = 0; i < KeyBufferSize; ++i)
    EXPECT_EQ(BiosReadKey(), i + 1);
  EXPECT_EQ(BiosReadKey(), 0x1C0D);
}

TEST(HeadlessHost, CloseRequestWaitsForTheKeyBeforeIt) {
  StartHeadlessHost({ScriptKey(0x1E61), ScriptClose(), ScriptKey(0x3062), ScriptIdle()});
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_FALSE(CloseRequestPending()) << "the key a is still waiting";
  EXPECT_EQ(BiosReadKey(), 0x1E61);
  EXPECT_FALSE(BiosKeyWaiting());
  EXPECT_TRUE(CloseRequestPending());
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_TRUE(TakeCloseRequest());
  EXPECT_FALSE(TakeCloseRequest()) << "taken once";
  EXPECT_EQ(BiosReadKey(), 0x3062);
}

TEST(HeadlessHost, RecordsOpeningAndClosingOfTheDisplay) {
  StartHeadlessHost({});
  EXPECT_FALSE(HeadlessDisplayOpen());
  BiosSetVideoMode(VideoModeGraphics);
  EXPECT_TRUE(HeadlessDisplayOpen());
  BiosSetVideoMode(VideoModeText);
  EXPECT_FALSE(HeadlessDisplayOpen());
}

TEST(HeadlessHostDeathTest, PollAfterTheScriptRanOutAborts) {
  StartHeadlessHost({ScriptIdle(), ScriptCall([] {})});
  BiosKeyWaiting();
  EXPECT_DEATH(BiosKeyWaiting(), "script ran out");
}

TEST(HeadlessHostDeathTest, WaitingForAKeyThatNeverComesAborts) {
  StartHeadlessHost({ScriptIdle(), ScriptTicks(1)});
  EXPECT_DEATH(BiosReadKey(), "script ran out");
}

TEST(HeadlessHost, PngReadsBackAsTheScreenPixels) {
  BiosSetVideoMode(VideoModeGraphics);
  // Every colour, in patterns that differ from byte to byte and row to row.
  for (uint32_t a = 0; a < VgaVisibleBytes; ++a)
    Vga.Memory[a] = (a * 2654435761u) ^ (a << 7) ^ (a / 80 * 0x01030507u);
  for (int c = 0; c < 16; ++c)
    Vga.Memory[c] = SpreadPlanes(uint8_t(c));
  const std::string dir = ScratchDir();
  const std::string png = dir + "/screen.png", rgb = dir + "/screen.rgb";
  ASSERT_TRUE(SaveScreenPng(png.c_str()));
  const std::string command =
      "/usr/bin/python3 -c \"import sys; from PIL import Image\n"
      "check = Image.open(sys.argv[1]); check.verify()\n"
      "im = Image.open(sys.argv[1]); assert im.size == (640, 480), im.size\n"
      "open(sys.argv[2], 'wb').write(im.convert('RGB').tobytes())\" '" +
      png + "' '" + rgb + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(rgb, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), size_t(VgaWidth * VgaHeight * 3));
  int wrong = 0;
  for (int y = 0; y < VgaHeight; ++y)
    for (int x = 0; x < VgaWidth; ++x) {
      const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data()) + 3 * (y * VgaWidth + x);
      uint32_t got = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      if (got != VgaPalette[ScreenPixel(x, y)] && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(ScreenPixel(8 * 9, 0), 9);
}

} // namespace
