// Rendering a board to PCX or PNG. The data files are read as the editor reads them, from the
// current folder or else the installed copies: pieces.bit by the export for every picture (a
// batch holds it in memory instead), bigfont.fon once at start.
#include "cli/render_output.h"

#include "cli/messages.h"
#include "cli/png_writer.h"
#include "export/diagram_export.h"
#include "export/images.h"
#include "platform/dos_files.h"

#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t GlyphFileSize = 256 * 64;

bool GlyphsLoaded; // bigfont.fon was there and complete

// Why the export or the composition could not read pieces.bit, from its failure record.
std::string PiecesFault() {
  if (ExportFailure.Cause == ExportImagesMissing)
    return "pieces.bit: " + DosErrorText(ExportFailure.Code) +
           " in the current folder nor among the installed data files (or not a regular file)";
  if (ExportFailure.Code == DosShortRead)
    return "pieces.bit is too short: an image the board needs is not in it";
  return "pieces.bit cannot be read: " + DosErrorText(ExportFailure.Code);
}

bool IsPiecesFault() {
  return ExportFailure.Cause == ExportImagesMissing || ExportFailure.Cause == ExportImagesShort;
}

// The first square with a character on it ("e4"), or "" when there is none.
std::string FirstCharacterSquare(const Board& board) {
  for (int row = 7; row >= 0; --row)
    for (int column = 0; column < 8; ++column)
      if (board[row][column].Color == 3 && board[row][column].Symbol != 0)
        return std::string(1, char('a' + column)) + char('1' + row);
  return "";
}

// The PCX name for ExportDiagram: the export appends ".PCX" to a name without any dot, so such
// a name gets "./" in front of its last part, which names the same file.
bool ExportName(const std::string& path, String255& name, std::string& why) {
  std::string given = path;
  if (given.find('.') == std::string::npos) {
    const size_t slash = given.rfind('/');
    given.insert(slash == std::string::npos ? 0 : slash + 1, "./");
  }
  return FileLayerName(given, name, why);
}

RenderFault RenderPcx(const Board& board, const RenderTarget& target, std::string& why) {
  String255 name;
  if (!ExportName(target.Path, name, why)) return renderOutputFault;
  if (ExportDiagram(name.Ptr(), board)) return renderOk;
  if (IsPiecesFault()) {
    why = PiecesFault();
    return renderPiecesFault;
  }
  why = ExportFailure.Cause == ExportNameTooLong
            ? "the name is longer than 255 characters"
            : ReplaceFailureText(ExportFailure.FileStep, ExportFailure.Code);
  return renderOutputFault;
}

RenderFault RenderPng(const Board& board, const RenderTarget& target, std::string& why) {
  const bool toStdout = target.Path == "-";
  String255 name;
  if (!toStdout && !FileLayerName(target.Path, name, why)) return renderOutputFault;
  static uint8_t image[DiagramLines * DiagramLineBytes];
  if (!ComposeDiagram(board, image)) {
    why = PiecesFault();
    return renderPiecesFault;
  }
  std::vector<uint8_t> png;
  if (!EncodePng(image, target.Scale, png, why)) return renderOutputFault;
  if (toStdout) {
    if (std::fwrite(png.data(), 1, png.size(), stdout) != png.size() || !StandardOutputWritten()) {
      why = "standard output could not take the picture";
      return renderOutputFault;
    }
    return renderOk;
  }
  uint8_t step = 0;
  uint16_t code = DosOk;
  if (WriteFileSafely(name, png.data(), png.size(), step, code)) return renderOk;
  why = ReplaceFailureText(step, code);
  return renderOutputFault;
}

} // namespace

bool HoldImagesInMemory(std::string& why) {
  static uint8_t images[150 * 800];
  DosFile file;
  const uint16_t opened = FileOpenData("pieces.bit", file);
  if (opened != DosOk) {
    why = "pieces.bit: " + DosErrorText(opened) +
          " in the current folder nor among the installed data files (or not a regular file)";
    return false;
  }
  uint32_t got = 0;
  const uint16_t read = FileRead(file, images, sizeof images, got);
  FileClose(file);
  if (read != DosOk && read != DosShortRead) {
    why = "pieces.bit cannot be read: " + DosErrorText(read);
    return false;
  }
  CellImagesInMemory.Data = images;
  CellImagesInMemory.Size = got;
  return true;
}

void LoadRenderData() {
  LoadGlyphs();
  DosFile file;
  uint32_t size = 0;
  if (FileOpenData("bigfont.fon", file) != DosOk) return;
  FileSize(file, size);
  FileClose(file);
  GlyphsLoaded = size >= GlyphFileSize;
}

RenderFault RenderBoard(const Board& board, const RenderTarget& target, std::string& why) {
  if (IsVectorTarget(target)) return RenderVectorTarget(board, target, why);
  // The editor prints nothing for characters when bigfont.fon is missing; here that would be
  // a picture that silently lacks what was asked for.
  if (!GlyphsLoaded) {
    const std::string square = FirstCharacterSquare(board);
    if (!square.empty()) {
      why = "bigfont.fon is missing or short (in the current folder and among the installed data "
            "files): the character on " +
            square + " cannot be printed";
      return renderGlyphsFault;
    }
  }
  return target.Type == outputPng ? RenderPng(board, target, why) : RenderPcx(board, target, why);
}
