// What the tool renders a board into, why a rendering failed, and the delivery of a finished
// picture: shared by the bitmap outputs (render_output.h) and the print outputs
// (render_vector.h).
#pragma once
#include "cli/output_files.h"
#include "vector/vector_output.h"

#include <cstdint>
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

// Why a rendering failed: a data file (pieces.bit, or an outline file for the print outputs:
// every later board would fail alike), this board (a character whose glyph bigfont.fon did not
// give, a caption that cannot be laid out), or the output.
enum RenderFault : uint8_t { RenderOk, RenderDataFault, RenderBoardFault, RenderOutputFault };

// Hands a finished picture on: to standard output, or written safely as the file name (the
// target's path as the file layer takes it). RenderOk, or RenderOutputFault with why (naming the
// temporary file a failed save could not remove).
RenderFault DeliverPicture(bool toStdout, const String255& name, const std::vector<uint8_t>& bytes,
                           std::string& why);
