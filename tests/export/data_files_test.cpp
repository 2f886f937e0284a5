// The committed data files (small.bit, pieces.bit, bigfont.fon): their sizes, the layout of the
// image numbering, and the drawing rules the pictures follow: a turned piece is exactly the
// quarter turn of the one before, neutral pieces are half white and half black, black pieces
// carry more ink than white ones, and the hatching of dark squares keeps clear of every piece.
#include "support/test_paths.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadDataFile(const std::string& name) {
  std::ifstream in(DataDir() + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DataFiles, SizesMatchTheLayout) {
  struct Case {
    const char* Name;
    size_t Size;
  };
  const Case cases[] = {{"small.bit", 30000}, {"pieces.bit", 120000}, {"bigfont.fon", 16384}};
  for (const Case& c : cases)
    EXPECT_EQ(ReadDataFile(c.Name).size(), c.Size) << c.Name;
}

bool GlyphHasInk(const std::vector<uint8_t>& font, int code) {
  for (int i = 0; i < 64; i++)
    if (font[64 * code + i] != 0) return true;
  return false;
}

TEST(DataFiles, GlyphZeroIsBlankAndEveryPrintableCodeHasInk) {
  std::vector<uint8_t> font = ReadDataFile("bigfont.fon");
  ASSERT_EQ(font.size(), 16384u);
  EXPECT_FALSE(GlyphHasInk(font, 0));
  // Space and the no-break space (FFh) are blank by nature; every other code, the pictures of
  // the control codes included, shows something.
  for (int code = 1; code < 256; code++) {
    if (code != 0x20 && code != 0xFF) {
      EXPECT_TRUE(GlyphHasInk(font, code)) << "code " << code;
    }
  }
  EXPECT_FALSE(GlyphHasInk(font, 0x20));
}

TEST(DataFiles, BlockElementsShowRowLayoutAndInkSense) {
  // The block elements of code page 437 fill exact halves of the 16 x 32 cell, so they pin
  // down the code order, two bytes a row with the left byte first, and 1 = ink.
  std::vector<uint8_t> font = ReadDataFile("bigfont.fon");
  ASSERT_EQ(font.size(), 16384u);
  struct Case {
    int Code;
    uint8_t TopLeft, TopRight, BottomLeft, BottomRight;
  };
  const Case cases[] = {
      {0xDB, 0xFF, 0xFF, 0xFF, 0xFF}, // full block
      {0xDC, 0x00, 0x00, 0xFF, 0xFF}, // lower half
      {0xDD, 0xFF, 0x00, 0xFF, 0x00}, // left half
      {0xDE, 0x00, 0xFF, 0x00, 0xFF}, // right half
      {0xDF, 0xFF, 0xFF, 0x00, 0x00}, // upper half
  };
  for (const Case& c : cases)
    for (int row = 0; row < 32; row++) {
      const uint8_t* g = &font[64 * c.Code + 2 * row];
      EXPECT_EQ(g[0], row < 16 ? c.TopLeft : c.BottomLeft) << c.Code << " row " << row;
      EXPECT_EQ(g[1], row < 16 ? c.TopRight : c.BottomRight) << c.Code << " row " << row;
    }
}

// One image set, every image unpacked to one byte a pixel (1 = ink).
struct ImageSet {
  int Size = 0;
  std::vector<std::vector<uint8_t>> Images;

  const std::vector<uint8_t>& Piece(int shade, int symbol, int rotation, int color) const {
    return Images[shade * 75 + 3 + (symbol + 6 * rotation) * 3 + color];
  }
  int Ink(const std::vector<uint8_t>& image) const {
    int n = 0;
    for (uint8_t p : image)
      n += p;
    return n;
  }
};

ImageSet LoadImageSet(const char* name, int size) {
  ImageSet set;
  set.Size = size;
  std::vector<uint8_t> bytes = ReadDataFile(name);
  const int bytesPerImage = size * size / 8;
  if (bytes.size() != size_t(150 * bytesPerImage)) return set;
  for (int n = 0; n < 150; n++) {
    std::vector<uint8_t> image(size * size);
    for (int y = 0; y < size; y++)
      for (int x = 0; x < size; x++) {
        uint8_t byte = bytes[n * bytesPerImage + y * (size / 8) + x / 8];
        image[y * size + x] = (byte & (0x80 >> (x % 8))) ? 0 : 1; // a 1 bit is paper
      }
    set.Images.push_back(image);
  }
  return set;
}

struct SetCase {
  const char* Name;
  int Size;
  const char* Label;
};
void PrintTo(const SetCase& c, std::ostream* os) {
  *os << c.Name;
}

class ImageSetTest : public testing::TestWithParam<SetCase> {
protected:
  void SetUp() override {
    Set = LoadImageSet(GetParam().Name, GetParam().Size);
    ASSERT_EQ(Set.Images.size(), 150u) << GetParam().Name << " missing or of the wrong size";
  }
  ImageSet Set;
};

TEST_P(ImageSetTest, EmptySquaresAndTheirCopies) {
  EXPECT_EQ(Set.Ink(Set.Images[0]), 0) << "the light square is plain paper";
  const int dark = Set.Ink(Set.Images[75]);
  EXPECT_GT(dark, Set.Size * Set.Size / 8) << "the dark square is hatched";
  EXPECT_LT(dark, Set.Size * Set.Size / 2);
  EXPECT_EQ(Set.Images[1], Set.Images[0]);
  EXPECT_EQ(Set.Images[2], Set.Images[0]);
  EXPECT_EQ(Set.Images[76], Set.Images[75]);
  EXPECT_EQ(Set.Images[77], Set.Images[75]);
}

TEST_P(ImageSetTest, EachRotationIsTheQuarterTurnClockwiseOfThePrevious) {
  const int n = Set.Size;
  for (int symbol = 0; symbol < 6; symbol++)
    for (int color = 0; color < 3; color++)
      for (int rotation = 0; rotation < 4; rotation++) {
        const std::vector<uint8_t>& from = Set.Piece(0, symbol, rotation, color);
        const std::vector<uint8_t>& to = Set.Piece(0, symbol, (rotation + 1) % 4, color);
        int wrong = 0;
        for (int y = 0; y < n; y++)
          for (int x = 0; x < n; x++)
            // Turning clockwise brings the bottom-left corner to the top left.
            wrong += to[y * n + x] != from[(n - 1 - x) * n + y];
        EXPECT_EQ(wrong, 0) << "symbol " << symbol << " color " << color << " rotation "
                            << rotation;
      }
}

TEST_P(ImageSetTest, WhiteIsOutlinedBlackIsFilled) {
  const int area = Set.Size * Set.Size;
  for (int symbol = 0; symbol < 6; symbol++) {
    const int white = Set.Ink(Set.Piece(0, symbol, 0, 0));
    const int black = Set.Ink(Set.Piece(0, symbol, 0, 2));
    EXPECT_GT(white, area / 50) << "symbol " << symbol;
    EXPECT_LT(white, area / 2) << "symbol " << symbol;
    EXPECT_GT(black, white + white / 4) << "symbol " << symbol;
  }
}

TEST_P(ImageSetTest, NeutralIsWhiteOnTheLeftAndBlackOnTheRight) {
  const int n = Set.Size;
  for (int symbol = 0; symbol < 6; symbol++) {
    const std::vector<uint8_t>& white = Set.Piece(0, symbol, 0, 0);
    const std::vector<uint8_t>& neutral = Set.Piece(0, symbol, 0, 1);
    const std::vector<uint8_t>& black = Set.Piece(0, symbol, 0, 2);
    int wrong = 0;
    for (int y = 0; y < n; y++)
      for (int x = 0; x < n; x++)
        wrong += neutral[y * n + x] != (x < n / 2 ? white : black)[y * n + x];
    EXPECT_EQ(wrong, 0) << "symbol " << symbol;
    EXPECT_NE(neutral, white);
    EXPECT_NE(neutral, black);
  }
}

// The paper pixels of an image that are connected to its border (4-neighbours): everything
// around the piece, as opposed to the paper inside a white piece.
std::vector<uint8_t> Surroundings(const std::vector<uint8_t>& image, int n) {
  std::vector<uint8_t> outside(n * n, 0);
  std::vector<int> todo;
  for (int k = 0; k < n; k++)
    for (int i : {k, (n - 1) * n + k, k * n, k * n + n - 1})
      if (!image[i] && !outside[i]) {
        outside[i] = 1;
        todo.push_back(i);
      }
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    const int x = i % n, y = i / n;
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& p : next) {
      if (p[0] < 0 || p[0] >= n || p[1] < 0 || p[1] >= n) continue;
      const int j = p[1] * n + p[0];
      if (!image[j] && !outside[j]) {
        outside[j] = 1;
        todo.push_back(j);
      }
    }
  }
  return outside;
}

// Whether an ink pixel of image lies within distance (Chebyshev) of (x, y).
bool InkWithin(const std::vector<uint8_t>& image, int n, int x, int y, int distance) {
  for (int yy = y - distance; yy <= y + distance; yy++)
    for (int xx = x - distance; xx <= x + distance; xx++)
      if (xx >= 0 && xx < n && yy >= 0 && yy < n && image[yy * n + xx]) return true;
  return false;
}

TEST_P(ImageSetTest, OnDarkSquaresThePieceIsUnchangedAndTheHatchingKeepsClear) {
  // A piece on a dark square is the light-square piece plus hatching: every other ink pixel is
  // a pixel of the empty dark square and none of them touches the piece, while around the
  // piece the hatching stops at most 3 pixels short of it.
  const int n = Set.Size;
  const std::vector<uint8_t>& hatching = Set.Images[75];
  for (int symbol = 0; symbol < 6; symbol++)
    for (int color = 0; color < 3; color++)
      for (int rotation = 0; rotation < 4; rotation++) {
        const std::vector<uint8_t>& light = Set.Piece(0, symbol, rotation, color);
        const std::vector<uint8_t>& dark = Set.Piece(1, symbol, rotation, color);
        const std::vector<uint8_t> around = Surroundings(light, n);
        int lost = 0, foreign = 0, touching = 0, inside = 0, cleared = 0;
        for (int y = 0; y < n; y++)
          for (int x = 0; x < n; x++) {
            const int i = y * n + x;
            lost += light[i] && !dark[i];
            if (dark[i] && !light[i]) {
              foreign += !hatching[i];
              touching += InkWithin(light, n, x, y, 1);
              inside += !around[i];
            }
            cleared += hatching[i] && around[i] && !dark[i] && !InkWithin(light, n, x, y, 3);
          }
        SCOPED_TRACE(testing::Message()
                     << "symbol " << symbol << " color " << color << " rotation " << rotation);
        EXPECT_EQ(lost, 0) << "ink of the piece missing";
        EXPECT_EQ(foreign, 0) << "ink that is neither piece nor hatching";
        EXPECT_EQ(touching, 0) << "hatching touching the piece";
        EXPECT_EQ(inside, 0) << "hatching inside the piece";
        EXPECT_EQ(cleared, 0) << "hatching missing away from the piece";
      }
}

INSTANTIATE_TEST_SUITE_P(BothSets, ImageSetTest,
                         testing::Values(SetCase{"small.bit", 40, "Screen"},
                                         SetCase{"pieces.bit", 80, "Export"}),
                         [](const testing::TestParamInfo<SetCase>& p) { return p.param.Label; });

} // namespace
