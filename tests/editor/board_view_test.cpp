// The board view: the 3 x 3 redraw block around a changed square, cut at the board's edges, and
// the outlines of marked regions.
#include "editor/editor_state.h"
#include "editor_harness.h"
#include "graphics/primitives.h"

#include <cstdlib>
#include <set>
#include <utility>

namespace {
constexpr uint8_t MarkerColor = 5;
// A pixel in each square that no image of an empty square or a piece could explain: it is
// painted in colour 5, which the board never uses.
int MarkerX(int column) {
  return 40 * column + 20;
}
int MarkerY(int row) {
  return 40 * (7 - row) + 2;
}

void PaintMarkers() {
  SetDrawOp(opReplace);
  SetDrawColor(MarkerColor);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      FillBox(int16_t(MarkerX(c)), int16_t(MarkerY(r)), int16_t(MarkerX(c)), int16_t(MarkerY(r)));
}
} // namespace

TEST_F(EditorSession, AChangeRedrawsOnlyItsBlock) {
  struct Case {
    int Row, Column;
    int Count;
    const char* What;
  } cases[] = {
      {0, 0, 4, "a1, a corner"}, {7, 7, 4, "h8, a corner"}, {4, 7, 6, "h5, an edge"},
      {0, 3, 6, "d1, an edge"},  {3, 4, 9, "e4, inside"},   {6, 1, 9, "b7, inside"},
  };
  for (const Case& c : cases) {
    Call(PaintMarkers);
    Press(40 * c.Column + 5, 40 * (7 - c.Row) + 5);
    Call([this, c] {
      Want.Squares[c.Row][c.Column] = {0, 0, 0, 0};
      std::set<std::pair<int, int>> redrawn;
      for (int r = 0; r < 8; ++r)
        for (int col = 0; col < 8; ++col) {
          const bool marker = ScreenPixel(MarkerX(col), MarkerY(r)) == MarkerColor;
          if (!marker) redrawn.insert({r, col});
          const bool inBlock = std::abs(r - c.Row) <= 1 && std::abs(col - c.Column) <= 1;
          EXPECT_EQ(marker, !inBlock) << c.What << ": " << SquareName(r, col);
          if (inBlock) {
            EXPECT_EQ(SquareMismatches(Want, r, col), 0) << c.What << ": " << SquareName(r, col);
          }
        }
      EXPECT_EQ(int(redrawn.size()), c.Count) << c.What;
    });
  }
  Key(keys::AltB);
  Key('j');
  Run();
}

// Region outlines: the whole screen is compared after every mark and unmark.
TEST_F(EditorSession, MarkedRegionsAreOutlined) {
  struct Case {
    int Row, Column;
    uint8_t Buttons; // 1 marks, 2 unmarks
    const char* What;
  } cases[] = {
      {7, 7, 1, "single square h8"},
      {4, 0, 1, "a5"},
      {4, 1, 1, "b5 beside a5: framed together"},
      {6, 4, 1, "e7"},
      {5, 5, 1, "f6 touching e7 at a corner: framed apart"},
      {1, 1, 1, "3x3 b2"},
      {1, 2, 1, "3x3 c2"},
      {1, 3, 1, "3x3 d2"},
      {2, 1, 1, "3x3 b3"},
      {2, 2, 1, "3x3 c3"},
      {2, 3, 1, "3x3 d3"},
      {3, 1, 1, "3x3 b4"},
      {3, 2, 1, "3x3 c4"},
      {3, 3, 1, "3x3 d4"},
      {2, 2, 2, "hole at c3"},
      {4, 1, 2, "b5 unmarked: a5 alone again"},
  };
  Key(keys::AltM);
  Want.Mode = 4;
  Want.Line = std::string(1, '\0');
  for (const Case& c : cases) {
    Press(40 * c.Column + 39, 40 * (7 - c.Row) + 39, c.Buttons);
    Expect(c.What, [c](Look& look) { look.Squares[c.Row][c.Column].Marked = c.Buttons == 1; });
  }
  // A piece placed on a marked square keeps the frame over its image.
  Key(keys::AltS);
  Press(90, 250);
  Expect("black king on marked c2", [](Look& look) {
    look.Mode = 2, look.Color = 2, look.Line = "K";
    look.Squares[1][2] = {2, 0, 0, 1};
  });
  Key(keys::AltB);
  Key('j');
  Run();
}
