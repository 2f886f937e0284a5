// The recordings of the repeated shapes. Each is a bounded recording surface over the shape's
// points grown by what its drawing adds (a unit for the rounded control points, half the
// halo's width): the box a PDF gives the form. Its content is moved by the box's corner, whole
// units, so that the coordinates stay whole numbers.
#include "vector/vector_forms.h"

#include "board/board.h"
#include "vector/vector_data.h"
#include "vector/vector_shapes.h"

#include <cairo.h>
#include <cmath>
#include <cstddef>

namespace {

// The recordings made from one outline set, by shape (pieces: by symbol and colour), released
// when the set is replaced. Their slots are plain arrays, which stay until the process ends.
template <size_t Slots> struct FormCache {
  uint32_t Serial = 0; // of the set they were made from
  ShapeForm Forms[Slots];
};

FormCache<PieceTypeCount * 2 + PieceTypeCount>
    PieceForms;                       // symbol x 2 + (white 0, black 1), then the six halos
FormCache<MaxVectorShapes> CharForms; // by the shape's index in chars.vec
FormCache<MaxVectorShapes> CaptionForms;
// The hatching of the latest style drawn, made anew for another.
struct {
  ShapeForm Form;
  int Lines = 0;
  double Width = 0;
} Hatch;
// The dark squares of a whole board, each that square's recording, made anew with it.
struct {
  ShapeForm Form;
  cairo_surface_t* Square = nullptr; // the square's recording it paints
} HatchBoard;

// The cache for a set of that serial, emptied when the set has been replaced since it was filled.
template <size_t Slots> ShapeForm* CacheFor(FormCache<Slots>& cache, uint32_t serial) {
  if (cache.Serial != serial) {
    for (ShapeForm& f : cache.Forms) {
      if (f.Surface != nullptr) cairo_surface_destroy(f.Surface);
      f = ShapeForm();
    }
    cache.Serial = serial;
  }
  return cache.Forms;
}

// A recording surface over the box into form, and a context drawing into it in the shape's units.
cairo_t* StartRecording(const ShapeBounds& b, ShapeForm& form) {
  const cairo_rectangle_t extents = {0, 0, double(b.X1 - b.X0), double(b.Y1 - b.Y0)};
  form.Surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  form.X = b.X0, form.Y = b.Y0;
  cairo_t* cr = cairo_create(form.Surface);
  cairo_translate(cr, -b.X0, -b.Y0);
  return cr;
}

// Ends the drawing into form; a recording that failed (out of memory) is not kept, so that the
// drawings that paint it fail, and a later one records it anew.
void FinishRecording(cairo_t* cr, ShapeForm& form) {
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
                  cairo_surface_status(form.Surface) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  if (ok) return;
  cairo_surface_destroy(form.Surface);
  form = ShapeForm();
}

const VectorShape& Part(uint8_t symbol, uint8_t part) {
  return *FindShape(VectorPieces, uint32_t(symbol) * 4 + part);
}

} // namespace

ShapeForm PieceForm(uint8_t symbol, uint8_t color) {
  const uint8_t part = color == ColorWhite ? PieceWhite : PieceBlack;
  ShapeForm& slot =
      CacheFor(PieceForms, VectorPieces.Serial)[size_t(symbol % PieceTypeCount) * 2 + part];
  if (slot.Surface == nullptr) {
    cairo_t* cr = StartRecording(BoundsOf(VectorPieces, Part(symbol, part), 1), slot);
    DrawPieceBody(cr, symbol % PieceTypeCount, part == PieceWhite ? ColorWhite : ColorBlack);
    FinishRecording(cr, slot);
  }
  return slot;
}

ShapeForm HaloForm(uint8_t symbol) {
  ShapeForm& slot =
      CacheFor(PieceForms, VectorPieces.Serial)[PieceTypeCount * 2 + symbol % PieceTypeCount];
  if (slot.Surface == nullptr) {
    const int margin = int(std::ceil(HaloUnits() / 2)) + 1;
    cairo_t* cr =
        StartRecording(BoundsOf(VectorPieces, Part(symbol, PieceSilhouette), margin), slot);
    DrawPieceHalo(cr, symbol % PieceTypeCount);
    FinishRecording(cr, slot);
  }
  return slot;
}

ShapeForm GlyphForm(const VectorSet& set, const VectorShape& glyph) {
  ShapeForm* forms =
      &set == &VectorChars ? CacheFor(CharForms, set.Serial) : CacheFor(CaptionForms, set.Serial);
  ShapeForm& slot = forms[size_t(&glyph - set.Shapes.data())];
  if (slot.Surface == nullptr) {
    cairo_t* cr = StartRecording(BoundsOf(set, glyph, 1), slot);
    FillShape(cr, set, glyph);
    FinishRecording(cr, slot);
  }
  return slot;
}

ShapeForm HatchSquareForm(int lines, double width) {
  if (Hatch.Form.Surface != nullptr && (Hatch.Lines != lines || Hatch.Width != width)) {
    cairo_surface_destroy(Hatch.Form.Surface);
    Hatch.Form = ShapeForm();
  }
  if (Hatch.Form.Surface == nullptr) {
    ShapeBounds b;
    b.X1 = b.Y1 = HatchUnits;
    cairo_t* cr = StartRecording(b, Hatch.Form);
    AddHatchBands(cr, 0, 0, lines, width);
    Paint(cr, PaintInk);
    cairo_fill(cr);
    FinishRecording(cr, Hatch.Form);
    Hatch.Lines = lines;
    Hatch.Width = width;
  }
  return Hatch.Form;
}

ShapeForm HatchBoardForm(int lines, double width) {
  const ShapeForm square = HatchSquareForm(lines, width);
  if (HatchBoard.Form.Surface != nullptr && HatchBoard.Square != square.Surface) {
    cairo_surface_destroy(HatchBoard.Form.Surface);
    HatchBoard.Form = ShapeForm();
  }
  if (HatchBoard.Form.Surface == nullptr && square.Surface != nullptr) {
    ShapeBounds b;
    b.X1 = b.Y1 = BoardSize * HatchUnits;
    cairo_t* cr = StartRecording(b, HatchBoard.Form);
    for (int y = 0; y < BoardSize; ++y)
      for (int x = 0; x < BoardSize; ++x)
        if ((x + y) % 2 == 1) {
          cairo_set_source_surface(cr, square.Surface, x * HatchUnits, y * HatchUnits);
          cairo_paint(cr);
        }
    FinishRecording(cr, HatchBoard.Form);
    HatchBoard.Square = square.Surface;
  }
  return HatchBoard.Form;
}
