// Lines and frames: the exact pixel sets of the walk, the clipper's rounded endpoints and
// rejections, the edge case where rounding leaves an endpoint off the screen, and the
// exclusive-or identities the editor's selection frames rely on.
#include "graphics/lines.h"
#include "graphics/primitives.h"
#include "graphics_test_util.h"

using Lines = GraphicsTest;

struct ListedLine {
  int16_t X1, Y1, X2, Y2;
  PixelSet Expected;
};

TEST_F(Lines, WalkPaintsTheListedPixels) {
  const ListedLine cases[] = {
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}},
      {4, 1, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 0, 1, 4, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {0, 4, 4, 0, {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}},
      {77, 91, 77, 91, {{77, 91}}},
      {639, 479, 639, 479, {{639, 479}}},
      {6, 3, 10, 3, {{6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 3}}},
      {5, 9, 5, 6, {{5, 6}, {5, 7}, {5, 8}, {5, 9}}},
  };
  for (const ListedLine& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "DrawLine(" << c.X1 << ", " << c.Y1 << ", " << c.X2 << ", " << c.Y2 << ")");
    BiosSetVideoMode(VideoModeGraphics);
    PlaneSnapshot before;
    DrawLine(c.X1, c.Y1, c.X2, c.Y2);
    EXPECT_EQ(ChangedPixels(before), c.Expected);
  }
}

// Every direction and slope up to 17 pixels, starting at a column just before a byte boundary:
// with opXor a pixel painted twice would vanish, so the XOR result is the set painted once. The
// random background shows that no other pixel of a touched byte changes.
TEST_F(Lines, EverySlopePaintsItsClosedFormEachPixelOnce) {
  FillRandomPlanes(17);
  SetDrawColor(0x0F);
  SetDrawOp(opXor);
  const int16_t x0 = 102, y0 = 60;
  for (int16_t dx = -17; dx <= 17; ++dx)
    for (int16_t dy = -17; dy <= 17; ++dy) {
      PlaneSnapshot before;
      DrawLine(x0, y0, int16_t(x0 + dx), int16_t(y0 + dy));
      PixelSet changed = ChangedPixels(before);
      ASSERT_EQ(changed, LinePixels(x0, y0, x0 + dx, y0 + dy)) << "dx " << dx << " dy " << dy;
      DrawLine(x0, y0, int16_t(x0 + dx), int16_t(y0 + dy)); // and back again
      ASSERT_TRUE(ChangedPixels(before).empty());
    }
}

TEST_F(Lines, LongLinesMatchTheirClosedForm) {
  const int16_t cases[][4] = {
      {0, 0, 639, 479}, {639, 0, 0, 479}, {0, 479, 639, 478}, {3, 1, 5, 478}, {600, 2, 17, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << " - " << c[2] << "," << c[3]);
    FillRandomPlanes(uint32_t(c[0] + c[3]));
    PlaneSnapshot before;
    SetDrawColor(5);
    DrawLine(c[0], c[1], c[2], c[3]);
    ExpectPainted(before, LinePixels(c[0], c[1], c[2], c[3]), 5, opReplace);
  }
}

struct ClipCase {
  int16_t X1, Y1, X2, Y2;
  bool Drawn;
  int16_t CX1, CY1, CX2, CY2; // after clipping
};

TEST_F(Lines, ClipperMovesEndpointsWithRoundingOrRejects) {
  const ClipCase cases[] = {
      {-10, 5, 10, 5, true, 0, 5, 10, 5},
      {320, -10, 320, 500, true, 320, 0, 320, 479},
      {-10, 0, 10, 10, true, 0, 6, 10, 10},
      {-1, -1, 5, 5, true, 0, 1, 5, 5},
      {-5, 10, 10, -5, true, 0, 5, 5, 0},
      {-100, -100, 739, 579, true, 23, 0, 615, 479},
      {10, 10, -10, 0, true, 10, 10, 0, 6},
      {-20, -20, -1, -1, false},
      {700, 10, 800, 20, false},
      {5, -3, 5, -1, false},
      {5, 480, 200, 900, false},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "DrawLine(" << c.X1 << ", " << c.Y1 << ", " << c.X2 << ", " << c.Y2 << ")");
    int16_t x1 = c.X1, y1 = c.Y1, x2 = c.X2, y2 = c.Y2;
    ASSERT_EQ(ClipLine(x1, y1, x2, y2), c.Drawn);
    PixelSet expected;
    if (c.Drawn) {
      EXPECT_EQ(x1, c.CX1);
      EXPECT_EQ(y1, c.CY1);
      EXPECT_EQ(x2, c.CX2);
      EXPECT_EQ(y2, c.CY2);
      expected = LinePixels(c.CX1, c.CY1, c.CX2, c.CY2);
    }
    FillRandomPlanes(uint32_t(c.X1 * 31 + c.Y2));
    PlaneSnapshot before;
    SetDrawColor(14);
    DrawLine(c.X1, c.Y1, c.X2, c.Y2);
    ExpectPainted(before, expected, 14, opReplace);
  }
}

// The rounding of the last pass leaves x2 = 640; the line is drawn with that endpoint pulled
// back onto the right edge, so it still reaches the bottom-right corner and nothing lands in
// the next row's first byte or in off-screen memory.
TEST_F(Lines, EndpointLeftOffScreenByRoundingIsPulledOntoTheEdge) {
  int16_t x1 = 189, y1 = -272, x2 = 647, y2 = 493;
  ASSERT_TRUE(ClipLine(x1, y1, x2, y2));
  EXPECT_EQ(x1, 353);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 640);
  EXPECT_EQ(y2, 479);

  FillRandomPlanes(189);
  PlaneSnapshot before;
  SetDrawColor(15);
  SetDrawOp(opXor);
  DrawLine(189, -272, 647, 493);
  PixelSet expected = LinePixels(353, 0, 639, 479);
  ExpectPainted(before, expected, 15, opXor);
  EXPECT_EQ(expected.count({639, 479}), 1u);
}

TEST_F(Lines, XorFrameLeavesItsCornersAndRedrawRestoresAll) {
  FillRandomPlanes(42);
  PlaneSnapshot before;
  SetDrawColor(6);
  SetDrawOp(opXor);
  DrawFrame(20, 30, 60, 50);
  PixelSet edges;
  for (int x = 21; x < 60; ++x)
    edges.insert({x, 30}), edges.insert({x, 50});
  for (int y = 31; y < 50; ++y)
    edges.insert({20, y}), edges.insert({60, y});
  ExpectPainted(before, edges, 6, opXor); // corners painted twice: unchanged
  DrawFrame(20, 30, 60, 50);
  EXPECT_TRUE(ChangedPixels(before).empty());
}

TEST_F(Lines, FrameOutlinesABoxAndIsClippedByTheScreen) {
  FillRandomPlanes(43);
  PlaneSnapshot before;
  SetDrawColor(2);
  DrawFrame(600, 470, 700, 500); // right and bottom sides fall off the screen
  PixelSet outline;
  for (int x = 600; x <= 639; ++x)
    outline.insert({x, 470});
  for (int y = 470; y <= 479; ++y)
    outline.insert({600, y});
  ExpectPainted(before, outline, 2, opReplace);
}
