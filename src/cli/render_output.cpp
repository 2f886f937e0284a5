// Rendering a board to PCX or PNG. The data files are read from the current folder as the
// editor reads them: pieces.bit by the export for every picture, bigfont.fon once at start.
#include "cli/render_output.h"

#include "cli/messages.h"
#include "cli/png_writer.h"
#include "export/diagram_export.h"
#include "export/images.h"
#include "export/pcx_writer.h"
#include "platform/dos_files.h"

#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t PiecesBitSize = 150 * 800;
constexpr uint32_t GlyphFileSize = 256 * 64;

bool GlyphsLoaded; // bigfont.fon was there and complete

// Why the export could not read pieces.bit: it is missing, unreadable or short.
std::string PiecesFault() {
  DosFile file;
  const uint16_t result = FileOpenRead("pieces.bit", file);
  if (result != DosOk) return "pieces.bit: " + DosErrorText(result) + " in the current folder";
  uint32_t size = 0;
  FileSize(file, size);
  FileClose(file);
  if (size < PiecesBitSize)
    return "pieces.bit: only " + std::to_string(size) + " bytes, " + std::to_string(PiecesBitSize) +
           " expected";
  return "pieces.bit could not be read";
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
  if (!ExportName(target.Path, name, why) || !CheckTarget(name, why)) return renderOutputFault;
  PcxFault = DosOk;
  if (ExportDiagram(name.Ptr(), board)) return renderOk;
  // A failure before the output was opened, or while the images were read, leaves no fault
  // of the writer: it was pieces.bit.
  if (PcxFault == DosOk) {
    why = PiecesFault();
    return renderPiecesFault;
  }
  why = DosErrorText(PcxFault);
  return renderOutputFault;
}

RenderFault RenderPng(const Board& board, const RenderTarget& target, std::string& why) {
  const bool toStdout = target.Path == "-";
  String255 name;
  if (!toStdout && (!FileLayerName(target.Path, name, why) || !CheckTarget(name, why)))
    return renderOutputFault;
  static uint8_t image[DiagramLines * DiagramLineBytes];
  if (!ComposeDiagram(board, image)) {
    why = PiecesFault();
    return renderPiecesFault;
  }
  std::vector<uint8_t> png;
  if (!EncodePng(image, target.Scale, png, why)) return renderOutputFault;
  if (toStdout) {
    if (std::fwrite(png.data(), 1, png.size(), stdout) != png.size() || std::fflush(stdout) != 0) {
      why = "standard output could not take the picture";
      return renderOutputFault;
    }
    return renderOk;
  }
  uint16_t fault = DosOk;
  if (WriteFileSafely(name, png.data(), png.size(), fault)) return renderOk;
  why = DosErrorText(fault);
  return renderOutputFault;
}

} // namespace

void LoadRenderData() {
  LoadGlyphs();
  DosFile file;
  uint32_t size = 0;
  if (FileOpenRead("bigfont.fon", file) != DosOk) return;
  FileSize(file, size);
  FileClose(file);
  GlyphsLoaded = size >= GlyphFileSize;
}

RenderFault RenderBoard(const Board& board, const RenderTarget& target, std::string& why) {
  // The editor prints nothing for characters when bigfont.fon is missing; here that would be
  // a picture that silently lacks what was asked for.
  if (!GlyphsLoaded) {
    const std::string square = FirstCharacterSquare(board);
    if (!square.empty()) {
      why = "bigfont.fon is missing or short in the current folder: the character on " + square +
            " cannot be printed";
      return renderGlyphsFault;
    }
  }
  return target.Type == outputPng ? RenderPng(board, target, why) : RenderPcx(board, target, why);
}
