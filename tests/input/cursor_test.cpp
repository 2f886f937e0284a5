// Software mouse cursor on the emulated VGA: the painted picture of both bitmap shapes and the
// crosshair, compared pixel by pixel with drawings of the shapes, clipping at every screen edge,
// the 16 rows saved through the latches into the save area and put back, the show/hide protocol,
// the pointer following movement events, and the picture under the cursor surviving many moves.
#include "input/cursor.h"

#include "graphics/primitives.h"
#include "input/events.h"
#include "platform/hosts/headless_host.h"
#include "platform/machine/bios_video.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/vga.h"
#include "support/plane_snapshot.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The shapes as they must look: K black edge, Y yellow body, '.' the picture shows through.
const char* const CrossArt[16] = {
    "......KKK.......", "......KYK.......", "......KYK.......", "......KYK.......",
    "......KYK.......", "......KYK.......", "KKKKKKKYKKKKKKK.", "KYYYYYYYYYYYYYK.",
    "KKKKKKKYKKKKKKK.", "......KYK.......", "......KYK.......", "......KYK.......",
    "......KYK.......", "......KYK.......", "......KKK.......", "................",
};
const char* const ArrowArt[16] = {
    "KK..............", "KYK.............", "KYYK............", "KYYYK...........",
    "KYYYYK..........", "KYYYYYK.........", "KYYYYYYK........", "KYYYYYYYK.......",
    "KYYYYYYYYK......", "KYYYYYYYYYK.....", "KYYYYYYKKKKK....", "KYYYKYYK........",
    "KYYKKYYK........", "KYK..KYYK.......", "KK...KYYK.......", "K.....KYYK......",
};

using Snapshot = PlaneSnapshot; // all 64 KB of all four planes

bool InSaveArea(uint32_t offset) {
  return offset >= CursorSaveArea;
}

// The colour pixel (x, y) must have with shape n's pointer at (px, py) over the picture before.
uint8_t ExpectedPixel(const Snapshot& before, int n, int px, int py, int x, int y) {
  uint8_t old = before.PixelAt(x, y);
  if (n == 0) return (x == px) != (y == py) ? uint8_t(old ^ 15) : old;
  const char* const* art = n == 1 ? CrossArt : ArrowArt;
  int hot = n == 1 ? 7 : 0;
  int c = x - (px - hot), r = y - (py - hot);
  if (c < 0 || c > 15 || r < 0 || r > 15) return old;
  return art[r][c] == 'K' ? 0 : art[r][c] == 'Y' ? 14 : old;
}

// Every visible pixel as shape n with its pointer at (px, py) over the picture before.
void ExpectCursorPicture(const Snapshot& before, int n, int px, int py) {
  int wrong = 0;
  for (int y = 0; y < VgaHeight; ++y)
    for (int x = 0; x < VgaWidth; ++x) {
      uint8_t want = ExpectedPixel(before, n, px, py, x, y);
      if (VgaPixel(x, y) != want && wrong++ < 8)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(VgaPixel(x, y))
                      << ", expected " << int(want);
    }
  EXPECT_EQ(wrong, 0);
}

// Every byte of every plane from offset start on as before, the save area excepted when allowed.
void ExpectMemoryAsBefore(const Snapshot& before, bool exceptSaveArea, uint32_t start = 0) {
  int wrong = 0;
  for (uint32_t a = start; a < VgaPlaneBytes; ++a) {
    if (exceptSaveArea && InSaveArea(a)) continue;
    if (Vga.Memory[a] != before.Memory[a] && wrong++ < 8)
      ADD_FAILURE() << "byte " << std::hex << a << " changed";
  }
  EXPECT_EQ(wrong, 0);
}

uint8_t GcRegister(uint8_t index) {
  PortOut(GcIndexPort, index);
  return PortIn(GcDataPort);
}

void ExpectDefaultGc() {
  EXPECT_EQ(GcRegister(GcMode) & 3, 0);
  EXPECT_EQ(GcRegister(GcBitMask), 0xFF);
  EXPECT_EQ(GcRegister(GcEnableSetReset), 0);
  EXPECT_EQ(GcRegister(GcDataRotate), 0);
  EXPECT_FALSE(InterruptsMasked());
}

void FillRandomPlanes(uint32_t seed) {
  std::mt19937 rng(seed);
  for (uint32_t& w : Vga.Memory)
    w = uint32_t(rng());
}

// Moves the pointer as the driver would and lets GetEvent take the movement.
void MovePointer(int x, int y, uint8_t buttons = 0) {
  MouseHandler(0x01, buttons, uint16_t(x * 8), uint16_t(y * 8));
  Event ev;
  GetEvent(ev);
  ASSERT_TRUE(ev.What == evMouseMove || ev.What == evMouseDrag);
}

class CursorTest : public ::testing::Test {
protected:
  void SetUp() override {
    BiosSetVideoMode(VideoModeGraphics);
    FillRandomPlanes(7); // off-screen memory and the save area included
    InitEventSource();
    InitCursor();
  }
};

TEST_F(CursorTest, StartsHiddenAsTheArrowAtTheTopLeftCorner) {
  EXPECT_FALSE(CursorVisible);
  EXPECT_EQ(CursorShapeNo, 2);
  EXPECT_EQ(CursorX, 0);
  EXPECT_EQ(CursorY, 0);
  EXPECT_EQ(MotionHook, TrackMouse);
  Snapshot before;
  ShowCursor();
  ExpectCursorPicture(before, 2, 0, 0);
}

struct Placement {
  int Shape;
  int PointerX, PointerY;
};

TEST_F(CursorTest, BitmapShapesAreClippedAtEveryEdgeAndRestoredExactly) {
  const Placement cases[] = {
      {2, 0, 0},    {2, 639, 100}, {2, 630, 100}, {2, 632, 200}, {2, 624, 50},
      {2, 623, 50}, {2, 100, 470}, {2, 100, 479}, {2, 639, 479}, {2, 317, 464},
      {1, 3, 100},  {1, 0, 240},   {1, 8, 240},   {1, 639, 479}, {1, 635, 300},
      {1, 3, 2},    {1, 300, 0},   {1, 639, 6},   {1, 0, 0},
  };
  uint32_t seed = 100;
  for (const Placement& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "shape " << c.Shape << " at (" << c.PointerX << ", " << c.PointerY << ")");
    FillRandomPlanes(seed++);
    SetCursorShape(int16_t(c.Shape));
    CursorX = int16_t(c.PointerX - HotX);
    CursorY = int16_t(c.PointerY - HotY);
    Snapshot before;

    ShowCursor();
    ExpectCursorPicture(before, c.Shape, c.PointerX, c.PointerY);
    ExpectMemoryAsBefore(before, true, VgaVisibleBytes); // nothing painted off the screen
    EXPECT_EQ(DrawColor, 14);
    EXPECT_EQ(DrawOp, opReplace);
    ExpectDefaultGc();
    // Every cell row on the screen or below it is saved: 3 bytes from y x 80 + x / 8 (rounded
    // toward zero), in all four planes, wrapping into the next scan line at the right edge.
    for (int i = 0; i < 16; ++i) {
      int row = CursorY + i;
      if (row < 0) continue;
      for (int k = 0; k < 3; ++k) {
        uint16_t under = uint16_t(row * 80 + CursorX / 8 + k);
        EXPECT_EQ(Vga.Memory[CursorSaveArea + 3 * i + k], before.Memory[under])
            << "row " << i << " byte " << k;
      }
    }

    SetDrawColor(5);
    SetDrawOp(opOr);
    HideCursor();
    ExpectMemoryAsBefore(before, true);
    EXPECT_EQ(DrawColor, 5); // erasing a bitmap cursor is a pure restore
    EXPECT_EQ(DrawOp, opOr);
    ExpectDefaultGc();
  }
}

TEST_F(CursorTest, TheArrowAtTheRightEdgeSavesTheStartOfTheNextScanLine) {
  CursorX = 639;
  CursorY = 100;
  Snapshot before;
  ShowCursor();
  for (int i = 0; i < 16; ++i) {
    int line = (100 + i) * 80;
    EXPECT_EQ(Vga.Memory[CursorSaveArea + 3 * i], before.Memory[line + 79]);
    EXPECT_EQ(Vga.Memory[CursorSaveArea + 3 * i + 1], before.Memory[line + 80]);
    EXPECT_EQ(Vga.Memory[CursorSaveArea + 3 * i + 2], before.Memory[line + 81]);
  }
  // Only column 639 is painted, with the arrow's black left edge; the next scan line's first
  // pixels keep the picture.
  for (int y = 100; y < 116; ++y) {
    EXPECT_EQ(VgaPixel(639, y), 0);
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(VgaPixel(x, y + 1), before.PixelAt(x, y + 1));
  }
  // Restoring puts the next line's first bytes back where they were.
  Vga.Memory[101 * 80] ^= 0xFFFFFFFFu;
  Vga.Memory[115 * 80 + 81] ^= 0xFFFFFFFFu;
  HideCursor();
  EXPECT_EQ(Vga.Memory[101 * 80], before.Memory[101 * 80]);
  EXPECT_EQ(Vga.Memory[115 * 80 + 81], before.Memory[115 * 80 + 81]);
}

TEST_F(CursorTest, ShowAndHideDoNotNest) {
  Snapshot before;
  ShowCursor();
  Snapshot shown;
  ShowCursor(); // visible already: no second save of the painted cursor
  ExpectMemoryAsBefore(shown, false);
  HideCursor();
  ExpectMemoryAsBefore(before, true);
  Snapshot hidden;
  HideCursor(); // hidden already: the save area is not restored over the picture
  ExpectMemoryAsBefore(hidden, false);
  ShowCursor(); // the identical picture under the identical cursor
  ExpectMemoryAsBefore(shown, false);
}

TEST_F(CursorTest, TheCrosshairIsExclusiveOrAndUndoesItself) {
  SetCursorShape(0);
  EXPECT_EQ(HotX, 0);
  EXPECT_EQ(HotY, 0);
  const int points[][2] = {{200, 150}, {0, 0}, {639, 479}, {7, 8}};
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << "(" << p[0] << ", " << p[1] << ")");
    CursorX = int16_t(p[0]);
    CursorY = int16_t(p[1]);
    Snapshot before;
    ShowCursor();
    ExpectCursorPicture(before, 0, p[0], p[1]);           // the crossing pixel keeps its colour
    ExpectMemoryAsBefore(before, false, VgaVisibleBytes); // no save needed
    EXPECT_EQ(DrawColor, 15);
    EXPECT_EQ(DrawOp, opXor);
    ExpectDefaultGc();
    SetDrawColor(2);
    SetDrawOp(opReplace);
    HideCursor();
    ExpectMemoryAsBefore(before, false);
    EXPECT_EQ(DrawColor, 15);
    EXPECT_EQ(DrawOp, opXor);
  }
}

TEST_F(CursorTest, OtherShapeNumbersChangeNothing) {
  SetCursorShape(1);
  uint8_t bits[32];
  std::memcpy(bits, CursorBits, sizeof bits);
  SetCursorShape(3);
  SetCursorShape(-1);
  EXPECT_EQ(CursorShapeNo, 1);
  EXPECT_EQ(HotX, 7);
  EXPECT_EQ(std::memcmp(bits, CursorBits, sizeof bits), 0);
  // The crosshair keeps the bitmap masks of the shape before it.
  SetCursorShape(0);
  EXPECT_EQ(std::memcmp(bits, CursorBits, sizeof bits), 0);
}

TEST_F(CursorTest, OnlyMovementsOfAVisibleCursorAreFollowed) {
  Snapshot before;
  ShowCursor();
  HideCursor();
  MovePointer(100, 50);
  EXPECT_EQ(CursorX, 0);
  EXPECT_EQ(CursorY, 0);
  ExpectMemoryAsBefore(before, true);
  ShowCursor(); // where it was last drawn
  ExpectCursorPicture(before, 2, 0, 0);
  // A press that comes with a movement leaves the cursor behind too.
  MouseHandler(0x03, 1, 800, 400);
  Event ev;
  GetEvent(ev);
  EXPECT_EQ(ev.What, evMouseDown);
  ExpectCursorPicture(before, 2, 0, 0);
  MovePointer(101, 50, 1); // the next movement brings it to the pointer
  EXPECT_EQ(CursorX, 101);
  EXPECT_EQ(CursorY, 50);
  ExpectCursorPicture(before, 2, 101, 50);
}

// A picture of boxes in all colours and write operations, partly off the screen.
void DrawBoxes(std::mt19937& rng) {
  for (int n = 0; n < 300; ++n) {
    int x = int(rng() % 700) - 30, y = int(rng() % 540) - 30;
    SetDrawColor(int16_t(rng() % 16));
    SetDrawOp(int16_t(rng() % 4));
    FillBox(int16_t(x), int16_t(y), int16_t(x + int(rng() % 90)), int16_t(y + int(rng() % 70)));
  }
}

TEST_F(CursorTest, ThePictureComesBackAfterManyMovesOfEveryShape) {
  for (int shape = 0; shape <= 2; ++shape) {
    SCOPED_TRACE(testing::Message() << "shape " << shape);
    std::mt19937 rng(uint32_t(40 + shape));
    DrawBoxes(rng);
    SetCursorShape(int16_t(shape));
    Snapshot before;
    ShowCursor();
    const int edges[][2] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {3, 2}, {636, 477}};
    for (int n = 0; n < 400; ++n) {
      int x = int(rng() % 640), y = int(rng() % 480);
      if (n % 20 < 6) {
        x = edges[n % 20][0];
        y = edges[n % 20][1];
      }
      MovePointer(x, y, uint8_t(n & 3));
      if (n % 50 == 49) ExpectCursorPicture(before, shape, x, y);
    }
    HideCursor();
    ExpectMemoryAsBefore(before, true);
  }
}

// The whole path at start-up order: the host's pointer reaches the driver at a keyboard poll,
// the driver calls MouseHandler, GetEvent runs the hook, and the arrow is at the pointer. A
// report with a press or a release besides the movement leaves the arrow where it was.
TEST(CursorFollowsTheHost, ThroughTheDriverAndGetEvent) {
  struct Step {
    int X, Y, Buttons, ArrowX, ArrowY;
  };
  const Step path[] = {{320, 240, 0, 320, 240}, {400, 300, 0, 400, 300}, {400, 300, 1, 400, 300},
                       {639, 479, 1, 639, 479}, {0, 479, 1, 0, 479},     {5, 3, 0, 0, 479},
                       {6, 3, 0, 6, 3}};
  std::vector<ScriptStep> script;
  Snapshot* before = nullptr;
  for (const Step& p : path) {
    script.push_back(ScriptMouse(p.X, p.Y, uint8_t(p.Buttons)));
    script.push_back(ScriptIdle()); // the poll at which GetEvent takes the report
    script.push_back(ScriptCall([&before, p] {
      SCOPED_TRACE(testing::Message() << "pointer at (" << p.X << ", " << p.Y << ")");
      ExpectCursorPicture(*before, 2, p.ArrowX, p.ArrowY);
    }));
  }
  script.push_back(ScriptIdle());
  StartHeadlessHost(script);
  InitEventSource();
  InitCursor();
  InitDisplay();
  std::mt19937 rng(5);
  DrawBoxes(rng);
  Snapshot picture;
  before = &picture;
  ShowCursor();
  int moves = 0;
  while (!HeadlessScriptDone()) {
    Event ev;
    GetEvent(ev);
    if (ev.What == evMouseMove || ev.What == evMouseDrag) ++moves;
  }
  EXPECT_EQ(moves, 5); // the press and the release are not movements
  HideCursor();
  ExpectMemoryAsBefore(picture, true);
}

} // namespace
