// ROM-font text: font selection and cell heights, measuring, and where DrawText puts the glyphs
// for each justification, horizontally and upward.
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "graphics_test_util.h"
#include "platform/machine/short_string.h"

using Text = GraphicsTest;

// The pixels of ROM glyph c with its pen at (penX, penY): horizontally the cell's bottom-left
// pixel; upward the glyph's top row lands in column penX - h + 1, its bottom row in column
// penX, its leftmost pixel in row penY and its rightmost in row penY - 7.
static PixelSet GlyphPixels(const uint8_t* table, int h, uint8_t c, int penX, int penY,
                            bool vertical) {
  PixelSet p;
  const uint8_t* g = table + c * h;
  for (int r = 0; r < h; ++r)
    for (int k = 0; k < 8; ++k) {
      if (!(g[r] & (0x80 >> k))) continue;
      if (!vertical)
        p.insert({penX + k, penY - h + 1 + r});
      else
        p.insert({penX - h + 1 + r, penY - k});
    }
  return p;
}

struct CellCase {
  int16_t Size;
  uint16_t Height;
  uint8_t BiosTable; // BH of function 1130h
};

TEST_F(Text, SetFontChoosesTheRomCellBySize) {
  const CellCase cases[] = {{0, 8, 3}, {1, 8, 3}, {2, 8, 3}, {3, 14, 2}, {4, 16, 6}, {9, 16, 6}};
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.Size);
    SetFont(0, 0, c.Size);
    EXPECT_EQ(TextPixelHeight(Str("").Ptr()), c.Height);
    EXPECT_EQ(TextPixelHeight(Str("Beenden").Ptr()), c.Height);
    EXPECT_EQ(RomFont, BiosGetRomFont(c.BiosTable));
  }
  SetFont(0, 0, 3);
  SetFont(0, 0, 10); // sizes 10 and above keep the previous table
  EXPECT_EQ(TextPixelHeight(Str("x").Ptr()), 14);
  EXPECT_EQ(RomFont, BiosGetRomFont(2));
}

TEST_F(Text, RomWidthIsEightPerCharacterWhateverTheCodes) {
  InitText();
  EXPECT_EQ(TextPixelWidth(Str("Beenden").Ptr()), 56);
  EXPECT_EQ(TextPixelHeight(Str("Beenden").Ptr()), 16);
  String255 s;
  for (int c : {0, 255, int('A'), 0xE1, int(' ')})
    s.Append(uint8_t(c));
  EXPECT_EQ(TextPixelWidth(s.Ptr()), 40);
  EXPECT_EQ(TextPixelWidth(Str("").Ptr()), 0);
}

struct PlacementCase {
  const char* Name;
  int16_t Direction, AlignH, AlignV, Size;
  const char* Text;
  int16_t X, Y;
  int16_t StartX, StartY; // pen where the first character goes
  int16_t EndX, EndY;     // pen after the last character
};

TEST_F(Text, DrawTextPlacesGlyphsByJustification) {
  const PlacementCase cases[] = {
      // Labels: left, centred vertically: rows y - 7 .. y + 8, first glyph at columns x .. x + 7.
      {"(0,1) label", 0, 0, 1, 4, "Beenden", 20, 50, 20, 58, 76, 58},
      // A letter centred on a square: columns x - 4 .. x + 3, rows y - 7 .. y + 8.
      {"(1,1) one letter", 0, 1, 1, 4, "K", 100, 100, 96, 108, 104, 108},
      {"(1,1) three letters", 0, 1, 1, 4, "abc", 100, 100, 88, 108, 112, 108},
      // Right-justified on the base line: ends at column x - 1, bottom row y.
      {"(2,0)", 0, 2, 0, 4, "xyz", 200, 60, 176, 60, 200, 60},
      {"(0,2) 8 x 8", 0, 0, 2, 2, "Ab", 10, 10, 10, 18, 26, 18},
      {"(2,2) 8 x 14", 0, 2, 2, 3, "Q", 300, 200, 292, 214, 300, 214},
      // Upward: glyph rows become columns 101 .. 116, the cell rows 93 .. 100.
      {"vertical (0,0)", 1, 0, 0, 4, "W", 100, 100, 116, 100, 116, 92},
      {"vertical (1,1)", 1, 1, 1, 4, "ab", 200, 200, 208, 208, 208, 192},
      {"vertical (2,2) 8 x 8", 1, 2, 2, 0, "abc", 300, 300, 300, 324, 300, 300},
      // Only the low byte of the direction counts.
      {"direction 100h is horizontal", 0x100, 0, 0, 4, "M", 40, 40, 40, 40, 48, 40},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.Name);
    BiosSetVideoMode(VideoModeGraphics);
    SetFont(0, c.Direction, c.Size);
    SetTextAlign(c.AlignH, c.AlignV);
    SetDrawColor(15);
    PlaneSnapshot before;
    String255 s = Str(c.Text);
    DrawText(c.X, c.Y, s.Ptr());

    const bool vertical = (c.Direction & 0xFF) != 0;
    const int h = uint8_t(FontHeader.Ascent);
    PixelSet expected;
    int penX = c.StartX, penY = c.StartY;
    for (int k = 1; k <= s.Length(); ++k) {
      PixelSet g = GlyphPixels(RomFont, h, s[k], penX, penY, vertical);
      ASSERT_FALSE(g.empty()) << "blank glyph " << int(s[k]);
      expected.insert(g.begin(), g.end());
      if (vertical)
        penY -= 8;
      else
        penX += 8;
    }
    EXPECT_EQ(ChangedPixels(before), expected);
    EXPECT_EQ(PenX, c.EndX);
    EXPECT_EQ(PenY, c.EndY);
  }
}

TEST_F(Text, EmptyStringOnlyMovesThePenToTheJustifiedPoint) {
  InitText();
  SetTextAlign(1, 2);
  PlaneSnapshot before;
  DrawText(100, 100, Str("").Ptr());
  EXPECT_TRUE(ChangedPixels(before).empty());
  EXPECT_EQ(PenX, 100);
  EXPECT_EQ(PenY, 116);
}

TEST_F(Text, VerticalRomTextIsClippedPixelByPixel) {
  SetFont(0, 1, 4);
  FillRandomPlanes(3);
  PlaneSnapshot before;
  SetDrawColor(4);
  DrawText(-10, 5, Str("Hg").Ptr()); // columns -9 .. 6, rows 5 - 15 .. 5
  PixelSet expected;
  for (const PixelSet& g :
       {GlyphPixels(RomFont, 16, 'H', 6, 5, true), GlyphPixels(RomFont, 16, 'g', 6, -3, true)})
    for (const Pixel& p : g)
      if (p.first >= 0 && p.second >= 0) expected.insert(p);
  ASSERT_FALSE(expected.empty());
  ExpectPainted(before, expected, 4, opReplace);
  EXPECT_EQ(PenY, -11);
}

TEST_F(Text, HorizontalRomTextCombinesWithTheWriteOperation) {
  InitText();
  FillRandomPlanes(11);
  PlaneSnapshot before;
  SetDrawColor(0x0C);
  SetDrawOp(opXor);
  DrawText(321, 240, Str("Zug").Ptr()); // x mod 8 = 1: each glyph spans two screen bytes
  PixelSet expected;
  for (int k = 0; k < 3; ++k) {
    PixelSet g = GlyphPixels(RomFont, 16, uint8_t("Zug"[k]), 321 + 8 * k, 240, false);
    expected.insert(g.begin(), g.end());
  }
  ExpectPainted(before, expected, 0x0C, opXor);
}
