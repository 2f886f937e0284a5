// The shapes that a diagram repeats, each recorded once as a cairo recording surface in the
// units of vector_shapes.h: a piece of each type and colour, its halo, a glyph, a dark
// square's hatching. Painted as a
// pattern into a PDF, each becomes one form XObject that every use refers to, in an SVG one
// group that <use> repeats: a file carries every path once, and cairo formats and compresses it
// once.
//
// The recordings are made on first use and kept for the process (a batch worker makes them
// once); they are made again when the outline set they come from has been replaced. The
// surfaces belong to this module: a caller paints them and does not destroy them. A recording
// that could not be made is a null surface, which fails the drawing that paints it.
#pragma once
#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;
struct VectorSet;
struct VectorShape;

// A recorded shape: its recording starts at (0, 0), which is the point (X, Y) of the shape's
// units (cairo's SVG surface clips a recording to extents taken from the origin).
struct ShapeForm {
  cairo_surface_t* Surface = nullptr;
  double X = 0, Y = 0;
};

// Piece symbol 0..5, white (colour 0) or black (2), unrotated, in the units of pieces.vec; a
// neutral piece is both, each clipped to its half.
ShapeForm PieceForm(uint8_t symbol, uint8_t color);
// Its halo (the silhouette grown, in paper).
ShapeForm HaloForm(uint8_t symbol);
// The hatching of one dark square, HatchUnits a side, with lines bands of width units: painted at
// every dark square's corner.
ShapeForm HatchSquareForm(int lines, double width);
// Every dark square of a board of BoardSize x BoardSize squares of HatchUnits, a1 at the bottom
// left: that square's recording painted at each, so that a file holds the bands once and a
// board paints them with one reference, wherever it stands.
ShapeForm HatchBoardForm(int lines, double width);
// A glyph of chars.vec or caption.vec, in the units of its set.
ShapeForm GlyphForm(const VectorSet& set, const VectorShape& glyph);
