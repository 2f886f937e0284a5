// The print outputs of a diagram: SVG, PDF and EPS with every shape a path (no bitmap, no
// font), and a PNG of the same drawing rasterised in grey with smooth edges, which records its
// resolution so that a layout program places it at the intended size.
#pragma once
#include "board/board.h"
#include "export/output_formats.h"
#include "vector/vector_diagram.h"

#include <cstdint>
#include <string>
#include <vector>

// How large a PNG is: the board BoardPixels wide when that is above 0, else the board's width
// in millimetres at Dpi. The file says Dpi, or when only the pixels are given, the resolution
// at which the board is the style's width.
struct RasterSize {
  double Dpi = 0;
  int BoardPixels = 0;
};
constexpr double MaxDpi = 4800;
// The largest side of a PNG drawn for print, as of the largest --scale PNG: drawn in 4 bytes a
// pixel, such a picture takes some 400 MB while it is made.
constexpr int MaxPngSide = 10240;

// Draws the diagram into bytes of the format, one of the print kind or the PNG (KindRaster,
// drawn at raster). False with why when the layout refuses a text or the library fails. Where
// broken is given, it receives the caption's words that the layout had to break.
bool RenderVector(const Board& board, const VectorStyle& style, OutputType format,
                  const RasterSize& raster, std::vector<uint8_t>& bytes, std::string& why,
                  std::vector<BrokenWord>* broken = nullptr);

// Rasterises the diagram in grey (0 black .. 255 white), width x height pixels, the board
// drawn at pixelsPerMm; for the PNG and for comparisons with the bitmap. broken as above.
bool RasteriseVector(const Board& board, const VectorStyle& style, double pixelsPerMm,
                     std::vector<uint8_t>& grey, int& width, int& height, std::string& why,
                     std::vector<BrokenWord>* broken = nullptr);

// A greyscale PNG of 8 bits a pixel recording dpi (pHYs), encoded by libspng.
bool EncodeGreyPng(const uint8_t* grey, int width, int height, double dpi,
                   std::vector<uint8_t>& png, std::string& why);
