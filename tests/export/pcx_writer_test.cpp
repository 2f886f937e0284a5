// The PCX writer: the run-length encoding of scan lines, the buffer that is written in pieces
// of 8,192 bytes, and the header bytes.
#include <cstdio>
#include <sys/stat.h>

#include "export/pcx_writer.h"
#include "export_support.h"
#include "platform/files/dos_files.h"
#include "platform/machine/short_string.h"

// Writes one file through the writer: the default header, the given block, the close.
static bool WriteThroughWriter(const char* name, const Bytes& block) {
  PcxFileName = Str(name);
  PcxInitHeader();
  PcxOpen();
  if (PcxError != 0) return false;
  PcxWriteBlock(block.data(), uint32_t(block.size()));
  return PcxClose();
}

static Bytes Line(std::initializer_list<std::pair<int, uint8_t>> runs) {
  Bytes line;
  for (auto [count, value] : runs)
    line.insert(line.end(), size_t(count), value);
  return line;
}

struct EncodeCase {
  const char* What;
  Bytes Input; // whole scan lines of 80 bytes
  Bytes Want;
};

using PcxEncoding = ExportTest;

TEST_F(PcxEncoding, EncodesRunsWithinEachScanLine) {
  const Bytes ff = Line({{80, 0xFF}});
  Bytes twoLines = ff;
  twoLines.insert(twoLines.end(), ff.begin(), ff.end());
  const EncodeCase cases[] = {
      {"80 x FF", ff, {0xFF, 0xFF, 0xD1, 0xFF}},
      {"80 x 00", Line({{80, 0x00}}), {0xFF, 0x00, 0xD1, 0x00}},
      {"two lines of FF, never one run",
       twoLines,
       {0xFF, 0xFF, 0xD1, 0xFF, 0xFF, 0xFF, 0xD1, 0xFF}},
      {"64 x 55", Line({{64, 0x55}, {16, 0x00}}), {0xFF, 0x55, 0x55, 0xD0, 0x00}},
      {"64 x C5", Line({{64, 0xC5}, {16, 0x00}}), {0xFF, 0xC5, 0xC1, 0xC5, 0xD0, 0x00}},
      {"single C0", Line({{1, 0xC0}, {79, 0x00}}), {0xC1, 0xC0, 0xFF, 0x00, 0xD0, 0x00}},
      {"single BF", Line({{1, 0xBF}, {79, 0x00}}), {0xBF, 0xFF, 0x00, 0xD0, 0x00}},
      {"two 12", Line({{2, 0x12}, {78, 0x00}}), {0xC2, 0x12, 0xFF, 0x00, 0xCF, 0x00}},
      {"63 then 17", Line({{63, 0x07}, {17, 0x08}}), {0xFF, 0x07, 0xD1, 0x08}},
      {"single FF between others",
       Line({{1, 0x01}, {1, 0xFF}, {78, 0x01}}),
       {0x01, 0xC1, 0xFF, 0xFF, 0x01, 0xCF, 0x01}},
      {"equal bytes at a line end and the next start",
       Line({{40, 0xAA}, {40, 0x00}, {40, 0x00}, {40, 0xAA}}),
       {0xE8, 0xAA, 0xE8, 0x00, 0xE8, 0x00, 0xE8, 0xAA}},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(WriteThroughWriter("T.PCX", c.Input));
    Bytes file = ReadFile("T.PCX");
    ASSERT_GE(file.size(), 128u);
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()), c.Want);
  }
}

// A scan line of 80 bytes whose encoding is exactly length bytes (2..80): single bytes below
// 0xC0 that alternate, then one run for the rest.
static Bytes LineEncodingTo(int length) {
  Bytes line;
  const int singles = length == 80 ? 80 : length - 2;
  for (int i = 0; i < singles; ++i)
    line.push_back(uint8_t(1 + i % 2));
  line.resize(80, 0x07);
  return line;
}

static long FileSizeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

struct FlushCase {
  int Encoded;         // encoded bytes of the block
  long TempAfterBlock; // size of the file being written after PcxWriteBlock
  int BufPos;          // PcxBufPos after PcxWriteBlock
};

TEST_F(PcxEncoding, WritesTheBufferOnlyWhenAByteArrivesForAFullOne) {
  const FlushCase cases[] = {{8192, 128, 8192}, {8193, 128 + 8192, 1}};
  for (const FlushCase& c : cases) {
    SCOPED_TRACE(c.Encoded);
    std::remove("F.PCX");
    Bytes block;
    for (int left = c.Encoded; left > 0;) {
      const int length = left >= 80 + 2 ? 80 : left;
      const Bytes line = LineEncodingTo(length);
      block.insert(block.end(), line.begin(), line.end());
      left -= length;
    }
    PcxFileName = Str("F.PCX");
    PcxInitHeader();
    PcxOpen();
    ASSERT_EQ(PcxError, 0);
    PcxWriteBlock(block.data(), uint32_t(block.size()));
    EXPECT_EQ(PcxBufPos, c.BufPos);
    // The file being written is the temporary beside the final name, which does not exist yet.
    std::vector<std::string> names = ListDir(Dir);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0], "F.PCX");
    EXPECT_EQ(FileSizeOf(names[0]), c.TempAfterBlock);
    ASSERT_TRUE(PcxClose());
    EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"F.PCX"});
    EXPECT_EQ(FileSizeOf("F.PCX"), 128 + c.Encoded);
  }
}

TEST_F(PcxEncoding, HeaderHoldsTheDefaultsAndNothingElse) {
  PcxFileName = Str("H.PCX");
  PcxInitHeader();
  EXPECT_EQ(PcxHeader.YMax, 479);
  EXPECT_EQ(PcxHeader.VDpi, 480);
  PcxHeader.VDpi = 640;
  PcxHeader.YMax = 639;
  PcxOpen();
  ASSERT_EQ(PcxError, 0);
  ASSERT_TRUE(PcxClose());
  Bytes want = {0x0A, 0x05, 0x01, 0x01, 0, 0, 0, 0, 0x7F, 0x02, 0x7F, 0x02, 0x80, 0x02, 0x80, 0x02};
  const uint8_t palette[16][3] = {{0, 0, 0},     {255, 255, 255}, {0, 170, 0},    {0, 170, 170},
                                  {170, 0, 0},   {170, 0, 170},   {170, 170, 0},  {170, 170, 170},
                                  {85, 85, 85},  {85, 85, 255},   {85, 255, 85},  {85, 255, 255},
                                  {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};
  for (auto& rgb : palette)
    want.insert(want.end(), rgb, rgb + 3);
  want.insert(want.end(), {0x00, 0x01, 0x50, 0x00});
  want.resize(128, 0);
  EXPECT_EQ(ReadFile("H.PCX"), want); // a file without image data: the header alone
}

TEST_F(PcxEncoding, AFailedBufferFlushFailsTheCloseEvenWhenTheLastWriteWorks) {
  // Two blocks of 8,192 encoded bytes each: the second block's first byte flushes the first.
  Bytes block;
  for (int i = 0; i < 102; ++i) {
    const Bytes line = LineEncodingTo(80);
    block.insert(block.end(), line.begin(), line.end());
  }
  const Bytes last = LineEncodingTo(32);
  block.insert(block.end(), last.begin(), last.end());
  WriteFile("F.PCX", Bytes(10, 0x42));
  PcxFileName = Str("F.PCX");
  PcxInitHeader();
  PcxOpen();
  ASSERT_EQ(PcxError, 0);
  PcxWriteBlock(block.data(), uint32_t(block.size()));
  FileFaults.WriteBudget = 100; // the disk is full for the flush only
  PcxWriteBlock(block.data(), uint32_t(block.size()));
  FileFaults = FileFaultPlan{};
  EXPECT_EQ(PcxFault, DosShortWrite);
  EXPECT_FALSE(PcxClose());
  EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"F.PCX"});
  EXPECT_EQ(ReadFile("F.PCX"), Bytes(10, 0x42));
}
