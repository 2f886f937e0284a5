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

// A convex polygon of at most eight corners.
struct Polygon {
  int Count = 0;
  double X[8], Y[8];
};

// The part of p where sign x (X + Y - edge) >= 0: its corners kept on that side, and the
// points where an edge of p crosses the line.
Polygon CutPolygon(const Polygon& p, double edge, double sign) {
  Polygon out;
  for (int i = 0; i < p.Count; ++i) {
    const int j = (i + 1) % p.Count;
    const double a = sign * (p.X[i] + p.Y[i] - edge), b = sign * (p.X[j] + p.Y[j] - edge);
    if (a >= 0 && out.Count < 8) out.X[out.Count] = p.X[i], out.Y[out.Count++] = p.Y[i];
    if ((a < 0) != (b < 0) && out.Count < 8) {
      const double t = a / (a - b);
      out.X[out.Count] = p.X[i] + t * (p.X[j] - p.X[i]);
      out.Y[out.Count++] = p.Y[i] + t * (p.Y[j] - p.Y[i]);
    }
  }
  return out;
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

void AddHatchBands(cairo_t* cr, double x, double y, int lines, double width) {
  // Each band |X + Y - c| <= half cut to the square as a polygon.
  const double step = double(HatchUnits) / lines;
  const double half = width / 2 * M_SQRT2; // half the band's width, measured along X + Y
  const double side = HatchUnits;
  Polygon square;
  square.Count = 4;
  const double cornerX[4] = {0, side, side, 0}, cornerY[4] = {0, 0, side, side};
  for (int i = 0; i < 4; ++i)
    square.X[i] = cornerX[i], square.Y[i] = cornerY[i];
  for (int k = 0; k <= 2 * lines; ++k) {
    const double c = k * step; // through the corners too, where the next square's goes on
    const Polygon band = CutPolygon(CutPolygon(square, c - half, 1), c + half, -1);
    if (band.Count < 3) continue;
    cairo_move_to(cr, x + band.X[0], y + band.Y[0]);
    for (int i = 1; i < band.Count; ++i)
      cairo_line_to(cr, x + band.X[i], y + band.Y[i]);
    cairo_close_path(cr);
  }
}

void HatchDarkSquares(cairo_t* cr, int squares, int lines, double width) {
  for (int y = 0; y < squares; ++y)
    for (int x = 0; x < squares; ++x)
      if ((x + y) % 2 == 1) AddHatchBands(cr, x * HatchUnits, y * HatchUnits, lines, width);
  Paint(cr, PaintInk);
  cairo_fill(cr);
}

void TintDarkSquares(cairo_t* cr, int squares, double grey) {
  for (int y = 0; y < squares; ++y)
    for (int x = 0; x < squares; ++x)
      if ((x + y) % 2 == 1)
        cairo_rectangle(cr, x * HatchUnits, y * HatchUnits, HatchUnits, HatchUnits);
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_fill(cr);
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
