// The recordings of the repeated shapes. Each is a bounded recording surface over the shape's
// points grown by what its drawing adds (a unit for the rounded control points, half the
// halo's width): the box a PDF gives the form. Its content is moved by the box's corner, whole
// units, so that the coordinates stay whole numbers.
#include "vector/vector_forms.h"

#include "vector/vector_data.h"
#include "vector/vector_shapes.h"

#include <cairo.h>
#include <cmath>
#include <vector>

namespace {

// The recordings made from one outline set, by shape (pieces: by symbol and colour).
struct FormCache {
  uint32_t Serial = 0; // of the set they were made from
  std::vector<ShapeForm> Forms;
};

FormCache PieceForms; // symbol x 2 + (white 0, black 1), then the six halos
FormCache CharForms;  // by the shape's index in chars.vec
FormCache CaptionForms;
ShapeForm Hatch;

constexpr int PieceSlots = 6 * 2 + 6;

// The cache for set, emptied when the set has been replaced since it was filled.
FormCache& CacheFor(FormCache& cache, const VectorSet& set, size_t slots) {
  if (cache.Serial != set.Serial || cache.Forms.size() != slots) {
    for (const ShapeForm& f : cache.Forms)
      if (f.Surface != nullptr) cairo_surface_destroy(f.Surface);
    cache.Forms.assign(slots, ShapeForm());
    cache.Serial = set.Serial;
  }
  return cache;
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

const VectorShape& Part(uint8_t symbol, uint8_t part) {
  return *FindShape(VectorPieces, uint32_t(symbol) * 4 + part);
}

} // namespace

ShapeForm PieceForm(uint8_t symbol, uint8_t colour) {
  FormCache& cache = CacheFor(PieceForms, VectorPieces, PieceSlots);
  const uint8_t part = colour == 0 ? pieceWhite : pieceBlack;
  ShapeForm& slot = cache.Forms[size_t(symbol % 6) * 2 + part];
  if (slot.Surface == nullptr) {
    cairo_t* cr = StartRecording(BoundsOf(VectorPieces, Part(symbol, part), 1), slot);
    DrawPieceBody(cr, symbol % 6, part == pieceWhite ? 0 : 2);
    cairo_destroy(cr);
  }
  return slot;
}

ShapeForm HaloForm(uint8_t symbol) {
  FormCache& cache = CacheFor(PieceForms, VectorPieces, PieceSlots);
  ShapeForm& slot = cache.Forms[12 + symbol % 6];
  if (slot.Surface == nullptr) {
    const int margin = int(std::ceil(HaloUnits() / 2)) + 1;
    cairo_t* cr =
        StartRecording(BoundsOf(VectorPieces, Part(symbol, pieceSilhouette), margin), slot);
    DrawPieceHalo(cr, symbol % 6);
    cairo_destroy(cr);
  }
  return slot;
}

ShapeForm GlyphForm(const VectorSet& set, const VectorShape& glyph) {
  FormCache& cache =
      CacheFor(&set == &VectorChars ? CharForms : CaptionForms, set, set.Shapes.size());
  ShapeForm& slot = cache.Forms[size_t(&glyph - set.Shapes.data())];
  if (slot.Surface == nullptr) {
    cairo_t* cr = StartRecording(BoundsOf(set, glyph, 1), slot);
    FillShape(cr, set, glyph);
    cairo_destroy(cr);
  }
  return slot;
}

ShapeForm HatchForm() {
  if (Hatch.Surface == nullptr) {
    ShapeBounds b;
    b.X1 = b.Y1 = 2 * HatchUnits;
    cairo_t* cr = StartRecording(b, Hatch);
    HatchDarkSquares(cr, 2);
    cairo_destroy(cr);
  }
  return Hatch;
}
