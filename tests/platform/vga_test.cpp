// The emulated VGA as the drawing code relies on it: the write modes with their functions, the
// Bit Mask and the latches, the Mode register read back through the ports, and the mode set.
#include "platform/machine/bios_video.h"
#include "platform/machine/vga.h"

#include <gtest/gtest.h>

namespace {

void SetGc(uint8_t index, uint8_t value) {
  PortOut(GcIndexPort, index);
  PortOut(GcDataPort, value);
}

uint8_t GetGc(uint8_t index) {
  PortOut(GcIndexPort, index);
  return PortIn(GcDataPort);
}

uint32_t Planes(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3) {
  return uint32_t(p0) | uint32_t(p1) << 8 | uint32_t(p2) << 16 | uint32_t(p3) << 24;
}

uint8_t Plane(uint32_t word, int p) {
  return uint8_t(word >> (8 * p));
}

class VgaTest : public testing::Test {
protected:
  void SetUp() override { BiosSetVideoMode(VideoModeGraphics); }
};

// Plane contents under the written byte: planes 0..3 = F0h, CCh, AAh, 00h. Colour 5 (planes 0
// and 2 set) is written with each function; the pixels outside the selection keep the latches.
struct WriteCase {
  const char* Name;
  uint8_t Mode, Function, BitMask, Value;
  uint8_t Expected[4];
};

const WriteCase WriteCases[] = {
    // Write mode 0 with Enable Set/Reset 0Fh: the Bit Mask selects, the byte written is ignored.
    {"Mode0Replace", 0, 0, 0x3C, 0x81, {0xFC, 0xC0, 0xBE, 0x00}},
    {"Mode0And", 0, 1, 0x3C, 0x81, {0xF0, 0xC0, 0xAA, 0x00}},
    {"Mode0Or", 0, 2, 0x3C, 0x81, {0xFC, 0xCC, 0xBE, 0x00}},
    {"Mode0Xor", 0, 3, 0x3C, 0x81, {0xCC, 0xCC, 0x96, 0x00}},
    {"Mode0AllPixels", 0, 0, 0xFF, 0x00, {0xFF, 0x00, 0xFF, 0x00}},
    {"Mode0NoPixels", 0, 3, 0x00, 0xFF, {0xF0, 0xCC, 0xAA, 0x00}},
    // Write mode 3: the byte written AND the Bit Mask selects.
    {"Mode3Replace", 3, 0, 0xFF, 0x3C, {0xFC, 0xC0, 0xBE, 0x00}},
    {"Mode3And", 3, 1, 0xFF, 0x3C, {0xF0, 0xC0, 0xAA, 0x00}},
    {"Mode3Or", 3, 2, 0xFF, 0x3C, {0xFC, 0xCC, 0xBE, 0x00}},
    {"Mode3Xor", 3, 3, 0xFF, 0x3C, {0xCC, 0xCC, 0x96, 0x00}},
    {"Mode3MaskedByBitMask", 3, 0, 0x0F, 0x3C, {0xFC, 0xC0, 0xAE, 0x00}},
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.Name;
}

class VgaWriteTest : public testing::TestWithParam<WriteCase> {
protected:
  void SetUp() override { BiosSetVideoMode(VideoModeGraphics); }
};

TEST_P(VgaWriteTest, CombinesColourWithLatchesInEveryPlane) {
  const WriteCase& c = GetParam();
  const uint16_t offset = 1234;
  Vga.Memory[offset] = Planes(0xF0, 0xCC, 0xAA, 0x00);
  SetGc(GcSetReset, 0x05);
  SetGc(GcEnableSetReset, c.Mode == 0 ? 0x0F : 0x00);
  SetGc(GcDataRotate, uint8_t(c.Function << 3));
  SetGc(GcMode, c.Mode);
  SetGc(GcBitMask, c.BitMask);
  VgaRead(offset);
  VgaWrite(offset, c.Value);
  for (int p = 0; p < 4; ++p)
    EXPECT_EQ(Plane(Vga.Memory[offset], p), c.Expected[p]) << "plane " << p;
}

INSTANTIATE_TEST_SUITE_P(Cases, VgaWriteTest, testing::ValuesIn(WriteCases),
                         [](const testing::TestParamInfo<WriteCase>& c) {
                           return std::string(c.param.Name);
                         });

TEST_F(VgaTest, WriteCombinesWithTheLatchesOfTheLastReadNotTheTargetByte) {
  Vga.Memory[10] = Planes(0x0F, 0x0F, 0x0F, 0x0F);
  Vga.Memory[20] = Planes(0xFF, 0xFF, 0xFF, 0xFF);
  SetGc(GcSetReset, 0x0F);
  SetGc(GcEnableSetReset, 0x0F);
  SetGc(GcBitMask, 0xC0);
  VgaRead(10);
  VgaWrite(20, 0);
  EXPECT_EQ(Vga.Memory[20], Planes(0xCF, 0xCF, 0xCF, 0xCF));
}

TEST_F(VgaTest, WriteMode1StoresTheLatchesWhateverTheBitMaskAndFunction) {
  const uint32_t source = Planes(0x12, 0x34, 0x56, 0x78);
  Vga.Memory[100] = source;
  Vga.Memory[65500] = Planes(0xFF, 0xFF, 0xFF, 0xFF);
  SetGc(GcMode, 1);
  SetGc(GcBitMask, 0x00);
  SetGc(GcDataRotate, 3 << 3);
  SetGc(GcSetReset, 0x0F);
  SetGc(GcEnableSetReset, 0x0F);
  VgaRead(100);
  VgaWrite(65500, 0x00);
  EXPECT_EQ(Vga.Memory[65500], source);
  // And back from off-screen memory onto the page, as the cursor restores what it covered.
  Vga.Memory[100] = 0;
  VgaRead(65500);
  VgaWrite(100, 0xFF);
  EXPECT_EQ(Vga.Memory[100], source);
}

TEST_F(VgaTest, ModeRegisterReadsBackAndTakesBitwiseChanges) {
  SetGc(GcMode, 0x40);
  EXPECT_EQ(GetGc(GcMode), 0x40);
  // Select write mode 1 keeping the other bits, as the cursor code does it.
  PortOut(GcIndexPort, GcMode);
  uint8_t mode = PortIn(GcDataPort);
  PortOut(GcDataPort, uint8_t((mode & ~3) | 1));
  EXPECT_EQ(GetGc(GcMode), 0x41);
  Vga.Memory[5] = Planes(1, 2, 3, 4);
  VgaRead(5);
  VgaWrite(6, 0xFF);
  EXPECT_EQ(Vga.Memory[6], Planes(1, 2, 3, 4)) << "write mode 1 is in effect";
  // Back to write mode 0.
  PortOut(GcIndexPort, GcMode);
  mode = PortIn(GcDataPort);
  PortOut(GcDataPort, uint8_t(mode & ~3));
  EXPECT_EQ(GetGc(GcMode), 0x40);
  EXPECT_EQ(Vga.WriteMode, 0);
}

TEST_F(VgaTest, ModeSetClearsAllPlanesAndLoadsTheDefaultRegisters) {
  for (uint32_t a = 0; a < VgaPlaneBytes; ++a)
    Vga.Memory[a] = 0xA5A5A5A5u ^ a;
  SetGc(GcSetReset, 0x0C);
  SetGc(GcEnableSetReset, 0x0F);
  SetGc(GcDataRotate, 0x18);
  SetGc(GcMode, 0x03);
  SetGc(GcBitMask, 0x11);
  BiosSetVideoMode(VideoModeGraphics);
  uint32_t nonZero = 0;
  for (uint32_t a = 0; a < VgaPlaneBytes; ++a)
    nonZero += Vga.Memory[a] != 0;
  EXPECT_EQ(nonZero, 0u);
  EXPECT_EQ(GetGc(GcEnableSetReset), 0x00);
  EXPECT_EQ(GetGc(GcDataRotate), 0x00);
  EXPECT_EQ(GetGc(GcMode) & 3, 0);
  EXPECT_EQ(GetGc(GcBitMask), 0xFF);
  // A write now replaces the whole byte with the CPU data in every plane.
  VgaRead(0);
  VgaWrite(0, 0x5A);
  EXPECT_EQ(Vga.Memory[0], Planes(0x5A, 0x5A, 0x5A, 0x5A));
}

TEST_F(VgaTest, OffScreenBytesExistAndKeepWhatIsStored) {
  SetGc(GcSetReset, 0x09);
  SetGc(GcEnableSetReset, 0x0F);
  for (uint32_t a : {38400u, 50000u, 65488u, 65535u}) {
    VgaRead(uint16_t(a));
    VgaWrite(uint16_t(a), 0);
  }
  // Fill the whole visible page; the bytes behind it are untouched.
  SetGc(GcSetReset, 0x0F);
  for (uint32_t a = 0; a < VgaVisibleBytes; ++a) {
    VgaRead(uint16_t(a));
    VgaWrite(uint16_t(a), 0);
  }
  for (uint32_t a : {38400u, 50000u, 65488u, 65535u})
    EXPECT_EQ(Vga.Memory[a], Planes(0xFF, 0x00, 0x00, 0xFF)) << a;
  EXPECT_EQ(Vga.Memory[38401], 0u);
  EXPECT_EQ(VgaPixel(639, 479), 15);
}

TEST_F(VgaTest, PixelIsOneBitOfItsRowByteInEachPlane) {
  // Row 3, byte 2 holds pixels 16..23; pixel 17 is bit 6.
  Vga.Memory[3 * 80 + 2] = Planes(0x40, 0x00, 0x40, 0x40);
  EXPECT_EQ(VgaPixel(17, 3), 13);
  EXPECT_EQ(VgaPixel(16, 3), 0);
  EXPECT_EQ(VgaPixel(17, 2), 0);
  EXPECT_EQ(VgaPixel(-1, 3), 0);
  EXPECT_EQ(VgaPixel(640, 3), 0);
}

} // namespace
