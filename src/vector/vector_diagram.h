// The diagram as curves: the board drawn from the outlines of pieces.vec and chars.vec, composed
// as the 640 x 640 bitmap composes its cells (hatched dark squares, pieces cleared of the
// hatching by a halo, neutral pieces half white and half black, the four rotations, characters,
// marked regions outlined), with the conventions of a printed diagram around it: the frame,
// the coordinates, the board seen from Black's side, and a caption above and under it.
//
// Everything is measured in millimetres; a caller scales the drawing context to its own units.
#pragma once
#include "board/board.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;

struct VectorStyle {
  double BoardMm = 45.0;    // width of the board (8 squares)
  double MarkMm = 0.3;      // width of the outline of marked regions
  double CharMm = 2.5;      // height of a capital letter on a square
  bool Frame = false;       // the border line around the board
  double FrameMm = 0.4;     // its thickness
  bool Coordinates = false; // a..h under the board, 1..8 at its left
  bool Flip = false;        // seen from Black's side: rank 1 at the top, file h at the left
  // The caption: above the board, centred, one line each.
  std::string Number;
  std::vector<std::string> Authors;
  std::string Source;
  std::string Award;
  // Under the board: the stipulation at the left, the piece count at the right, then lines.
  std::string Stipulation;
  bool Count = false;
  std::vector<std::string> Lines;
};

// The widths the bitmap gives marks and characters (2 of 80 pixels a square; the 16 x 32 glyph
// cell, a capital about 20 pixels tall), for a drawing that is to match it.
constexpr double BitmapMarkShare = 2.0 / 80.0;
constexpr double BitmapCharShare = 20.0 / 80.0;

// One line of caption text laid out: its glyphs and where it starts.
struct CaptionLine {
  std::vector<const struct VectorShape*> Glyphs;
  double Width = 0;    // mm
  double X = 0, Y = 0; // start of the base line, mm
};

struct VectorLayout {
  double Width = 0, Height = 0;  // the whole picture, mm
  double BoardX = 0, BoardY = 0; // top left corner of the board, mm
  double Square = 0;             // mm
  double CaptionEm = 0;          // em of the caption face, mm
  double CoordinateEm = 0;
  std::vector<CaptionLine> Text; // caption lines and the count
};

// Lays out the picture for board. False, with why, when the outlines are not loaded or a text
// holds a character the caption face lacks (named), or is not UTF-8.
bool LayOutDiagram(const Board& board, const VectorStyle& style, VectorLayout& layout,
                   std::string& why);

// How the shapes reach the surface: every path drawn where it stands (for rasters, which
// would otherwise resample the recorded shapes, and for EPS, as cairo's PostScript writes a
// recording out again at every use), or shapes recorded once and painted as patterns wherever
// they stand: the same picture in a fraction of the paths. An SVG takes every shape so
// (DrawForms); a PDF the pieces, their halos and the hatching, but draws glyphs in place
// (DrawPieceForms), as a form costs it an object and a stream of its own, more than the few
// curves of a glyph.
enum DrawMode : uint8_t { DrawInPlace, DrawPieceForms, DrawForms };

// Draws the laid-out picture into cr, whose user units must be millimetres, over a white
// background it paints itself.
void DrawDiagram(cairo_t* cr, DrawMode mode, const Board& board, const VectorStyle& style,
                 const VectorLayout& layout);

// The piece count as printed under the board: "(3+2)", or "(3+2+1)" with neutral pieces.
std::string PieceCount(const Board& board);
