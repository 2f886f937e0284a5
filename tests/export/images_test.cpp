// The image numbering and the start-up loaders of small.bit and bigfont.fon: what lands where,
// and that missing, short and long files leave the rest of the tables blank.
#include <algorithm>
#include <cstring>

#include "export/images.h"
#include "export_support.h"

struct IndexCase {
  uint8_t Color, Rotation, Symbol, Shade;
  int Want;
};

TEST(ImageIndex, NumbersEverySquareAsTheImageSetsAreLaidOut) {
  const IndexCase cases[] = {
      {3, 0, 0, 0, 0},  {3, 0, 0, 1, 75},  {3, 2, 'A', 0, 0}, {3, 1, 0xFF, 1, 75},
      {0, 0, 0, 0, 3},  {0, 0, 0, 1, 78},  {1, 0, 0, 0, 4},   {2, 1, 4, 1, 110},
      {2, 3, 5, 0, 74}, {2, 3, 5, 1, 149}, {0, 1, 0, 0, 21},
  };
  for (const IndexCase& c : cases)
    EXPECT_EQ(ImageIndex(c.Color, c.Rotation, c.Symbol, c.Shade), c.Want)
        << int(c.Color) << "/" << int(c.Rotation) << "/" << int(c.Symbol) << "/" << int(c.Shade);
  EXPECT_EQ(Shade(0, 0), 1); // a1 dark
  EXPECT_EQ(Shade(0, 7), 0); // h1 light
  EXPECT_EQ(Shade(7, 0), 0); // a8 light
}

// A file of the given size (-1: no file) made of the first bytes of a full synthetic set, or of
// the full set followed by more bytes.
static Bytes FileOfSize(const Bytes& full, long size) {
  Bytes data(full.begin(), full.begin() + long(std::min<size_t>(size_t(size), full.size())));
  while (long(data.size()) < size)
    data.push_back(0xEE);
  return data;
}

// Each table region gets the file bytes from its offset on as far as the file reaches, zeros
// behind that.
static void ExpectRegion(const uint8_t* table, size_t length, const Bytes& file, size_t offset,
                         const char* what) {
  size_t wrong = 0, first = length;
  for (size_t k = 0; k < length; ++k) {
    uint8_t want = offset + k < file.size() ? file[offset + k] : 0;
    if (table[k] != want && wrong++ == 0) first = k;
  }
  EXPECT_EQ(wrong, 0u) << what << ": first wrong byte " << first;
}

class ScreenImageLoad : public ExportTest, public testing::WithParamInterface<long> {};

TEST_P(ScreenImageLoad, FillsWhatTheFileHoldsAndLeavesTheRestBlank) {
  const long size = GetParam();
  Bytes file;
  if (size >= 0) {
    file = FileOfSize(SyntheticSmall(), size);
    WriteFile("small.bit", file);
  }
  LoadScreenImages();
  ExpectRegion(ScreenImages.EmptyImage[0], 200, file, 0, "light empty square");
  ExpectRegion(&ScreenImages.PieceImages[0][0][0], 14400, file, 600, "light pieces");
  ExpectRegion(ScreenImages.EmptyImage[1], 200, file, 15000, "dark empty square");
  ExpectRegion(&ScreenImages.PieceImages[1][0][0], 14400, file, 15600, "dark pieces");
  // Images 1, 2, 76 and 77 are passed over.
  if (size >= 30000) {
    EXPECT_EQ(0, std::memcmp(ScreenImages.PieceImages[1][71], file.data() + 200 * 149, 200));
    EXPECT_EQ(0, std::memcmp(ScreenImages.PieceImages[0][0], file.data() + 200 * 3, 200));
  }
}

// Missing, empty, cut inside the first piece image, exactly the light half, cut inside the
// skipped images 76/77, complete, and longer than the layout.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenImageLoad,
                         testing::Values(-1L, 0L, 700L, 15000L, 15400L, 30000L, 40000L));

class GlyphLoad : public ExportTest, public testing::WithParamInterface<long> {};

TEST_P(GlyphLoad, FillsWhatTheFileHoldsAndLeavesTheRestBlank) {
  const long size = GetParam();
  Bytes file;
  if (size >= 0) {
    file = FileOfSize(SyntheticGlyphs(), size);
    WriteFile("bigfont.fon", file);
  }
  LoadGlyphs();
  ExpectRegion(GlyphTable, sizeof GlyphTable, file, 0, "glyphs");
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlyphLoad, testing::Values(-1L, 1000L, 16384L, 20000L));
