// The loader of the outline files: the files made by make data load whole; a file damaged in
// any field (with its checksum made right again, so that the field itself is what is judged)
// loads nothing; a damaged file in the data folder is named on standard error.
#include "vector_support.h"

#include "platform/files/dos_files.h"
#include "support/test_paths.h"
#include "vector/vector_data.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {

std::vector<uint8_t> ReadData(const char* name) {
  std::ifstream in(DataDir() + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void FixChecksum(std::vector<uint8_t>& file) {
  const uint32_t sum = Adler32(file.data(), file.size() - 4);
  for (int k = 0; k < 4; ++k)
    file[file.size() - 4 + size_t(k)] = uint8_t(sum >> (8 * k));
}

TEST(VectorData, TheGeneratedFilesLoadWhole) {
  VectorSet set;
  ASSERT_TRUE(ParseVectorSet(ReadData("pieces.vec").data(), ReadData("pieces.vec").size(),
                             VectorKindPieces, set));
  EXPECT_EQ(set.Shapes.size(), 18u);
  for (uint8_t symbol = 0; symbol < 6; ++symbol)
    for (uint8_t part = 0; part < 3; ++part)
      EXPECT_NE(FindShape(set, symbol * 4u + part), nullptr);
  const std::vector<uint8_t> chars = ReadData("chars.vec");
  ASSERT_TRUE(ParseVectorSet(chars.data(), chars.size(), VectorKindGlyphs, set));
  EXPECT_EQ(set.Shapes.size(), 256u); // every code of code page 437
  const std::vector<uint8_t> caption = ReadData("caption.vec");
  ASSERT_TRUE(ParseVectorSet(caption.data(), caption.size(), VectorKindGlyphs, set));
  for (uint32_t cp : {uint32_t('#'), 0xFCu, 0xDFu, 0x0436u, 0x2013u, 0x2654u})
    EXPECT_NE(FindShape(set, cp), nullptr) << cp;
  EXPECT_EQ(FindShape(set, 0x2603), nullptr); // a snowman is not in it
}

// Offsets in pieces.vec: header 14 bytes; shape 0 at 14 (key u32, advance i16, layers u16),
// its first layer at 22 (paint u8, ops u16), its first operation at 25 (kind u8, x, y).
TEST(VectorData, ADamagedFieldLoadsNothing) {
  struct Damage {
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Apply;
    bool FixSum;
  };
  const Damage damages[] = {
      {"a byte of a point changed, checksum left", [](auto& f) { f[27] ^= 1; }, false},
      {"the checksum itself", [](auto& f) { f.back() ^= 0x80; }, false},
      {"cut short", [](auto& f) { f.resize(f.size() / 2); }, true},
      {"one byte more", [](auto& f) { f.insert(f.end() - 4, 0); }, true},
      {"magic", [](auto& f) { f[0] = 'X'; }, true},
      {"a version to come", [](auto& f) { f[3] = '3'; }, true},
      {"the first version's magic, which had no cubics", [](auto& f) { f[3] = '1'; }, true},
      {"kind of a glyph file", [](auto& f) { f[4] = 2; }, true},
      {"reserved byte", [](auto& f) { f[5] = 1; }, true},
      {"no units", [](auto& f) { f[6] = f[7] = 0; }, true},
      {"a shape fewer", [](auto& f) { f[12] = 17; }, true},
      {"key out of order", [](auto& f) { f[14] = 5; }, true},
      {"a shape without layers", [](auto& f) { f[20] = f[21] = 0; }, true},
      {"paint neither ink nor paper", [](auto& f) { f[22] = 2; }, true},
      {"layer without operations", [](auto& f) { f[23] = f[24] = 0; }, true},
      {"first operation a line", [](auto& f) { f[25] = 1; }, true},
      {"unknown operation", [](auto& f) { f[25] = 7; }, true},
      {"point far off the square", [](auto& f) { f[26] = 0xFF, f[27] = 0x7F; }, true},
  };
  const std::vector<uint8_t> good = ReadData("pieces.vec");
  ASSERT_GT(good.size(), 40u);
  VectorSet loaded;
  ASSERT_TRUE(ParseVectorSet(good.data(), good.size(), VectorKindPieces, loaded));
  ASSERT_TRUE(std::any_of(loaded.Ops.begin(), loaded.Ops.end(),
                          [](const VectorOp& op) { return op.Kind == VectorCubic; }));
  for (const Damage& d : damages) {
    std::vector<uint8_t> file = good;
    d.Apply(file);
    if (d.FixSum) FixChecksum(file);
    VectorSet set;
    EXPECT_FALSE(ParseVectorSet(file.data(), file.size(), VectorKindPieces, set)) << d.Name;
    EXPECT_FALSE(set.Loaded) << d.Name;
    EXPECT_TRUE(set.Shapes.empty() && set.Ops.empty()) << d.Name;
  }
  // The glyph file read as a pieces file, and the other way round.
  const std::vector<uint8_t> chars = ReadData("chars.vec");
  VectorSet set;
  EXPECT_FALSE(ParseVectorSet(chars.data(), chars.size(), VectorKindPieces, set));
  EXPECT_FALSE(ParseVectorSet(good.data(), good.size(), VectorKindGlyphs, set));
}

// A glyph file of 2048 units an em with one shape, code 'A', of one ink layer: ops, each its
// kind and then its coordinates, written as they are (a point short, or one too many, too).
std::vector<uint8_t> GlyphFile(const char* magic, const std::vector<std::vector<int>>& ops) {
  std::vector<uint8_t> f(magic, magic + 4);
  auto u16 = [&f](int v) { f.push_back(uint8_t(v)), f.push_back(uint8_t(v >> 8)); };
  f.push_back(VectorKindGlyphs), f.push_back(0);
  u16(2048), u16(1900), u16(500), u16(1);
  u16('A'), u16(0), u16(1200), u16(1); // key (u32), advance, layers
  f.push_back(PaintInk), u16(int(ops.size()));
  for (const std::vector<int>& op : ops) {
    f.push_back(uint8_t(op[0]));
    for (size_t k = 1; k < op.size(); ++k)
      u16(op[k]);
  }
  f.resize(f.size() + 4);
  FixChecksum(f);
  return f;
}

TEST(VectorData, ACubicCurveLoadsWithItsThreePointsOnly) {
  const int move[] = {VectorMove, 100, 0}, close[] = {VectorClose};
  struct Case {
    const char* Name;
    const char* Magic;
    std::vector<int> Curve; // between a move and a close
    bool Loads;
  };
  const Case cases[] = {
      {"a cubic", "DGV2", {VectorCubic, 100, -800, 900, -800, 1000, 0}, true},
      {"a quadratic curve of the first version", "DGV1", {VectorQuad, 500, -900, 1000, 0}, true},
      {"a cubic in the first version", "DGV1", {VectorCubic, 100, -800, 900, -800, 1000, 0}, false},
      {"a cubic without its end", "DGV2", {VectorCubic, 100, -800, 900, -800}, false},
      {"a cubic of one point", "DGV2", {VectorCubic, 1000, 0}, false},
      {"a control point out of range",
       "DGV2",
       {VectorCubic, 100, -8193, 900, -800, 1000, 0},
       false},
      {"a second control point out of range",
       "DGV2",
       {VectorCubic, 100, -800, 8193, -800, 1000, 0},
       false},
      {"an end out of range", "DGV2", {VectorCubic, 100, -800, 900, -800, 1000, 8200}, false},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> file = GlyphFile(
        c.Magic,
        {{std::begin(move), std::end(move)}, c.Curve, {std::begin(close), std::end(close)}});
    VectorSet set;
    EXPECT_EQ(ParseVectorSet(file.data(), file.size(), VectorKindGlyphs, set), c.Loads) << c.Name;
    if (!c.Loads || c.Curve[0] != VectorCubic) continue;
    ASSERT_EQ(set.Ops.size(), 3u);
    const VectorOp& op = set.Ops[1];
    EXPECT_EQ(op.Kind, VectorCubic);
    const int want[6] = {100, -800, 900, -800, 1000, 0};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(op.X[k], want[2 * k]) << k;
      EXPECT_EQ(op.Y[k], want[2 * k + 1]) << k;
    }
  }
  // Outside a contour: before the move, and after the close.
  const std::vector<int> cubic = {VectorCubic, 100, -800, 900, -800, 1000, 0};
  for (const auto& ops : {std::vector<std::vector<int>>{cubic, {VectorMove, 0, 0}, {VectorClose}},
                          {{VectorMove, 0, 0}, {VectorClose}, cubic}}) {
    const std::vector<uint8_t> file = GlyphFile("DGV2", ops);
    VectorSet set;
    EXPECT_FALSE(ParseVectorSet(file.data(), file.size(), VectorKindGlyphs, set));
  }
}

TEST(VectorData, ADamagedFileInTheDataFolderIsNamedAndNotUsed) {
  const std::string folder = ScratchDir() + "/";
  for (const char* name : {"pieces.vec", "chars.vec", "caption.vec"}) {
    std::vector<uint8_t> file = ReadData(name);
    if (std::string(name) == "chars.vec") file[40] ^= 0x10;
    std::ofstream(folder + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  }
  DataFolderOverride = folder.c_str(); // the current folder (the build folder) has none
  VectorPieces = VectorChars = VectorCaption = VectorSet();
  testing::internal::CaptureStderr();
  std::string why;
  VectorLoadRecord failure;
  EXPECT_FALSE(LoadVectorData(why, failure));
  // Named for the caller, who says it in its own language; the loader itself prints nothing.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(why, "chars.vec is damaged");
  EXPECT_EQ(failure.Fault, OutlineDamaged);
  EXPECT_STREQ(failure.File, "chars.vec");
  EXPECT_TRUE(VectorPieces.Loaded);
  EXPECT_FALSE(VectorChars.Loaded);
  EXPECT_TRUE(VectorChars.Shapes.empty());

  // A read that fails is an unreadable file with the system's error, not a damaged one.
  VectorPieces = VectorChars = VectorCaption = VectorSet();
  PlanFileFault(FileCallRead, EIO);
  EXPECT_FALSE(LoadVectorData(why, failure));
  EXPECT_EQ(why, "pieces.vec cannot be read");
  EXPECT_EQ(failure.Fault, OutlineUnreadable);
  EXPECT_EQ(failure.SystemError, EIO);
  FileFaults = FileFaultPlan{};
  DataFolderOverride = nullptr;
}

} // namespace
