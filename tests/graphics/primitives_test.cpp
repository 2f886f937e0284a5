// Fill and bitmap primitives on the emulated VGA: span masks, box clipping, bitmap placement
// with its 16-bit byte addresses, the write operations, and the register state they leave.
#include <functional>

#include "graphics/lines.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "graphics_test_util.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/short_string.h"

using Primitives = GraphicsTest;

TEST_F(Primitives, InitDisplaySetsGraphicsModeAndMouseUnits) {
  EXPECT_EQ(DrawColor, 15);
  EXPECT_EQ(DrawOp, opReplace);
  Vga.DisplayOpen = false;
  InitDisplay();
  EXPECT_TRUE(Vga.DisplayOpen);
  EXPECT_EQ(MouseDriver.MinX, 0);
  EXPECT_EQ(MouseDriver.MaxX, 5112);
  EXPECT_EQ(MouseDriver.MinY, 0);
  EXPECT_EQ(MouseDriver.MaxY, 3832);
  EXPECT_EQ(MouseDriver.MickeysX, 1);
  EXPECT_EQ(MouseDriver.MickeysY, 1);
  ExpectDefaultGc();
}

struct SpanCase {
  int16_t X1, X2;
  uint8_t LastBitMask; // Bit Mask of the last byte written
};

TEST_F(Primitives, FillSpanPaintsExactlyItsPixelsWithByteMasks) {
  const SpanCase cases[] = {
      {3, 5, 0x1C},  {7, 8, 0x80},     {0, 639, 0xFF}, {0, 7, 0xFF},
      {9, 30, 0xFE}, {632, 639, 0xFF}, {17, 17, 0x40},
  };
  const int16_t y = 7;
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "FillSpan(" << c.X1 << ", " << c.X2 << ")");
    FillRandomPlanes(uint32_t(c.X1 * 1000 + c.X2));
    PlaneSnapshot before;
    SetDrawColor(10);
    BeginFill();
    FillSpan(c.X1, c.X2, y);
    EXPECT_EQ(GcRegister(GcBitMask), c.LastBitMask);
    EndDraw();
    PixelSet span;
    for (int x = c.X1; x <= c.X2; ++x)
      span.insert({x, y});
    ExpectPainted(before, span, 10, opReplace);
    ExpectDefaultGc();
  }
}

TEST_F(Primitives, FillSpanWithLeftEndPastRightEndPaintsNothing) {
  FillRandomPlanes(5);
  PlaneSnapshot before;
  BeginFill();
  FillSpan(5, 4, 0);
  FillSpan(0, -1, 0); // a negative right end after clipping
  EndDraw();
  ExpectPainted(before, {}, 0, opReplace);
}

struct BoxCase {
  int16_t X1, Y1, X2, Y2;
  int Left, Top, Right, Bottom; // expected filled area; Left > Right for none
};

TEST_F(Primitives, FillBoxClipsAndKeepsCornerOrder) {
  const BoxCase cases[] = {
      {10, 10, 9, 20, 1, 1, 0, 0},  // x1 > x2: nothing
      {10, 20, 30, 19, 1, 1, 0, 0}, // y1 > y2: nothing
      {-5, -5, 3, 3, 0, 0, 3, 3},   // top-left corner
      {600, 470, 700, 500, 600, 470, 639, 479},
      {-30, 100, -1, 120, 1, 1, 0, 0}, // wholly left of the screen
      {5, 6, 100, 6, 5, 6, 100, 6},
      {-32768, -32768, 32767, 32767, 0, 0, 639, 479},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "FillBox(" << c.X1 << ", " << c.Y1 << ", " << c.X2 << ", " << c.Y2 << ")");
    FillRandomPlanes(uint32_t(c.X1 + 7 * c.Y1));
    PlaneSnapshot before;
    SetDrawColor(3);
    FillBox(c.X1, c.Y1, c.X2, c.Y2);
    PixelSet box;
    for (int y = c.Top; y <= c.Bottom; ++y)
      for (int x = c.Left; x <= c.Right; ++x)
        box.insert({x, y});
    ExpectPainted(before, box, 3, opReplace);
    ExpectDefaultGc();
  }
}

TEST_F(Primitives, FillBoxCombinesWithEachWriteOperation) {
  for (int op = opReplace; op <= opXor; ++op) {
    SCOPED_TRACE(op);
    FillRandomPlanes(uint32_t(op));
    PlaneSnapshot before;
    SetDrawColor(0x0A);
    SetDrawOp(int16_t(op));
    FillBox(13, 40, 203, 44);
    PixelSet box;
    for (int y = 40; y <= 44; ++y)
      for (int x = 13; x <= 203; ++x)
        box.insert({x, y});
    ExpectPainted(before, box, 0x0A, op);
  }
}

TEST_F(Primitives, XorBoxTwiceRestoresTheScreen) {
  FillRandomPlanes(99);
  PlaneSnapshot before;
  SetDrawColor(7);
  SetDrawOp(opXor);
  FillBox(-20, 33, 333, 500);
  EXPECT_FALSE(ChangedPixels(before).empty());
  FillBox(-20, 33, 333, 500);
  EXPECT_TRUE(ChangedPixels(before).empty());
  EXPECT_TRUE(OffScreenUnchanged(before));
}

// The 1-bits of a bitmap whose byte j lands at column x + 8j, rows first..last of each row.
static PixelSet BitmapPixels(int x, int y, const uint8_t* data, int bytesPerRow, int rows,
                             int first, uint8_t firstMask, int last, uint8_t lastMask) {
  PixelSet p;
  for (int i = 0; i < rows; ++i)
    for (int j = first; j <= last; ++j) {
      uint8_t g = data[i * bytesPerRow + j];
      if (j == first) g &= firstMask;
      if (j == last) g &= lastMask;
      for (int k = 0; k < 8; ++k)
        if (g & (0x80 >> k)) p.insert({x + 8 * j + k, y + i});
    }
  return p;
}

TEST_F(Primitives, BlitBitsAtUnalignedColumnSpreadsRowsOverSixBytes) {
  // A 40-pixel-wide bitmap at x = 579 (x mod 8 = 3): five bytes per row across six screen
  // bytes; 0-bits leave the background, the sixth byte stays as it was.
  uint8_t data[5 * 4];
  for (int k = 0; k < 20; ++k)
    data[k] = uint8_t(0x9D * (k + 1) ^ 0x5A);
  data[4] = 0xFF; // the rightmost byte of row 0 full, reaching column 618
  FillRandomPlanes(579);
  PlaneSnapshot before;
  SetDrawColor(12);
  BlitBits(579, 100, data, 5, 4, 0, 0xFF, 4, 0xFF);
  ExpectPainted(before, BitmapPixels(579, 100, data, 5, 4, 0, 0xFF, 4, 0xFF), 12, opReplace);
  ExpectDefaultGc();
}

TEST_F(Primitives, BlitBitsLeftOfColumnZeroPaintsOnlyMaskedBits) {
  // x = -3, firstMask 1Fh: bits 4..0 of byte 0 become pixels 0..4; the byte left of column 0
  // (the previous row's last byte, or off-screen memory for row 0) is rewritten unchanged.
  const uint8_t data[] = {0xFF, 0xA5, 0xFF, 0x3C, 0xEB, 0x81};
  for (int16_t y : {0, 10}) {
    SCOPED_TRACE(y);
    FillRandomPlanes(uint32_t(y + 1));
    PlaneSnapshot before;
    SetDrawColor(9);
    SetDrawOp(opXor);
    BlitBits(-3, y, data, 2, 3, 0, 0x1F, 1, 0xFF);
    PixelSet expected = BitmapPixels(-3, y, data, 2, 3, 0, 0x1F, 1, 0xFF);
    for (const Pixel& p : expected)
      ASSERT_GE(p.first, 0);
    ExpectPainted(before, expected, 9, opXor);
  }
}

TEST_F(Primitives, BlitBitsFirstAndLastSelectBytesWithoutShiftingThem) {
  const uint8_t data[] = {0xFF, 0xF0, 0x0F, 0xFF};
  FillRandomPlanes(4);
  PlaneSnapshot before;
  SetDrawColor(1);
  BlitBits(64, 50, data, 4, 1, 1, 0xFF, 2, 0xFF); // bytes 1 and 2 only, at columns 72 and 80
  PixelSet expected;
  for (int x = 72; x < 76; ++x)
    expected.insert({x, 50});
  for (int x = 84; x < 88; ++x)
    expected.insert({x, 50});
  ExpectPainted(before, expected, 1, opReplace);
}

TEST_F(Primitives, BlitBitsWithNothingToPaintStillRestoresRegisters) {
  const uint8_t data[] = {0xFF, 0xFF};
  FillRandomPlanes(8);
  PlaneSnapshot before;
  PortOut(GcIndexPort, GcMode);
  PortOut(GcDataPort, 0x40); // a Mode bit outside the write mode must survive
  BlitBits(100, 100, data, 2, 0, 0, 0xFF, 1, 0xFF);
  ExpectDefaultGc(0x40);
  BlitBits(100, 100, data, 2, 1, 1, 0xFF, 0, 0xFF);
  ExpectDefaultGc(0x40);
  EXPECT_TRUE(ChangedPixels(before).empty());
  EXPECT_TRUE(OffScreenUnchanged(before));
}

// Every primitive leaves write mode 0 (other Mode bits kept), Bit Mask FFh, Enable Set/Reset 0,
// function replace, interrupts allowed, and Set/Reset holding the last colour.
TEST_F(Primitives, EveryPrimitiveLeavesTheDefaultRegisterState) {
  static const uint8_t bits[] = {0xAA, 0x55};
  const std::pair<const char*, std::function<void()>> primitives[] = {
      {"FillBox", [] { FillBox(3, 4, 200, 9); }},
      {"BlitBits", [] { BlitBits(13, 20, bits, 1, 2, 0, 0xFF, 0, 0xFF); }},
      {"horizontal DrawLine", [] { DrawLine(5, 9, 300, 9); }},
      {"sloped DrawLine", [] { DrawLine(5, 9, 300, 190); }},
      {"rejected DrawLine", [] { DrawLine(-5, -9, -3, -1); }},
      {"DrawFrame", [] { DrawFrame(10, 10, 50, 50); }},
      {"horizontal DrawText",
       [] {
         InitText();
         DrawText(10, 100, Str("Ab").Ptr());
       }},
      {"vertical DrawText",
       [] {
         SetFont(0, 1, 4);
         DrawText(10, 100, Str("Ab").Ptr());
       }},
  };
  for (const auto& [name, run] : primitives) {
    SCOPED_TRACE(name);
    PortOut(GcIndexPort, GcMode);
    PortOut(GcDataPort, 0x40);
    SetDrawColor(0x1B); // only the low four bits reach the hardware
    SetDrawOp(opXor);
    run();
    ExpectDefaultGc(0x40);
    EXPECT_EQ(GcRegister(GcSetReset), 0x0B);
  }
}

// The mouse driver's call-back, held while a primitive has the registers set, runs after
// EndDraw and then finds the default state.
static uint8_t BitMaskSeenByHandler = 0;
static int HandlerCalls = 0;
static void RecordingHandler(uint16_t, uint16_t, uint16_t, uint16_t) {
  ++HandlerCalls;
  BitMaskSeenByHandler = Vga.Regs[GcBitMask];
}

TEST_F(Primitives, MouseCallBackWaitsUntilTheRegistersAreRestored) {
  MouseSetEventHandler(MouseMoved, RecordingHandler);
  BeginFill();
  FillSpan(0, 12, 0); // leaves Bit Mask F8h
  MouseDriverReport(50, 60, 0);
  EXPECT_EQ(HandlerCalls, 0);
  EndDraw();
  EXPECT_EQ(HandlerCalls, 1);
  EXPECT_EQ(BitMaskSeenByHandler, 0xFF);
}
