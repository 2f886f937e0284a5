// The loader of the outline files: the files made by make data load whole; a file damaged in
// any field (with its checksum made right again, so that the field itself is what is judged)
// loads nothing; a damaged file in the data folder is named on standard error.
#include "vector_support.h"

#include "platform/files/dos_files.h"
#include "support/test_paths.h"
#include "vector/vector_data.h"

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
      {"magic", [](auto& f) { f[3] = '2'; }, true},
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
