// Saving the diagram: the board rendered band by band into a 640 x 640 monochrome image of
// 80 x 80 cells and written as a PCX file.
//
// Each cell is the pieces.bit image of its square (read from the file image by image, never
// the whole set at once), with the bigfont.fon glyph of a letter square printed over it and the
// 2-pixel outline of marked regions on top. Rows go from rank 8 (top) down to rank 1.
#pragma once
#include "platform/files/dos_files.h"
#include "platform/machine/short_string.h"

#include <cstdint>

struct Board;

// Writes the diagram under name (length-prefixed, at most 48 characters, possibly empty; ".PCX"
// is appended when it holds no "."). True when the whole file was written and closed.
//
// A failure of any kind (pieces.bit missing, or lacking an image the board needs, a character on
// the board whose glyph bigfont.fon did not give at start-up, the name a
// folder, a device, a FIFO, a socket or a read-only file, the file not creatable, a full disk, a
// failed close) gives false and leaves no file behind: an older file of that name stays as it
// was, since the image is written to a temporary file and renamed only when complete.
// PcxFileName then holds the name with its extension.
bool ExportDiagram(const uint8_t* name, const Board& board);

// Why an export, a composition or a save of the editor failed.
enum : uint8_t {
  ExportImagesMissing = 1, // pieces.bit cannot be opened (missing, or not a regular file)
  ExportImagesShort,       // a read of pieces.bit failed: an image the board needs is not there
  ExportNameTooLong,       // the name with ".PCX" does not fit into PcxFileName
  ExportOutputFailed,      // the PCX file could not be written; FileStep tells where
  ExportGlyphsMissing,     // a character's glyph was not loaded from bigfont.fon (GlyphFileLoad)
  // The editor's saves of the print formats (vector/vector_save.h):
  ExportDrawingFailed,     // an outline file (pieces.vec, chars.vec, caption.vec) is missing,
                           // unreadable or damaged (OutlineFile, OutlineFault)
  ExportFormatUnavailable, // this build has no print formats
};
// What became of an export, a composition or a save of the editor: Ok, or why not.
struct ExportResult {
  bool Ok = false;
  uint8_t Cause = 0;    // 0 after a success
  uint8_t FileStep = 0; // for ExportOutputFailed: FileStepLook .. FileStepRename
  uint16_t Code = 0;    // the DOS code or the system's error number
  int SystemError = 0;  // the system's error number behind it, 0 where there was none
  // For ExportDrawingFailed: the outline file that could not be loaded ("pieces.vec") and how
  // (OutlineMissing .. OutlineDamaged of vector/vector_data.h; Code and SystemError say why it
  // could not be read); no file and 0 when the drawing failed otherwise.
  const char* OutlineFile = "";
  uint8_t OutlineFault = 0;
  // The file the save was to write: the name as typed, with ".PCX" where it held no "." (empty
  // for a composition).
  String255 File;
  // The temporary file that a failed save could not remove either, by its path ("" when none
  // was left behind), for the user to remove.
  char LeftBehind[FilePathLimit] = {};
};

// ExportDiagram with the failure handed back.
ExportResult ExportDiagramExplained(const uint8_t* name, const Board& board);

// Composes the whole 640 x 640 picture that ExportDiagram writes for board into image (640
// lines of 80 bytes, 1 = white, bit 7 the leftmost pixel), for writers of other formats and
// for reading pictures back. False when pieces.bit cannot be opened or lacks an image the
// board needs, or a character's glyph is missing; image is then incomplete.
constexpr int DiagramLineBytes = 80;
constexpr int DiagramLines = 640;
bool ComposeDiagram(const Board& board, uint8_t* image);
// ComposeDiagram with the failure handed back.
ExportResult ComposeDiagramExplained(const Board& board, uint8_t* image);

// Where the cell images come from. Null (the default, and the editor's way): read one by one
// from pieces.bit during each export, which is opened for it. A caller that renders many
// diagrams in a row (the command-line tool's batch) may read pieces.bit once and point here
// at its bytes; the export and the composition then copy the images from there, and an image
// beyond Size fails them as a short pieces.bit would.
struct CellImageMemory {
  const uint8_t* Data = nullptr;
  uint32_t Size = 0;
};
extern CellImageMemory CellImagesInMemory;

// The first square (BoardSize x row + column, rank 8 first, file a first) with a character whose
// glyph the latest LoadGlyphs did not deliver, or -1 when every character of the board can be
// printed.
int MissingGlyphSquare(const Board& board);

// The steps of the export, for the board being exported; rows and columns 0..7.
extern uint8_t RowBand[80 * 80]; // one board row: 80 lines of 80 bytes, 1 = white
extern uint8_t CellImage[800];   // one 80 x 80 image as read from pieces.bit

// Composes the eight cells of a board row into RowBand.
void RenderRow(int row);
// Reads image n of pieces.bit into CellImage and copies it into the cell of column; with the
// images in memory it copies image n from there straight into the cell.
void CopyCellImage(int n, int column);
// Prints the glyph of code over the middle of the cell (pixels 32..47, lines 24..55) in black.
void OverlayGlyph(uint8_t code, int column);
// Draws the 2-pixel black edges of the cell whose neighbours are off the board or not marked.
void OutlineCell(int row, int column);
