// The paths of the outline shapes and of the hatching. The outlines hold quadratic curves,
// which cairo takes as cubic ones: their control points are rounded to whole units (a
// 4096th of a square, a 2048th of an em), so that a file writes whole numbers, at most half a
// unit from the exact cubic.
#include "vector/vector_shapes.h"

#include "board/board.h"
#include "vector/vector_data.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace {

constexpr int HatchPeriod = 4;                 // in HatchUnits: 1 / 20 of a square
constexpr double HatchWidth = 0.70710678;      // the 1-pixel diagonal, across
constexpr double HaloShare = 2.0 * 2.2 / 80.0; // of a square: the bitmap's round pen of radius 2

// Adds the contours of a layer to the path; units are those of the set.
void AddLayerPath(cairo_t* cr, const VectorSet& set, const VectorLayer& layer) {
  double cx = 0, cy = 0;
  for (uint32_t i = 0; i < layer.OpCount; ++i) {
    const VectorOp& op = set.Ops[layer.FirstOp + i];
    switch (op.Kind) {
    case VectorMove:
      cx = op.X[0], cy = op.Y[0];
      cairo_move_to(cr, cx, cy);
      break;
    case VectorLine:
      cx = op.X[0], cy = op.Y[0];
      cairo_line_to(cr, cx, cy);
      break;
    case VectorQuad: {
      const double qx = op.X[0], qy = op.Y[0], ex = op.X[1], ey = op.Y[1];
      cairo_curve_to(cr, std::round(cx + 2.0 / 3 * (qx - cx)), std::round(cy + 2.0 / 3 * (qy - cy)),
                     std::round(ex + 2.0 / 3 * (qx - ex)), std::round(ey + 2.0 / 3 * (qy - ey)), ex,
                     ey);
      cx = ex, cy = ey;
      break;
    }
    default: cairo_close_path(cr); break;
    }
  }
}

const VectorShape& PiecePart(uint8_t symbol, uint8_t part) {
  return *FindShape(VectorPieces, uint32_t(symbol) * 4 + part);
}

} // namespace

void Paint(cairo_t* cr, uint8_t paint) {
  const double v = paint == PaintPaper ? 1.0 : 0.0;
  cairo_set_source_rgb(cr, v, v, v);
}

void FillShape(cairo_t* cr, const VectorSet& set, const VectorShape& shape) {
  for (uint32_t l = 0; l < shape.LayerCount; ++l) {
    const VectorLayer& layer = set.Layers[shape.FirstLayer + l];
    AddLayerPath(cr, set, layer);
    Paint(cr, layer.Paint);
    cairo_fill(cr);
  }
}

void ClipToHalf(cairo_t* cr, bool left) {
  const double units = VectorPieces.Units;
  cairo_rectangle(cr, left ? -units : units / 2, -units, 1.5 * units, 3 * units);
  cairo_clip(cr);
}

void DrawPieceBody(cairo_t* cr, uint8_t symbol, uint8_t color) {
  if (color != ColorNeutral) {
    FillShape(cr, VectorPieces, PiecePart(symbol, color == ColorWhite ? PieceWhite : PieceBlack));
    return;
  }
  for (const bool left : {true, false}) {
    cairo_save(cr);
    ClipToHalf(cr, left);
    FillShape(cr, VectorPieces, PiecePart(symbol, left ? PieceWhite : PieceBlack));
    cairo_restore(cr);
  }
}

double HaloUnits() {
  return HaloShare * VectorPieces.Units;
}

void DrawPieceHalo(cairo_t* cr, uint8_t symbol) {
  const VectorShape& silhouette = PiecePart(symbol, PieceSilhouette);
  for (uint32_t l = 0; l < silhouette.LayerCount; ++l)
    AddLayerPath(cr, VectorPieces, VectorPieces.Layers[silhouette.FirstLayer + l]);
  Paint(cr, PaintPaper);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, HaloUnits());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void HatchDarkSquares(cairo_t* cr, int squares) {
  cairo_save(cr);
  for (int y = 0; y < squares; ++y)
    for (int x = 0; x < squares; ++x)
      if ((x + y) % 2 == 1)
        cairo_rectangle(cr, x * HatchUnits, y * HatchUnits, HatchUnits, HatchUnits);
  cairo_clip(cr);
  // The lines that meet a dark square, from the block's left or top edge to its bottom or right
  // edge, each run on one period past both, beyond the reach of its width, so that the clip
  // cuts it with no gap at the edges.
  const int side = squares * HatchUnits;
  for (int c = HatchUnits; c <= 2 * side - HatchUnits; c += HatchPeriod) {
    const int x0 = std::max(0, c - side) - HatchPeriod, x1 = std::min(side, c) + HatchPeriod;
    cairo_move_to(cr, x0, c - x0);
    cairo_line_to(cr, x1, c - x1);
  }
  cairo_set_line_width(cr, HatchWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  Paint(cr, PaintInk);
  cairo_stroke(cr);
  cairo_restore(cr);
}

ShapeBounds BoundsOf(const VectorSet& set, const VectorShape& shape, int margin) {
  ShapeBounds b;
  bool any = false;
  for (uint32_t l = 0; l < shape.LayerCount; ++l) {
    const VectorLayer& layer = set.Layers[shape.FirstLayer + l];
    for (uint32_t i = 0; i < layer.OpCount; ++i) {
      const VectorOp& op = set.Ops[layer.FirstOp + i];
      const int points = op.Kind == VectorQuad ? 2 : op.Kind == VectorClose ? 0 : 1;
      for (int k = 0; k < points; ++k) {
        if (!any) b.X0 = b.X1 = op.X[k], b.Y0 = b.Y1 = op.Y[k];
        any = true;
        b.X0 = std::min<int>(b.X0, op.X[k]), b.X1 = std::max<int>(b.X1, op.X[k]);
        b.Y0 = std::min<int>(b.Y0, op.Y[k]), b.Y1 = std::max<int>(b.Y1, op.Y[k]);
      }
    }
  }
  b.X0 -= margin, b.Y0 -= margin, b.X1 += margin, b.Y1 += margin;
  return b;
}
