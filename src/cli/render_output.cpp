// Rendering a board to PCX or PNG. The data files are read as the editor reads them, from the
// current folder or else the installed copies: pieces.bit by the export for every picture (a
// batch holds it in memory instead), bigfont.fon once at start.
#include "cli/render_output.h"

#include "cli/messages.h"
#include "cli/png_writer.h"
#include "export/diagram_export.h"
#include "export/images.h"
#include "export/pcx_memory.h"
#include "platform/files/dos_files.h"

#include <vector>

namespace {

// A data file that could not be opened: missing, or the reason the system gave.
std::string OpenFault(const char* name, uint16_t code, int error) {
  if (FileMissing(code, error))
    return std::string(name) + ": " + DosErrorText(code) +
           " in the current folder nor among the installed data files (or not a regular file)";
  return std::string(name) + " cannot be opened: " + FileErrorText(code, error);
}

// Why the composition could not read pieces.bit, from its result.
std::string PiecesFault(const ExportResult& failure) {
  if (failure.Cause == ExportImagesMissing)
    return OpenFault("pieces.bit", failure.Code, failure.SystemError);
  if (failure.Code == DosShortRead)
    return "pieces.bit is too short: an image the board needs is not in it";
  return "pieces.bit cannot be read: " + FileErrorText(failure.Code, failure.SystemError);
}

// Why a character of the board cannot be printed: what the load of bigfont.fon met.
std::string GlyphsFault(const Board& board) {
  const int square = MissingGlyphSquare(board);
  const std::string on =
      square < 0 ? std::string("the board")
                 : std::string{FileLetter(square % BoardSize), RankDigit(square / BoardSize)};
  const std::string effect = ": the character on " + on + " cannot be printed";
  if (GlyphFileLoad.Code == DosShortRead) return "bigfont.fon is too short" + effect;
  if (FileMissing(GlyphFileLoad.Code, GlyphFileLoad.SystemError))
    return "bigfont.fon is missing (in the current folder and among the installed data files, or "
           "not a regular file)" +
           effect;
  return "bigfont.fon cannot be read: " +
         FileErrorText(GlyphFileLoad.Code, GlyphFileLoad.SystemError) + effect;
}

// The fault of a failed composition, with its reason.
RenderFault CompositionFault(const Board& board, const ExportResult& failure, std::string& why) {
  if (failure.Cause == ExportGlyphsMissing) {
    why = GlyphsFault(board);
    return RenderBoardFault;
  }
  why = PiecesFault(failure);
  return RenderDataFault;
}

// The PCX file is made in memory and written with one call: the same bytes as the editor's
// export writes through its buffer, with a fraction of the system calls, which a batch of
// thousands of small files feels.
// The editor's 640 x 640 picture of board, composed into a buffer kept for the next; null with
// fault and why when the data files cannot give it.
const uint8_t* ComposedPicture(const Board& board, RenderFault& fault, std::string& why) {
  static uint8_t image[DiagramLines * DiagramLineBytes];
  const ExportResult composed = ComposeDiagramExplained(board, image);
  if (composed.Ok) return image;
  fault = CompositionFault(board, composed, why);
  return nullptr;
}

RenderFault RenderPcx(const Board& board, const RenderTarget& target, std::string& why) {
  String255 name;
  if (!FileLayerName(target.Path, name, why)) return RenderOutputFault;
  RenderFault fault = RenderOk;
  const uint8_t* image = ComposedPicture(board, fault, why);
  if (image == nullptr) return fault;
  static std::vector<uint8_t> pcx; // kept from file to file: no allocation once grown
  EncodeDiagramPcx(image, pcx);
  return DeliverPicture(false, name, pcx, why); // a PCX file never goes to standard output
}

RenderFault RenderPng(const Board& board, const RenderTarget& target, std::string& why) {
  const bool toStdout = target.Path == "-";
  String255 name;
  if (!toStdout && !FileLayerName(target.Path, name, why)) return RenderOutputFault;
  RenderFault fault = RenderOk;
  const uint8_t* image = ComposedPicture(board, fault, why);
  if (image == nullptr) return fault;
  std::vector<uint8_t> png;
  if (!EncodePng(image, target.Scale, png, why)) return RenderOutputFault;
  return DeliverPicture(toStdout, name, png, why);
}

} // namespace

bool HoldImagesInMemory(std::string& why) {
  static uint8_t images[150 * 800];
  DosFile file;
  const uint16_t opened = FileOpenData("pieces.bit", file);
  if (opened != DosOk) {
    why = OpenFault("pieces.bit", opened, FileSystemError);
    return false;
  }
  uint32_t got = 0;
  const uint16_t read = FileRead(file, images, sizeof images, got);
  const int error = FileSystemError;
  FileClose(file);
  if (read != DosOk && read != DosShortRead) {
    why = "pieces.bit cannot be read: " + FileErrorText(read, error);
    return false;
  }
  CellImagesInMemory.Data = images;
  CellImagesInMemory.Size = got;
  return true;
}

void LoadRenderData() {
  LoadGlyphs();
}

RenderFault RenderBoard(const Board& board, const RenderTarget& target, std::string& why,
                        std::vector<std::string>* warnings) {
  if (IsVectorTarget(target)) return RenderVectorTarget(board, target, why, warnings);
  // A character whose glyph bigfont.fon did not give fails the board (in the export itself)
  // rather than leave it out of the picture.
  return target.Type == OutputPng ? RenderPng(board, target, why) : RenderPcx(board, target, why);
}
