// The diagram export: composes the board one row at a time in an 80-line band from the
// pieces.bit images, the glyph table and the marks, and hands each band to the PCX writer.
// Memory stays at one band and one cell image: pieces.bit is read with one move and one read of
// 800 bytes per square, 64 of each per export (unless a caller holds its bytes in memory).
#include "export/diagram_export.h"

#include "board/board.h"
#include "export/images.h"
#include "export/output_formats.h"
#include "export/pcx_writer.h"
#include "platform/files/dos_files.h"

#include <cstring>

uint8_t RowBand[80 * 80];
uint8_t CellImage[800];
CellImageMemory CellImagesInMemory;

static DosFile ImageFile;        // pieces.bit, open for the duration of one export
static const Board* ExportBoard; // the board being exported
static uint16_t ImageFault;      // first failed move or read of pieces.bit in this export
static int ImageFaultError;      // the system's error number behind it

constexpr int BandLine = 80;  // bytes per line of the band and of the output image
constexpr int CellBytes = 10; // bytes per line of one cell
constexpr int CellImageSize = 800;

// Image n in CellImagesInMemory, or null (with DosShortRead) when the bytes end before it does,
// as a read of a short file would.
static const uint8_t* ImageInMemory(int n, uint16_t& result) {
  const uint32_t at = uint32_t(CellImageSize * n);
  result = CellImagesInMemory.Size >= at + CellImageSize ? uint16_t(DosOk) : uint16_t(DosShortRead);
  return result == DosOk ? CellImagesInMemory.Data + at : nullptr;
}

void CopyCellImage(int n, int column) {
  uint16_t result = DosOk;
  const uint8_t* image = CellImage;
  if (CellImagesInMemory.Data != nullptr) {
    image = ImageInMemory(n, result);
    if (image == nullptr) image = CellImage; // the export is given up; any bytes will do
  } else {
    result = FileSeek(ImageFile, uint32_t(CellImageSize * n));
    uint32_t got = 0;
    if (result == DosOk) result = FileRead(ImageFile, CellImage, CellImageSize, got);
  }
  if (result != DosOk && ImageFault == DosOk) {
    ImageFault = result;
    ImageFaultError = CellImagesInMemory.Data != nullptr ? 0 : FileSystemError;
  }
  // Ten bytes a line, moved as one piece (a byte loop costs twenty instructions a line more).
  for (int i = 0; i < 80; ++i)
    std::memcpy(RowBand + BandLine * i + CellBytes * column, image + CellBytes * i, CellBytes);
}

void OverlayGlyph(uint8_t code, int column) {
  const uint8_t* glyph = GlyphTable + 64 * code;
  for (int i = 0; i < 32; ++i) {
    uint8_t* line = RowBand + BandLine * (24 + i) + CellBytes * column;
    line[4] = uint8_t(line[4] & ~glyph[2 * i]);
    line[5] = uint8_t(line[5] & ~glyph[2 * i + 1]);
  }
}

// True when the square exists and is marked.
static bool MarkedAt(int row, int column) {
  if (!OnBoard(row, column)) return false;
  return (*ExportBoard)[row][column].Marked != 0;
}

void OutlineCell(int row, int column) {
  uint8_t* cell = RowBand + CellBytes * column;
  if (!MarkedAt(row - 1, column)) // bottom
    for (int line = 78; line < 80; ++line)
      for (int k = 0; k < CellBytes; ++k)
        cell[BandLine * line + k] = 0;
  if (!MarkedAt(row + 1, column)) // top
    for (int line = 0; line < 2; ++line)
      for (int k = 0; k < CellBytes; ++k)
        cell[BandLine * line + k] = 0;
  if (!MarkedAt(row, column - 1)) // left
    for (int line = 0; line < 80; ++line)
      cell[BandLine * line] &= 0x3F;
  if (!MarkedAt(row, column + 1)) // right
    for (int line = 0; line < 80; ++line)
      cell[BandLine * line + CellBytes - 1] &= 0xFC;
}

void RenderRow(int row) {
  for (int c = 0; c < BoardSize; ++c) {
    const Square& s = (*ExportBoard)[row][c];
    CopyCellImage(ImageIndex(s.Color, s.Rotation, s.Symbol, Shade(row, c)), c);
    if (IsCharacterSquare(s)) OverlayGlyph(s.Symbol, c); // an empty square prints glyph 0: blank
    if (s.Marked != 0) OutlineCell(row, c);
  }
}

// PcxFileName := name, with ".PCX" appended when the name holds no "." anywhere (also not in a
// folder part). False when the result does not fit.
static bool SetFileName(const uint8_t* name) {
  PcxFileName.Assign(name);
  for (int i = 1; i <= PcxFileName.Length(); ++i)
    if (PcxFileName[i] == '.') return true;
  for (const char* ext = FormatOf(OutputPcx)->NumberedName; *ext != 0; ++ext)
    if (!PcxFileName.Append(uint8_t(*ext))) return false;
  return true;
}

// Notes in result why the export failed; false, for the caller to return.
static bool Failed(ExportResult& result, uint8_t cause, uint16_t code, int error,
                   uint8_t fileStep = 0) {
  result.Ok = false;
  result.Cause = cause;
  result.FileStep = fileStep;
  result.Code = code;
  result.SystemError = error;
  return false;
}

int MissingGlyphSquare(const Board& board) {
  for (int row = BoardSize - 1; row >= 0; --row)
    for (int column = 0; column < BoardSize; ++column) {
      const Square& s = board[row][column];
      if (IsCharacterSquare(s) && s.Symbol != 0 && 64u * (s.Symbol + 1u) > GlyphFileLoad.Loaded)
        return BoardSize * row + column;
    }
  return -1;
}

// A character that bigfont.fon did not give would be left out of the picture: the export
// fails instead, with the reason the load met.
static bool GlyphsPresent(const Board& board, ExportResult& result) {
  if (MissingGlyphSquare(board) < 0) return true;
  return Failed(result, ExportGlyphsMissing,
                GlyphFileLoad.Code == DosOk ? uint16_t(DosShortRead) : GlyphFileLoad.Code,
                GlyphFileLoad.SystemError);
}

// Opens pieces.bit for an export or a composition, unless the images are held in memory.
static bool OpenImages(ExportResult& result) {
  if (CellImagesInMemory.Data != nullptr) return true;
  const uint16_t opened = FileOpenData("pieces.bit", ImageFile);
  return opened == DosOk || Failed(result, ExportImagesMissing, opened, FileSystemError);
}

static void CloseImages() {
  if (ImageFile.Fd >= 0) FileClose(ImageFile);
}

bool ExportDiagram(const uint8_t* name, const Board& board) {
  return ExportDiagramExplained(name, board).Ok;
}

// A failure of the output file, with the temporary file it may have left.
static ExportResult OutputFailed(ExportResult& result) {
  Failed(result, ExportOutputFailed, PcxFault, PcxFaultError, PcxFaultStep);
  std::memcpy(result.LeftBehind, PcxLeftBehind(), sizeof result.LeftBehind);
  return result;
}

ExportResult ExportDiagramExplained(const uint8_t* name, const Board& board) {
  ExportResult result;
  // The name comes first, so that every failure can name the file.
  const bool named = SetFileName(name);
  result.File = PcxFileName;
  if (!named) {
    Failed(result, ExportNameTooLong, 0, 0);
    return result;
  }
  if (!GlyphsPresent(board, result) || !OpenImages(result)) return result;
  PcxInitHeader();
  PcxHeader.VDpi = 640;
  PcxHeader.YMax = uint16_t(PcxHeader.VDpi - 1);
  PcxOpen();
  if (PcxError != 0) {
    PcxError = 0;
    CloseImages();
    return OutputFailed(result);
  }
  ExportBoard = &board;
  ImageFault = DosOk;
  for (int row = BoardSize - 1; row >= 0; --row) {
    RenderRow(row);
    // A pieces.bit that lacks an image would put stale bytes into the picture: the export is
    // given up.
    if (ImageFault != DosOk) {
      PcxAbandon();
      CloseImages();
      Failed(result, ExportImagesShort, ImageFault, ImageFaultError);
      std::memcpy(result.LeftBehind, PcxLeftBehind(), sizeof result.LeftBehind);
      return result;
    }
    PcxWriteBlock(RowBand, sizeof RowBand);
  }
  const bool written = PcxClose();
  CloseImages();
  if (!written) return OutputFailed(result);
  result.Ok = true;
  return result;
}

bool ComposeDiagram(const Board& board, uint8_t* image) {
  return ComposeDiagramExplained(board, image).Ok;
}

ExportResult ComposeDiagramExplained(const Board& board, uint8_t* image) {
  ExportResult result;
  if (!GlyphsPresent(board, result) || !OpenImages(result)) return result;
  ExportBoard = &board;
  ImageFault = DosOk;
  for (int row = BoardSize - 1; row >= 0 && ImageFault == DosOk; --row) {
    RenderRow(row);
    std::memcpy(image + sizeof RowBand * (BoardSize - 1 - row), RowBand, sizeof RowBand);
  }
  CloseImages();
  if (ImageFault != DosOk) {
    Failed(result, ExportImagesShort, ImageFault, ImageFaultError);
    return result;
  }
  result.Ok = true;
  return result;
}
