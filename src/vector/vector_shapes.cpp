// The paths of the outline shapes and of the hatching. The outlines hold cubic curves, which
// cairo takes as they are, and quadratic ones, which it takes as cubic ones: their control
// points are rounded to whole units (a 4096th of a square, a 2048th of an em), so that a file
// writes whole numbers, at most half a unit from the exact cubic.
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
    case VectorCubic:
      cairo_curve_to(cr, op.X[0], op.Y[0], op.X[1], op.Y[1], op.X[2], op.Y[2]);
      cx = op.X[2], cy = op.Y[2];
      break;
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

// The value at t of the curve of one coordinate: v[0] the start, then the control values and
// the end (count of them after the start: 2 quadratic, 3 cubic).
double CurveAt(const double* v, int count, double t) {
  const double u = 1 - t;
  if (count == 2) return u * u * v[0] + 2 * u * t * v[1] + t * t * v[2];
  return u * u * u * v[0] + 3 * u * u * t * v[1] + 3 * u * t * t * v[2] + t * t * t * v[3];
}

// Widens lo..hi to where the curve of one coordinate turns between its ends: the curve's ink
// reaches that far, its control points (farther out) not.
void WidenToCurve(const double* v, int count, double& lo, double& hi) {
  double roots[2];
  int n = 0;
  if (count == 2) {
    const double d = v[0] - 2 * v[1] + v[2];
    if (d != 0) roots[n++] = (v[0] - v[1]) / d;
  } else {
    // The derivative's zeros: a t^2 + 2 b t + c = 0 with the differences of the points.
    const double p = v[1] - v[0], q = v[2] - v[1], r = v[3] - v[2];
    const double a = p - 2 * q + r, b = q - p, c = p;
    if (std::fabs(a) < 1e-12) {
      if (b != 0) roots[n++] = -c / (2 * b);
    } else if (b * b - a * c >= 0) {
      const double root = std::sqrt(b * b - a * c);
      roots[n++] = (-b + root) / a;
      roots[n++] = (-b - root) / a;
    }
  }
  for (int k = 0; k < n; ++k)
    if (roots[k] > 0 && roots[k] < 1) {
      const double at = CurveAt(v, count, roots[k]);
      lo = std::min(lo, at), hi = std::max(hi, at);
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
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (uint32_t l = 0; l < shape.LayerCount; ++l) {
    const VectorLayer& layer = set.Layers[shape.FirstLayer + l];
    double cx = 0, cy = 0; // where the contour is
    for (uint32_t i = 0; i < layer.OpCount; ++i) {
      const VectorOp& op = set.Ops[layer.FirstOp + i];
      const int points = VectorOpPoints(op.Kind);
      if (points == 0) continue;
      const double ex = op.X[points - 1], ey = op.Y[points - 1];
      if (!any) x0 = x1 = ex, y0 = y1 = ey;
      any = true;
      if (op.Kind == VectorQuad || op.Kind == VectorCubic) {
        const double xs[4] = {cx, double(op.X[0]), double(op.X[1]), double(op.X[2])};
        const double ys[4] = {cy, double(op.Y[0]), double(op.Y[1]), double(op.Y[2])};
        WidenToCurve(xs, points, x0, x1);
        WidenToCurve(ys, points, y0, y1);
      }
      x0 = std::min(x0, ex), x1 = std::max(x1, ex), y0 = std::min(y0, ey), y1 = std::max(y1, ey);
      cx = ex, cy = ey;
    }
  }
  ShapeBounds b;
  b.X0 = int(std::floor(x0)) - margin, b.Y0 = int(std::floor(y0)) - margin;
  b.X1 = int(std::ceil(x1)) + margin, b.Y1 = int(std::ceil(y1)) + margin;
  return b;
}
