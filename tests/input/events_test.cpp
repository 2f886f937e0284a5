// Event source: the fixed priority of GetEvent (key, press, release, movement, tick), how one
// report slot merges the driver's reports, the scale of the driver's coordinates, the tick
// count and its midnight wrap, and the exit action that removes the mouse-driver handler.
#include "input/events.h"

#include "graphics/primitives.h"
#include "platform/hosts/host.h"
#include "platform/machine/bios_keyboard.h"
#include "platform/machine/bios_timer.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/runtime.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

uint32_t FakeTicks = 1000;
uint32_t ReadFakeTicks() {
  return FakeTicks;
}

int HookCalls = 0;
uint16_t HookSawX = 0;
void CountingHook() {
  ++HookCalls;
  HookSawX = MouseX;
}

class EventSourceTest : public ::testing::Test {
protected:
  void SetUp() override {
    Host.ReadTicks = ReadFakeTicks;
    InitEventSource();
    MotionHook = CountingHook;
  }
  // The next event, taken into a record full of junk so that unset fields show.
  static Event Next() {
    Event ev;
    std::memset(&ev, 0xA5, sizeof ev);
    GetEvent(ev);
    return ev;
  }
};

void ExpectNothing(const Event& ev) {
  EXPECT_EQ(ev.What, evNothing);
  EXPECT_EQ(ev.KeyCode, 0);
}

TEST_F(EventSourceTest, StartUpInstallsTheHandlerAndTheExitAction) {
  for (EventHandler entry : ActiveHandlers.Entry)
    EXPECT_EQ(entry, IgnoreEvent);
  EXPECT_EQ(MouseDriver.CallMask, 31);
  EXPECT_EQ(MouseDriver.Handler, MouseHandler);
  EXPECT_EQ(ExitProc, RemoveMouseHandler);
  EXPECT_EQ(LastTick, 1000u);
  // The count has not moved since start-up, so an idle system sees nothing.
  ExpectNothing(Next());
  ExpectNothing(Next());
}

TEST_F(EventSourceTest, KeysComeFirstOneAtATimeThenTheReportThenTheTick) {
  ASSERT_TRUE(KeyboardPush(0x1E61)); // 'a'
  ASSERT_TRUE(KeyboardPush(0x2000)); // Alt+D, no character
  MouseHandler(MouseLeftPressed, MouseLeftButton, 80, 160);
  FakeTicks = 1001;

  Event ev = Next();
  EXPECT_EQ(ev.What, evKey);
  EXPECT_EQ(ev.KeyCode, 0x1E61);
  EXPECT_EQ(MouseFlags, MouseLeftPressed); // the report stays pending
  ev = Next();
  EXPECT_EQ(ev.What, evKey);
  EXPECT_EQ(ev.KeyCode, 0x2000);
  ev = Next();
  EXPECT_EQ(ev.What, evMouseDown);
  EXPECT_EQ(ev.X, 10);
  EXPECT_EQ(ev.Y, 20);
  ev = Next();
  EXPECT_EQ(ev.What, evTick);
  EXPECT_EQ(ev.Ticks, 1001u);
  ExpectNothing(Next());
}

struct Report {
  uint16_t Conditions, Buttons, X, Y;
};

struct ReportCase {
  const char* Name;
  std::vector<Report> Reports; // delivered before GetEvent looks
  uint16_t What;
  uint8_t Buttons;
  uint16_t X, Y;
  int HookCalls;
};

TEST_F(EventSourceTest, OneEventPerPendingReportChosenByItsConditions) {
  const ReportCase cases[] = {
      {"left press with movement", {{0x03, 1, 800, 400}}, evMouseDown, 1, 100, 50, 0},
      {"right press", {{0x08, 2, 800, 400}}, evMouseDown, 2, 100, 50, 0},
      {"right press, left held", {{0x08, 3, 800, 400}}, evMouseDown, 3, 100, 50, 0},
      {"press and release in one report", {{0x06, 0, 800, 400}}, evMouseDown, 0, 100, 50, 0},
      {"release with movement", {{0x05, 0, 808, 408}}, evMouseUp, 0, 101, 51, 0},
      {"right release", {{0x10, 0, 800, 400}}, evMouseUp, 0, 100, 50, 0},
      {"movement, left down", {{0x01, 1, 16, 24}}, evMouseDrag, 1, 2, 3, 1},
      {"movement, right down only", {{0x01, 2, 16, 24}}, evMouseMove, 2, 2, 3, 1},
      {"movement, middle down", {{0x01, 4, 16, 24}}, evMouseMove, 4, 2, 3, 1},
      {"press overwritten by a movement",
       {{0x02, 1, 800, 400}, {0x01, 1, 880, 400}},
       evMouseDrag,
       1,
       110,
       50,
       1},
      {"press overwritten by a release",
       {{0x02, 1, 800, 400}, {0x04, 0, 800, 400}},
       evMouseUp,
       0,
       100,
       50,
       0},
      {"middle press", {{0x20, 4, 800, 400}}, evNothing, 0, 0, 0, 0},
      {"middle release", {{0x40, 0, 800, 400}}, evNothing, 0, 0, 0, 0},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.Name);
    HookCalls = 0;
    for (const Report& r : c.Reports)
      MouseHandler(r.Conditions, r.Buttons, r.X, r.Y);
    Event ev = Next();
    EXPECT_EQ(ev.What, c.What);
    if (c.What == evNothing) {
      EXPECT_EQ(ev.KeyCode, 0);
    } else {
      EXPECT_EQ(ev.Buttons, c.Buttons);
      EXPECT_EQ(ev.X, c.X);
      EXPECT_EQ(ev.Y, c.Y);
    }
    EXPECT_EQ(HookCalls, c.HookCalls);
    if (c.HookCalls) {
      EXPECT_EQ(HookSawX, c.X); // the hook sees the new position
    }
    EXPECT_FALSE(InterruptsMasked());
    // Taking the event dropped the whole report: nothing else of it follows.
    ExpectNothing(Next());
    EXPECT_EQ(HookCalls, c.HookCalls);
    MouseFlags = 0; // the middle-button reports leave their bits behind
  }
}

TEST_F(EventSourceTest, TheDriverNeverReportsTheMiddleButton) {
  MouseDriverReport(10, 10, 0);
  ASSERT_EQ(Next().What, evMouseMove);
  MouseDriverReport(10, 10, MouseMiddleButton);
  MouseDriverReport(10, 10, 0);
  ExpectNothing(Next());
  // Its state still shows in the next reported event.
  MouseDriverReport(10, 10, MouseMiddleButton);
  MouseDriverReport(10, 10, MouseMiddleButton | MouseLeftButton);
  Event ev = Next();
  EXPECT_EQ(ev.What, evMouseDown);
  EXPECT_EQ(ev.Buttons, MouseMiddleButton | MouseLeftButton);
}

TEST_F(EventSourceTest, APressThroughTheDriverArrivesInScreenPixels) {
  InitDisplay(); // driver range 0..5112 x 0..3832
  MouseDriverReport(162, 125, MouseLeftButton);
  EXPECT_EQ(MouseDriver.PosX, 1296);
  EXPECT_EQ(MouseDriver.PosY, 1000);
  Event ev = Next();
  EXPECT_EQ(ev.What, evMouseDown);
  EXPECT_EQ(ev.Buttons, MouseLeftButton);
  EXPECT_EQ(ev.X, 162);
  EXPECT_EQ(ev.Y, 125);
}

TEST_F(EventSourceTest, DriverCoordinatesAreRoundedDownToPixels) {
  const struct {
    uint16_t Driver, Pixel;
  } cases[] = {{0, 0}, {7, 0}, {15, 1}, {16, 2}, {3832, 479}, {5112, 639}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Driver);
    MouseHandler(MouseMoved, 0, c.Driver, c.Driver);
    Event ev = Next();
    EXPECT_EQ(ev.What, evMouseMove);
    EXPECT_EQ(ev.X, c.Pixel);
    EXPECT_EQ(ev.Y, c.Pixel);
  }
}

TEST_F(EventSourceTest, TicksAreNeverQueued) {
  ASSERT_TRUE(KeyboardPush(0x1C0D));
  FakeTicks = 1001;
  EXPECT_EQ(Next().What, evKey);
  FakeTicks = 1002;
  MouseHandler(MouseMoved, 0, 8, 8);
  EXPECT_EQ(Next().What, evMouseMove);
  FakeTicks = 1005;
  Event ev = Next();
  EXPECT_EQ(ev.What, evTick);
  EXPECT_EQ(ev.Command, 100);
  EXPECT_EQ(ev.Ticks, 1005u);
  EXPECT_EQ(LastTick, 1005u);
  ExpectNothing(Next());
}

TEST_F(EventSourceTest, TheMidnightWrapIsAnOrdinaryTick) {
  FakeTicks = TicksPerDay - 1;
  EXPECT_EQ(Next().Ticks, TicksPerDay - 1);
  FakeTicks = 0;
  Event ev = Next();
  EXPECT_EQ(ev.What, evTick);
  EXPECT_EQ(ev.Ticks, 0u);
  ExpectNothing(Next());
}

bool EarlierRan = false;
void EarlierAction() {
  EarlierRan = true;
}

TEST(EventSourceExit, RemoveMouseHandlerPassesOnAndStopsTheDriver) {
  ExitProc = EarlierAction;
  InitEventSource();
  ASSERT_EQ(ExitProc, RemoveMouseHandler);
  // As the run-time runs the chain: take the action, clear it, run it, until none is left.
  std::vector<ExitAction> ran;
  while (ExitProc != nullptr) {
    ExitAction action = ExitProc;
    ExitProc = nullptr;
    ran.push_back(action);
    action();
    if (action == RemoveMouseHandler) {
      EXPECT_EQ(MouseDriver.CallMask, 0);
      EXPECT_FALSE(EarlierRan);
    }
  }
  EXPECT_EQ(ran, (std::vector<ExitAction>{RemoveMouseHandler, EarlierAction}));
  EXPECT_TRUE(EarlierRan);
  // The driver calls no handler any more.
  MouseDriverReport(20, 20, MouseLeftButton);
  EXPECT_EQ(MouseFlags, 0);
}

void ReportCallMask() {
  std::fprintf(stderr, "earlier action saw call mask %u\n", unsigned(MouseDriver.CallMask));
}

TEST(EventSourceExit, TheHandlerIsRemovedAtEveryTermination) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ExitProc = ReportCallMask;
        InitEventSource();
        Halt(0);
      },
      ::testing::ExitedWithCode(0), "earlier action saw call mask 0");
  EXPECT_EXIT(
      {
        ExitProc = ReportCallMask;
        InitEventSource();
        RunError(101);
      },
      ::testing::ExitedWithCode(101), "earlier action saw call mask 0");
}

} // namespace
