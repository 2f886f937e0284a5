// The shapes of the diagram as cairo paths, each in its own units: a piece in the units of
// pieces.vec (one square, unrotated), a glyph in the units of its face (base line at y = 0),
// the hatching of one dark square in HatchUnits a square. The diagram places them on the page
// (vector_diagram.cpp), drawn in place or recorded once and repeated (vector_forms.cpp).
#pragma once
#include <cstdint>

typedef struct _cairo cairo_t;
struct VectorSet;
struct VectorShape;

// Units a square of the hatching: those of the bitmap's pixels at 80 a square, in which its
// diagonals lie at multiples of 4 and the 8 bands of the print at multiples of 10. (A recording
// in these units also replays onto a raster as the shapes drawn in place would, which cairo's
// image surface does not do for a recording several times finer than its pixels.)
constexpr int HatchUnits = 80;

// The source set to ink or paper.
void Paint(cairo_t* cr, uint8_t paint);

// Fills the layers of a shape, each in its paint.
void FillShape(cairo_t* cr, const VectorSet& set, const VectorShape& shape);

// A piece of colour 0 (white), 1 (neutral: white left of the middle, black right of it) or 2
// (black).
void DrawPieceBody(cairo_t* cr, uint8_t symbol, uint8_t color);
// The clip of a neutral piece's white half (left) or black half, in the units of pieces.vec.
void ClipToHalf(cairo_t* cr, bool left);

// The silhouette of a piece filled in paper and stroked in paper as wide as the halo with the
// same path, so that a PDF carries it once: what keeps the hatching off a piece on a dark square.
void DrawPieceHalo(cairo_t* cr, uint8_t symbol);

// The hatching of one square, HatchUnits a side, with its top left corner at (x, y): bands
// along X + Y = k x HatchUnits / lines (running through the corners too, where the next dark
// square's go on), width across, each cut to the square as a polygon, so that every dark square
// holds the same bands and no reader widens a clip. Added to the path, not filled.
void AddHatchBands(cairo_t* cr, double x, double y, int lines, double width);
// The hatching filled in ink on the dark squares (column + row odd, as on the board seen from
// either side) of a block of squares x squares from the origin.
void HatchDarkSquares(cairo_t* cr, int squares, int lines, double width);
// The dark squares of such a block filled in a grey (0 black .. 1 white).
void TintDarkSquares(cairo_t* cr, int squares, double grey);

// The bounds of a shape's ink (its curves' extremes, not their control points) in the units of
// its set, rounded out and grown by margin.
struct ShapeBounds {
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};
ShapeBounds BoundsOf(const VectorSet& set, const VectorShape& shape, int margin);

// The width of the halo in units of pieces.vec.
double HaloUnits();
