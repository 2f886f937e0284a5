// Rendering one board into one output: a PCX file with the bytes of the editor's save, a PNG
// file composed from the same picture, or a print output drawn from the outlines, each written
// as safely as the editor saves, or a PNG or print output on standard output.
#pragma once
#include "board/board.h"
#include "cli/output_files.h"
#include "vector/vector_output.h"

#include <string>
#include <vector>

struct RenderTarget {
  OutputType Type = OutputNone;
  std::string Path; // UTF-8, as the user gave it; "-" for standard output
  int Scale = 1;    // PNG only
  // The print outputs (SVG, PDF, EPS, and a PNG given a resolution or a size): the drawing's
  // sizes and conventions, and the PNG's resolution.
  VectorStyle Style;
  RasterSize Raster;
};

// Why a rendering failed: pieces.bit (every later board would fail alike), bigfont.fon (for a
// board with characters), or the output.
enum RenderFault : uint8_t { renderOk, renderPiecesFault, renderGlyphsFault, renderOutputFault };

// Loads the glyphs of bigfont.fon as the editor does at start (from the current folder, or
// else the installed copy).
void LoadRenderData();

// Reads pieces.bit from the current folder once and has every later rendering copy its images
// from memory, for a batch. False, with why, when it cannot be opened; a short file is kept as
// far as it goes (a board that needs a missing image then fails as with a short file).
bool HoldImagesInMemory(std::string& why);

// Renders board into target. On failure why says what went wrong: for an output fault in a
// form that follows the output's path in a message ("no such folder"), for the data files as a
// message of its own ("pieces.bit: no such file in the current folder").
RenderFault RenderBoard(const Board& board, const RenderTarget& target, std::string& why);

// Whether the target is drawn from the outlines: SVG, PDF, EPS, or a PNG with a resolution.
bool IsVectorTarget(const RenderTarget& target);

// The outline files, loaded on the first vector target; false with why when one is missing or
// damaged.
bool LoadVectorOutlines(std::string& why);

// Hands a finished picture on: to standard output, or written safely as the file name (the
// target's path as the file layer takes it). renderOk, or renderOutputFault with why.
RenderFault DeliverPicture(bool toStdout, const String255& name, const std::vector<uint8_t>& bytes,
                           std::string& why);

// Draws board into a vector target and saves it (or writes it to standard output for "-").
RenderFault RenderVectorTarget(const Board& board, const RenderTarget& target, std::string& why);
