// The mouse driver stand-in: coordinate ranges, the call mask of the user event handler, the
// reports held back while interrupts are masked, and the reports a script hands out at the
// keyboard polls, one at a time.
#include "platform/hosts/headless_host.h"
#include "platform/machine/bios_keyboard.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/mouse_driver.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Call {
  uint16_t Conditions, Buttons, X, Y;
  bool operator==(const Call&) const = default;
};
std::vector<Call> Calls;

void RecordCall(uint16_t conditions, uint16_t buttons, uint16_t x, uint16_t y) {
  Calls.push_back({conditions, buttons, x, y});
}

void PrintTo(const Call& c, std::ostream* os) {
  *os << "{conditions " << c.Conditions << ", buttons " << c.Buttons << ", " << c.X << ", " << c.Y
      << "}";
}

constexpr uint16_t AllConditions = 31; // movement and both buttons' presses and releases

class MouseDriverTest : public testing::Test {
protected:
  void SetUp() override {
    Calls.clear();
    // The ranges and ratio the display set-up chooses for 640 x 480.
    MouseSetHorizontalRange(0, 639 * 8);
    MouseSetVerticalRange(0, 479 * 8);
    MouseSetMickeyRatio(1, 1);
    MouseSetEventHandler(AllConditions, RecordCall);
  }
};

TEST_F(MouseDriverTest, PositionsAreEightUnitsAPixelClampedToTheRanges) {
  MouseDriverReport(162, 125, 0);
  MouseDriverReport(700, -3, 0);
  MouseSetHorizontalRange(80, 160);
  MouseSetVerticalRange(40, 800);
  MouseDriverReport(5, 200, 0);
  ASSERT_EQ(Calls.size(), 3u);
  EXPECT_EQ(Calls[0], (Call{MouseMoved, 0, 1296, 1000}));
  EXPECT_EQ(Calls[1], (Call{MouseMoved, 0, 5112, 0}));
  EXPECT_EQ(Calls[2], (Call{MouseMoved, 0, 80, 800}));
}

TEST_F(MouseDriverTest, ConditionsFollowTheButtonChanges) {
  MouseDriverReport(10, 10, MouseLeftButton);
  MouseDriverReport(10, 10, MouseLeftButton | MouseRightButton);
  MouseDriverReport(12, 10, MouseRightButton);
  MouseDriverReport(12, 10, 0);
  MouseDriverReport(12, 10, 0); // nothing changed: no call
  ASSERT_EQ(Calls.size(), 4u);
  EXPECT_EQ(Calls[0], (Call{MouseMoved | MouseLeftPressed, 1, 80, 80}));
  EXPECT_EQ(Calls[1], (Call{MouseRightPressed, 3, 80, 80}));
  EXPECT_EQ(Calls[2], (Call{MouseMoved | MouseLeftReleased, 2, 96, 80}));
  EXPECT_EQ(Calls[3], (Call{MouseRightReleased, 0, 96, 80}));
}

TEST_F(MouseDriverTest, OnlyConditionsOfTheCallMaskReachTheHandler) {
  MouseSetEventHandler(MouseLeftPressed | MouseLeftReleased, RecordCall);
  MouseDriverReport(20, 20, 0);               // movement only: not asked for
  MouseDriverReport(30, 30, MouseLeftButton); // moved and pressed: the press alone
  MouseDriverReport(30, 30, MouseLeftButton | MouseRightButton); // right press: not asked for
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0], (Call{MouseLeftPressed, 1, 240, 240}));
}

TEST_F(MouseDriverTest, CallMaskZeroStopsAllCalls) {
  MouseSetEventHandler(0, RecordCall);
  MouseDriverReport(20, 20, MouseLeftButton);
  MouseDriverReport(40, 20, 0);
  MaskInterrupts();
  MouseDriverReport(60, 20, MouseRightButton);
  UnmaskInterrupts();
  EXPECT_TRUE(Calls.empty());
}

TEST_F(MouseDriverTest, ReportsWaitWhileInterruptsAreMasked) {
  MaskInterrupts();
  MouseDriverReport(50, 60, MouseLeftButton);
  EXPECT_TRUE(Calls.empty());
  EXPECT_TRUE(MouseDriver.Held);
  // A release while still masked joins the held report: neither condition is lost.
  MouseDriverReport(50, 60, 0);
  EXPECT_TRUE(Calls.empty());
  UnmaskInterrupts();
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0], (Call{MouseMoved | MouseLeftPressed | MouseLeftReleased, 0, 400, 480}));
  EXPECT_FALSE(MouseDriver.Held);
  UnmaskInterrupts();
  EXPECT_EQ(Calls.size(), 1u) << "a held report is made once";
}

// The event source's way of taking reports: the handler keeps the latest one, and each poll
// (here the keyboard's "key waiting?") is followed by taking it.
TEST_F(MouseDriverTest, PressReleaseAndMoveInARowArriveAsSeparateReports) {
  StartHeadlessHost({ScriptMouse(100, 50, 0), ScriptMouse(100, 50, MouseLeftButton),
                     ScriptMouse(100, 50, 0), ScriptMouse(120, 60, 0), ScriptIdle()});
  std::vector<size_t> callsAfterPoll;
  for (int poll = 0; poll < 5; ++poll) {
    BiosKeyWaiting();
    callsAfterPoll.push_back(Calls.size());
  }
  EXPECT_EQ(callsAfterPoll, (std::vector<size_t>{1, 2, 3, 4, 4}));
  ASSERT_EQ(Calls.size(), 4u);
  EXPECT_EQ(Calls[0], (Call{MouseMoved, 0, 800, 400}));
  EXPECT_EQ(Calls[1], (Call{MouseLeftPressed, 1, 800, 400}));
  EXPECT_EQ(Calls[2], (Call{MouseLeftReleased, 0, 800, 400}));
  EXPECT_EQ(Calls[3], (Call{MouseMoved, 0, 960, 480}));
}

TEST_F(MouseDriverTest, ScriptedReportWaitsForTheWaitingKeyToBeRead) {
  StartHeadlessHost({ScriptKey(0x1C0D), ScriptMouse(10, 10, MouseLeftButton), ScriptIdle()});
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_TRUE(Calls.empty()) << "the press waits behind the key";
  EXPECT_EQ(BiosReadKey(), 0x1C0D);
  EXPECT_FALSE(BiosKeyWaiting());
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0], (Call{MouseMoved | MouseLeftPressed, 1, 80, 80}));
}

} // namespace
