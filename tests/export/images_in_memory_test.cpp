// Cell images held in memory: the export and the composition give the same file and picture as
// when they read pieces.bit themselves, never open it, and a copy that ends before an image the
// board needs fails them as a short pieces.bit does, leaving nothing behind.
#include <cstdio>
#include <string>
#include <vector>

#include "export/diagram_export.h"
#include "export/images.h"
#include "export_support.h"
#include "platform/files/dos_files.h"
#include "platform/machine/short_string.h"

namespace {
// The result of the latest export or composition here.
ExportResult Last;
bool Export(const uint8_t* name, const Board& board) {
  Last = ExportDiagramExplained(name, board);
  return Last.Ok;
}
bool Compose(const Board& board, uint8_t* image) {
  Last = ComposeDiagramExplained(board, image);
  return Last.Ok;
}
} // namespace

class ImagesInMemory : public ExportTest {
protected:
  void SetUp() override {
    ExportTest::SetUp();
    WriteFile("pieces.bit", Pieces);
    WriteFile("bigfont.fon", SyntheticGlyphs());
    LoadGlyphs();
  }
  void TearDown() override { CellImagesInMemory = CellImageMemory{}; }
  const Bytes Pieces = SyntheticPieces();
};

TEST_F(ImagesInMemory, GiveTheFileAndThePictureOfTheEditorsWay) {
  const Board board = SampleBoard();
  ASSERT_TRUE(Export(Str("FROMFILE").Ptr(), board));
  Bytes fromFile(size_t(DiagramLines * DiagramLineBytes));
  ASSERT_TRUE(Compose(board, fromFile.data()));

  CellImagesInMemory = CellImageMemory{Pieces.data(), uint32_t(Pieces.size())};
  ASSERT_EQ(std::remove("pieces.bit"), 0); // not needed any more
  ASSERT_TRUE(Export(Str("MEMORY").Ptr(), board));
  EXPECT_EQ(ReadFile("MEMORY.PCX"), ReadFile("FROMFILE.PCX"));
  Bytes fromMemory(fromFile.size());
  ASSERT_TRUE(Compose(board, fromMemory.data()));
  EXPECT_EQ(fromMemory, fromFile);
}

TEST_F(ImagesInMemory, ACopyThatEndsTooSoonFailsAsAShortFile) {
  // The sample board needs the last image, 149: cut inside it, before it, and in the first one.
  for (size_t size : {Pieces.size() - 1, size_t(149 * 800), size_t(100)}) {
    CellImagesInMemory = CellImageMemory{Pieces.data(), uint32_t(size)};
    EXPECT_FALSE(Export(Str("DIAG").Ptr(), SampleBoard())) << size;
    EXPECT_EQ(Last.Cause, ExportImagesShort) << size;
    EXPECT_EQ(Last.Code, DosShortRead) << size;
    Bytes image(size_t(DiagramLines * DiagramLineBytes));
    EXPECT_FALSE(Compose(SampleBoard(), image.data())) << size;
    EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"bigfont.fon", "pieces.bit"})) << size;
  }
  // An empty board needs only images 0 and 75.
  CellImagesInMemory = CellImageMemory{Pieces.data(), uint32_t(76 * 800)};
  EXPECT_TRUE(Export(Str("EMPTY").Ptr(), EmptyBoard()));
}
