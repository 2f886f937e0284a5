// The diagram export: the exported image checked pixel by pixel against an independent
// rendering of the board, byte for byte against the encoding rules, through three external PCX
// readers, and the naming of the output file.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "export/diagram_export.h"
#include "export/images.h"
#include "export/pcx_memory.h"
#include "export_support.h"
#include "platform/files/dos_files.h"
#include "platform/machine/short_string.h"
#include "support/test_paths.h"

// The PCX file of a 640 x 640 image as the encoding rules give it, built from the pixels.
static Bytes ExpectedFile(const Bytes& pixels) {
  const uint8_t head[16] = {10, 5, 1, 1, 0, 0, 0, 0, 0x7F, 2, 0x7F, 2, 0x80, 2, 0x80, 2};
  Bytes file(head, head + 16);
  const uint8_t palette[48] = {0,   0,  0,  255, 255, 255, 0,   170, 0,  0,   170, 170,
                               170, 0,  0,  170, 0,   170, 170, 170, 0,  170, 170, 170,
                               85,  85, 85, 85,  85,  255, 85,  255, 85, 85,  255, 255,
                               255, 85, 85, 255, 85,  255, 255, 255, 85, 255, 255, 255};
  file.insert(file.end(), palette, palette + 48);
  file.insert(file.end(), {0, 1, 80, 0});
  file.resize(128, 0);
  for (int y = 0; y < 640; ++y) {
    uint8_t line[80] = {};
    for (int x = 0; x < 640; ++x)
      line[x / 8] = uint8_t(line[x / 8] | pixels[size_t(640 * y + x)] << (7 - x % 8));
    for (int i = 0; i < 80;) {
      int run = 1;
      while (i + run < 80 && line[i + run] == line[i])
        ++run;
      for (int left = run; left > 0;) {
        const int piece = left > 63 ? 63 : left;
        if (piece > 1 || line[i] >= 0xC0) file.push_back(uint8_t(0xC0 | piece));
        file.push_back(line[i]);
        left -= piece;
      }
      i += run;
    }
  }
  return file;
}

static void CopyFile(const std::string& from, const std::string& to) {
  Bytes data = ReadFile(from);
  ASSERT_FALSE(data.empty()) << from << " is missing";
  WriteFile(to, data);
}

class DiagramExport : public ExportTest {
protected:
  // Puts the synthetic image set and glyphs into the current folder and loads the glyphs.
  void UseSyntheticData() {
    Pieces = SyntheticPieces();
    Glyphs = SyntheticGlyphs();
    WriteFile("pieces.bit", Pieces);
    WriteFile("bigfont.fon", Glyphs);
    LoadGlyphs();
  }
  // The delivered data files, copied into the current folder.
  void UseDeliveredData() {
    for (const char* name : {"pieces.bit", "bigfont.fon", "small.bit"})
      CopyFile(DataDir() + "/" + name, name);
    Pieces = ReadFile("pieces.bit");
    Glyphs = ReadFile("bigfont.fon");
    ASSERT_EQ(Pieces.size(), 120000u);
    ASSERT_EQ(Glyphs.size(), 16384u);
    LoadGlyphs();
  }
  Bytes Pieces, Glyphs;
};

TEST_F(DiagramExport, SyntheticImagesComposeAsTheRulesSay) {
  UseSyntheticData();
  const Board board = SampleBoard();
  ASSERT_TRUE(ExportDiagram(Str("DIAG").Ptr(), board));
  const Bytes file = ReadFile("DIAG.PCX");
  const DecodedPcx pcx = DecodePcx(file);
  ASSERT_TRUE(pcx.Ok) << pcx.Error;
  ASSERT_EQ(pcx.Width, 640);
  ASSERT_EQ(pcx.Height, 640);
  const Bytes want = ReferenceImage(board, Pieces, Glyphs);
  EXPECT_EQ(FirstDifference(pcx.Pixels, want, 640), "");
  EXPECT_TRUE(file == ExpectedFile(want)) << "the file is not byte for byte the encoding";
}

// The file made in memory for the command-line tool is the export's file byte for byte: boards
// whose code is short, and one whose code runs over several of the writer's buffers.
TEST_F(DiagramExport, TheFileMadeInMemoryIsTheExportsFile) {
  UseSyntheticData();
  Board checker = EmptyBoard(); // short runs everywhere: a long code
  for (int square = 0; square < 64; ++square)
    checker[square / 8][square % 8] =
        Square{uint8_t(square % 3), uint8_t(square % 4), uint8_t(square % 6), uint8_t(square % 2)};
  for (const Board& board : {SampleBoard(), EmptyBoard(), checker}) {
    ASSERT_TRUE(ExportDiagram(Str("DIAG").Ptr(), board));
    const Bytes file = ReadFile("DIAG.PCX");
    Bytes image(size_t(DiagramLines * DiagramLineBytes));
    ASSERT_TRUE(ComposeDiagram(board, image.data()));
    Bytes made;
    EncodeDiagramPcx(image.data(), made);
    EXPECT_TRUE(made == file) << made.size() << " bytes made, the export wrote " << file.size();
  }
}

TEST_F(DiagramExport, EmptyBoardIsACheckerboardWithA8AndH1Light) {
  WriteFile("pieces.bit", SyntheticPieces()); // no bigfont.fon: glyphs stay blank
  ASSERT_TRUE(ExportDiagram(Str("E").Ptr(), EmptyBoard()));
  const DecodedPcx pcx = DecodePcx(ReadFile("E.PCX"));
  ASSERT_TRUE(pcx.Ok) << pcx.Error;
  const Bytes pieces = SyntheticPieces();
  // The cell at image position (cx, cy) must be pieces.bit image n.
  auto cellIs = [&](int cx, int cy, int n) {
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) {
        int want = (pieces[size_t(800 * n + 10 * y + x / 8)] >> (7 - x % 8)) & 1;
        if (pcx.Pixels[size_t(640 * (80 * cy + y) + 80 * cx + x)] != want) return false;
      }
    return true;
  };
  EXPECT_TRUE(cellIs(0, 0, 0));  // a8
  EXPECT_TRUE(cellIs(7, 7, 0));  // h1
  EXPECT_TRUE(cellIs(0, 7, 75)); // a1
  EXPECT_TRUE(cellIs(7, 0, 75)); // h8
  EXPECT_TRUE(cellIs(3, 4, 75)); // d4: row 3, column 3, dark
  EXPECT_TRUE(cellIs(4, 4, 0));  // e4: light
}

TEST_F(DiagramExport, DeliveredDataComposeAsTheRulesSay) {
  UseDeliveredData();
  const Board board = SampleBoard();
  ASSERT_TRUE(ExportDiagram(Str("REAL").Ptr(), board));
  const Bytes file = ReadFile("REAL.PCX");
  const DecodedPcx pcx = DecodePcx(file);
  ASSERT_TRUE(pcx.Ok) << pcx.Error;
  const Bytes want = ReferenceImage(board, Pieces, Glyphs);
  EXPECT_EQ(FirstDifference(pcx.Pixels, want, 640), "");
  EXPECT_TRUE(file == ExpectedFile(want));
}

// Runs an external reader that turns the PCX file into a PNM file and compares its pixels.
struct Reader {
  const char* Name;
  const char* Command; // %1 the PCX file, %2 the PNM file to write
  bool Inverted;       // the reader shows 1 bits black, whatever the palette says
};

static std::string Fill(std::string command, const std::string& in, const std::string& out) {
  command.replace(command.find("%1"), 2, "'" + in + "'");
  command.replace(command.find("%2"), 2, "'" + out + "'");
  return command;
}

TEST_F(DiagramExport, ExternalReadersSeeTheExpectedPixels) {
  UseDeliveredData();
  const Board board = SampleBoard();
  ASSERT_TRUE(ExportDiagram(Str("READ.PCX").Ptr(), board));
  const Bytes want = ReferenceImage(board, Pieces, Glyphs);
  const Reader readers[] = {
      {"Pillow",
       "/usr/bin/python3 -c \"import sys; from PIL import Image; "
       "im = Image.open(sys.argv[1]); assert im.format == 'PCX' and im.mode == '1', "
       "(im.format, im.mode); im.convert('L').save(sys.argv[2], 'PPM')\" %1 %2",
       false},
      // ImageMagick 6 ignores the palette of 1-bit PCX files and shows their 1 bits black
      // (it reads a 1-bit PCX written by Pillow the same way): the whole picture must come
      // out as the exact negative.
      {"ImageMagick", "/usr/bin/convert %1 pbm:%2", true},
      {"netpbm", "pcxtoppm %1 > %2", false},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.Name);
    const std::string out = Dir + "/" + r.Name + ".pnm";
    ASSERT_EQ(std::system(Fill(r.Command, Dir + "/READ.PCX", out).c_str()), 0);
    int width = 0, height = 0;
    const Bytes got = ReadPnm(out, width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 640);
    Bytes seen = got;
    if (r.Inverted)
      for (uint8_t& v : seen)
        v = uint8_t(v ^ 1);
    EXPECT_EQ(FirstDifference(seen, want, 640), "");
  }
}

TEST_F(DiagramExport, ExportingOverAnOlderFileReplacesIt) {
  UseSyntheticData();
  ASSERT_TRUE(ExportDiagram(Str("DIAG").Ptr(), SampleBoard()));
  ASSERT_TRUE(ExportDiagram(Str("DIAG").Ptr(), EmptyBoard()));
  EXPECT_TRUE(ReadFile("DIAG.PCX") == ExpectedFile(ReferenceImage(EmptyBoard(), Pieces, Glyphs)));
  ASSERT_TRUE(ExportDiagram(Str("DIAG").Ptr(), EmptyBoard()));
  EXPECT_TRUE(ReadFile("DIAG.PCX") == ExpectedFile(ReferenceImage(EmptyBoard(), Pieces, Glyphs)));
  EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"DIAG.PCX", "bigfont.fon", "pieces.bit"}));
}

struct NameCase {
  const char* Typed;
  const char* Written; // relative to the scratch folder; the export runs in work/
};

TEST_F(DiagramExport, NamesWithoutADotGetTheExtension) {
  ASSERT_EQ(mkdir("work", 0777), 0);
  ASSERT_EQ(chdir("work"), 0);
  ASSERT_EQ(mkdir("sub.d", 0777), 0);
  ASSERT_EQ(mkdir("sub", 0777), 0);
  UseSyntheticData();
  const Board board = SampleBoard();
  const Bytes want = ExpectedFile(ReferenceImage(board, Pieces, Glyphs));
  const NameCase cases[] = {
      {"DIAG", "work/DIAG.PCX"},
      {"DIAG.IMG", "work/DIAG.IMG"},
      {"DIAG.", "work/DIAG."},
      {"", "work/.PCX"},
      {"sub.d/DIAG", "work/sub.d/DIAG"},
      {"..\\DIAG", "DIAG"},
      {"sub\\DIAG", "work/sub/DIAG.PCX"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    ASSERT_TRUE(ExportDiagram(Str(c.Typed).Ptr(), board));
    EXPECT_TRUE(ReadFile(Dir + "/" + c.Written) == want);
  }
  // Nothing else was left anywhere, no temporary file in particular.
  EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"DIAG", "work"}));
  EXPECT_EQ(ListDir(Dir + "/work"),
            (std::vector<std::string>{".PCX", "DIAG.", "DIAG.IMG", "DIAG.PCX", "bigfont.fon",
                                      "pieces.bit", "sub", "sub.d"}));
  EXPECT_EQ(ListDir(Dir + "/work/sub"), std::vector<std::string>{"DIAG.PCX"});
  EXPECT_EQ(ListDir(Dir + "/work/sub.d"), std::vector<std::string>{"DIAG"});
}

TEST_F(DiagramExport, ReadsPiecesBitOneImageAtATime) {
  UseSyntheticData();
  const Board board = SampleBoard();
  const FileTally before = FileCalls;
  ASSERT_TRUE(ExportDiagram(Str("DIAG").Ptr(), board));
  // One move and one read of 800 bytes per square.
  EXPECT_EQ(FileCalls.Seeks - before.Seeks, 64u);
  EXPECT_EQ(FileCalls.Reads - before.Reads, 64u);
  EXPECT_EQ(FileCalls.BytesRead - before.BytesRead, 64u * 800);
}
