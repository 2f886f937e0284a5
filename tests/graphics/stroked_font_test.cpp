// Stroked fonts: loading from the font folder, the stroke records and their scaling, measuring
// and justification with the scale, and damaged font files, each of which must load nothing and
// draw nothing without reading or writing outside the font tables (this file also runs in the
// AddressSanitizer build of the graphics tests).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/lines.h"
#include "graphics/primitives.h"
#include "graphics/stroked_font.h"
#include "graphics/text.h"
#include "graphics_test_util.h"
#include "support/test_paths.h"

using Bytes = std::vector<uint8_t>;

struct GlyphStrokes {
  uint8_t Width;
  Bytes Strokes; // stroke records, the 00h 00h end included
};

// A font file in the layout the loader reads: 128 bytes it skips, the 16-byte header, the
// offsets and widths of codes first .. first + n - 1, then the stroke lists back to back.
static Bytes BuildFont(uint8_t first, const std::vector<GlyphStrokes>& glyphs, int8_t ascent = 10,
                       int8_t descent = -3) {
  Bytes f(128, 0);
  Bytes header(16, 0);
  header[1] = uint8_t(glyphs.size());
  header[4] = first;
  header[8] = uint8_t(ascent);
  header[10] = uint8_t(descent);
  f.insert(f.end(), header.begin(), header.end());
  uint16_t offset = 0;
  for (const GlyphStrokes& g : glyphs) {
    f.push_back(uint8_t(offset));
    f.push_back(uint8_t(offset >> 8));
    offset = uint16_t(offset + g.Strokes.size());
  }
  for (const GlyphStrokes& g : glyphs)
    f.push_back(g.Width);
  for (const GlyphStrokes& g : glyphs)
    f.insert(f.end(), g.Strokes.begin(), g.Strokes.end());
  return f;
}

static void WriteFile(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  std::fclose(f);
}

class StrokedFont : public GraphicsTest {
protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Folder = ScratchDir() + "/";
    FontDirectory.AssignText(Folder.c_str());
  }
  // Writes a font file for font number n (1..10) into the font folder.
  void WriteFont(int n, const Bytes& bytes) {
    const ShortString<8>& name = FontFileNames[n - 1];
    WriteFile(Folder + std::string(reinterpret_cast<const char*>(name.Ptr() + 1), name.Length()),
              bytes);
  }
  std::string Folder;
};

TEST(StrokedFontSetup, FontFolderAndFileNames) {
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(FontDirectory.Ptr() + 1), FontDirectory.Length()),
      "d:\\tp\\bgi\\");
  const char* names[] = {"TRIP.CHR", "LITT.CHR", "SANS.CHR", "GOTH.CHR", "SCRI.CHR",
                         "SIMP.CHR", "TSCR.CHR", "LCOM.CHR", "EURO.CHR", "A710.CHR"};
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(FontFileNames[k].Ptr() + 1),
                          FontFileNames[k].Length()),
              names[k]);
}

#ifndef __SANITIZE_ADDRESS__
// Counts the blocks taken through operator new (the run-time's HeapGet goes to malloc and is not
// counted), so a load can show that the stroke block is the only heap memory it takes. Left out
// of the AddressSanitizer build, which brings its own allocator.
static int NewBlocks = 0;
// The replaced operators hand malloc's blocks out and back; once inlined, GCC sees free() on a
// pointer from operator new and warns, although the pair is consistent.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  ++NewBlocks;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) std::abort();
  return block;
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, size_t) noexcept {
  std::free(block);
}
#pragma GCC diagnostic pop

TEST_F(StrokedFont, LoadingTakesNoHeapMemoryButTheStrokeBlock) {
  WriteFont(7, BuildFont('A', {{6, {0x05, 0x8A, 0x00, 0x00}}}));
  // The same folder under a name far longer than any small-string buffer.
  std::string folder = Folder;
  if (folder.size() < 200) folder.resize(200, '/');
  ASSERT_LE(folder.size(), 255u);
  FontDirectory.AssignText(folder.c_str());
  const int blocks = NewBlocks;
  SetFont(7, 0, 4);
  const int taken = NewBlocks - blocks;
  ASSERT_TRUE(FontLoaded);
  EXPECT_EQ(taken, 0);
}
#endif

TEST_F(StrokedFont, SelectingTheSameFontAgainReadsNothing) {
  WriteFont(3, BuildFont('A', {{6, {0x05, 0x8A, 0x00, 0x00}}}));
  SetFont(3, 0, 4);
  ASSERT_TRUE(FontLoaded);
  EXPECT_EQ(FontNo, 3);
  ASSERT_EQ(std::remove((Folder + "SANS.CHR").c_str()), 0);

  SetFont(3, 1, 7); // direction and scale only
  EXPECT_TRUE(FontLoaded);
  EXPECT_EQ(TextDirection, 1);
  EXPECT_EQ(MultX, 32);
  EXPECT_EQ(DivX, 16);
  PlaneSnapshot before;
  MovePen(100, 200);
  DrawChar('A'); // (10, 20) turned upward: (-20, 10)
  EXPECT_EQ(ChangedPixels(before), LinePixels(100, 200, 80, 190));

  SetFont(0, 0, 4); // another font and back reads the file again: now missing
  SetFont(3, 0, 4);
  EXPECT_FALSE(FontLoaded);
}

struct StrokeCase {
  const char* Name;
  int16_t Size, Direction;
  Bytes Strokes;
  std::vector<std::array<int, 4>> Lines; // segments drawn
  int16_t EndX, EndY;                    // pen afterwards
};

TEST_F(StrokedFont, StrokeRecordsFromTheCharacterOrigin) {
  const StrokeCase cases[] = {
      {"line at size 4", 4, 0, {0x05, 0x8A, 0, 0}, {{100, 200, 105, 190}}, 105, 190},
      {"line at size 7", 7, 0, {0x05, 0x8A, 0, 0}, {{100, 200, 110, 180}}, 110, 180},
      {"line upward at size 4", 4, 1, {0x05, 0x8A, 0, 0}, {{100, 200, 90, 195}}, 90, 195},
      // 7Fh 7Fh: offset (-1, -1), one left of and one below the origin; the next record is
      // again taken from the origin, not from the previous point.
      {"7Fh 7Fh move", 4, 0, {0x7F, 0x7F, 0x05, 0x8A, 0, 0}, {{99, 201, 105, 190}}, 105, 190},
      // 80h 00h moves to the origin; only 00h 00h ends the character.
      {"80h 00h move",
       4,
       0,
       {0x05, 0x0A, 0x80, 0x00, 0x03, 0x80, 0, 0},
       {{100, 200, 103, 200}},
       103,
       200},
      // 9 / 16 truncates toward zero: 3 gives 1 and -3 gives -1.
      {"size 1 truncation",
       1,
       0,
       {0x03, 0x83, 0x7D, 0xFD, 0, 0},
       {{100, 200, 101, 199}, {101, 199, 99, 201}},
       99,
       201},
      // 63 x 64 / 16 = 252 does not fit 8 bits and wraps to -4.
      {"size 10 wraps to 8 bits", 10, 0, {0x3F, 0x80, 0, 0}, {{100, 200, 96, 200}}, 96, 200},
      {"move only", 4, 0, {0x10, 0x20, 0, 0}, {}, 116, 168},
  };
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    BiosSetVideoMode(VideoModeGraphics);
    WriteFont(1, BuildFont('A', {{4, c.Strokes}}));
    SetFont(0, 0, 4); // so that font 1 is read anew
    SetFont(1, c.Direction, c.Size);
    ASSERT_TRUE(FontLoaded);
    PlaneSnapshot before;
    MovePen(100, 200);
    DrawChar('A');
    PixelSet expected;
    for (const auto& l : c.Lines) {
      PixelSet p = LinePixels(l[0], l[1], l[2], l[3]);
      expected.insert(p.begin(), p.end());
    }
    EXPECT_EQ(ChangedPixels(before), expected);
    EXPECT_EQ(PenX, c.EndX);
    EXPECT_EQ(PenY, c.EndY);
  }
}

TEST_F(StrokedFont, MeasuringAndJustificationUseTheScale) {
  // 'A' is 5 units wide and leaves the pen where it started; 'B' moves it 7 units right.
  WriteFont(2, BuildFont('A', {{5, {0, 0}}, {7, {0x07, 0x00, 0, 0}}}, 10, -3));
  SetFont(2, 0, 4);
  ASSERT_TRUE(FontLoaded);
  EXPECT_EQ(TextPixelWidth(Str("AA").Ptr()), 10);
  EXPECT_EQ(TextPixelHeight(Str("A").Ptr()), 13);
  SetFont(2, 0, 1); // 9 / 16, each width truncated by itself: 2 + 2, not 10 x 9 / 16
  EXPECT_EQ(TextPixelWidth(Str("AA").Ptr()), 4);
  EXPECT_EQ(TextPixelHeight(Str("A").Ptr()), 7);
  SetFont(2, 0, 7);
  EXPECT_EQ(TextPixelHeight(Str("A").Ptr()), 26);

  SetFont(2, 0, 4);
  SetTextAlign(1, 1); // W = 5 and H = 13 lose their last pixel when halved
  DrawText(100, 100, Str("A").Ptr());
  EXPECT_EQ(PenX, 98);
  EXPECT_EQ(PenY, 106);
  SetTextAlign(2, 2);
  DrawText(100, 100, Str("A").Ptr());
  EXPECT_EQ(PenX, 96);
  EXPECT_EQ(PenY, 112);
  // The pen is not advanced by the width: only B's own move carries it on.
  SetTextAlign(0, 0);
  DrawText(100, 100, Str("BAB").Ptr());
  EXPECT_EQ(PenX, 114);
  EXPECT_EQ(PenY, 100);
}

TEST_F(StrokedFont, CharactersOutsideTheLoadedRangeDrawNothing) {
  WriteFont(5, BuildFont('M', {{4, {0x05, 0x8A, 0, 0}}, {4, {0x05, 0x8A, 0, 0}}}));
  SetFont(5, 0, 4);
  ASSERT_TRUE(FontLoaded);
  PlaneSnapshot before;
  for (int c = 0; c < 256; ++c) {
    if (c == 'M' || c == 'N') continue;
    MovePen(300, 200);
    DrawChar(uint8_t(c));
    EXPECT_EQ(PenX, 300);
  }
  EXPECT_TRUE(ChangedPixels(before).empty());
}

TEST_F(StrokedFont, RomFontAfterAStrokedFontKeepsItsOwnCellHeight) {
  WriteFont(4, BuildFont('A', {{4, {0, 0}}}, 100, -20));
  SetFont(0, 0, 3);
  SetFont(4, 0, 4);
  EXPECT_EQ(TextPixelHeight(Str("A").Ptr()), 120);
  SetFont(0, 0, 10); // keeps the 8 x 14 table, whose cells are 14 high
  EXPECT_EQ(TextPixelHeight(Str("A").Ptr()), 14);
  PlaneSnapshot before;
  DrawText(0, 20, Str("\xDB\xFF").Ptr());
  PixelSet changed = ChangedPixels(before);
  EXPECT_FALSE(changed.empty());
  for (const Pixel& p : changed) {
    EXPECT_GE(p.second, 7);
    EXPECT_LE(p.second, 20);
  }
}

struct BadFont {
  const char* Name;
  bool Present;
  Bytes File;
};

static Bytes Truncated(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

static Bytes WithHeaderByte(Bytes b, size_t at, uint8_t v) {
  b[128 + at] = v;
  return b;
}

static Bytes WithOffset(Bytes b, int k, uint16_t offset) {
  b[144 + 2 * k] = uint8_t(offset);
  b[145 + 2 * k] = uint8_t(offset >> 8);
  return b;
}

TEST_F(StrokedFont, DamagedFilesLoadNothingAndDrawNothing) {
  const Bytes good = BuildFont(
      'A', {{6, {0x05, 0x8A, 0, 0}}, {6, {0x10, 0x90, 0x20, 0x85, 0, 0}}, {6, {0x01, 0x81, 0, 0}}});
  Bytes huge = good;
  huge.resize(70000, 0);
  const BadFont cases[] = {
      {"missing file", false, {}},
      {"empty file", true, {}},
      {"shorter than the header's place", true, Truncated(good, 100)},
      {"header cut short", true, Truncated(good, 140)},
      {"offset table cut short", true, Truncated(good, 147)},
      {"width table cut short", true, Truncated(good, 144 + 6 + 2)},
      {"range past code 255", true, WithHeaderByte(good, 4, 254)}, // 254 + 3 > 256
      {"count past code 255", true, WithHeaderByte(WithHeaderByte(good, 4, 200), 1, 100)},
      {"last stroke list without its end", true, Truncated(good, good.size() - 2)},
      {"stroke list cut inside a record", true, Truncated(good, good.size() - 1)},
      {"offset past the stroke data", true, WithOffset(good, 1, 0x1234)},
      {"offset on the last byte", true, WithOffset(good, 2, uint16_t(good.size() - 153 - 1))},
      {"no stroke data at all", true, BuildFont('A', {{6, {}}})},
      {"longer than 16-bit offsets reach", true, huge},
  };
  for (const BadFont& c : cases) {
    SCOPED_TRACE(c.Name);
    BiosSetVideoMode(VideoModeGraphics);
    std::remove((Folder + "TRIP.CHR").c_str());
    // A good font first, so that a bad file must also get rid of it.
    WriteFont(6, good);
    SetFont(6, 0, 4);
    ASSERT_TRUE(FontLoaded);
    if (c.Present) WriteFont(1, c.File);

    SetFont(1, 0, 4);
    EXPECT_FALSE(FontLoaded);
    EXPECT_EQ(StrokeData, nullptr);
    PlaneSnapshot before;
    String255 all;
    for (int ch = 1; ch < 256; ++ch)
      all.Append(uint8_t(ch));
    EXPECT_EQ(TextPixelWidth(all.Ptr()), 0);
    EXPECT_EQ(TextPixelHeight(all.Ptr()), 0);
    for (int16_t dir : {0, 1}) {
      SetFont(1, dir, 10);
      for (int ch = 0; ch < 256; ++ch) {
        MovePen(320, 240);
        DrawChar(uint8_t(ch));
        EXPECT_EQ(PenX, 320);
        EXPECT_EQ(PenY, 240);
      }
    }
    EXPECT_TRUE(ChangedPixels(before).empty());
    SetFont(0, 0, 4);
  }
}

TEST_F(StrokedFont, GoodFileLoadsAfterADamagedOne) {
  WriteFont(1, Truncated(BuildFont('A', {{6, {0x05, 0x8A, 0, 0}}}), 150));
  WriteFont(2, BuildFont('A', {{6, {0x05, 0x8A, 0, 0}}}));
  SetFont(1, 0, 4);
  EXPECT_FALSE(FontLoaded);
  SetFont(2, 0, 4);
  ASSERT_TRUE(FontLoaded);
  PlaneSnapshot before;
  MovePen(100, 200);
  DrawChar('A');
  EXPECT_EQ(ChangedPixels(before), LinePixels(100, 200, 105, 190));
}
