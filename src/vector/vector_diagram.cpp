// Drawing the diagram with cairo. The board is drawn in layers as the bitmap composes each
// cell: the hatching of the dark squares (lines X + Y = k / 20 in square units, as wide as the
// bitmap's one-pixel diagonals at 80 pixels a square), then per piece on a dark square the
// silhouette in paper grown by the halo, then the piece's own ink and paper layers; characters in
// ink; the outline of marked regions last. Caption texts are laid out with the glyphs of
// caption.vec, coordinates too; nothing is drawn as text, so no viewer needs a font.
#include "vector/vector_diagram.h"

#include "export/images.h"
#include "platform/key_words.h"
#include "vector/vector_data.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>

namespace {

constexpr double HatchPeriod = 4.0 / 80.0;       // square units
constexpr double HatchWidth = 0.70710678 / 80.0; // the 1-pixel diagonal, across
constexpr double HaloWidth = 2.0 * 2.2 / 80.0;   // the bitmap's round pen of radius 2
constexpr double CaptionEmShare = 0.07;          // of the board width
constexpr double CoordinateEmShare = 0.055;
constexpr double LineGapShare = 0.25; // of the em, between lines

// The square shown at display column x, display row y (0 = top), or null off the board.
const Square* ShownSquare(const Board& board, bool flip, int x, int y) {
  if (x < 0 || x > 7 || y < 0 || y > 7) return nullptr;
  return flip ? &board[y][7 - x] : &board[7 - y][x];
}

// Adds the contours of a layer to the path; units are those of the set.
void AddLayerPath(cairo_t* cr, const VectorSet& set, const VectorLayer& layer) {
  double cx = 0, cy = 0;
  for (uint32_t i = 0; i < layer.OpCount; ++i) {
    const VectorOp& op = set.Ops[layer.FirstOp + i];
    switch (op.Kind) {
    case vectorMove:
      cx = op.X[0], cy = op.Y[0];
      cairo_move_to(cr, cx, cy);
      break;
    case vectorLine:
      cx = op.X[0], cy = op.Y[0];
      cairo_line_to(cr, cx, cy);
      break;
    case vectorQuad: {
      const double qx = op.X[0], qy = op.Y[0], ex = op.X[1], ey = op.Y[1];
      cairo_curve_to(cr, cx + 2.0 / 3 * (qx - cx), cy + 2.0 / 3 * (qy - cy),
                     ex + 2.0 / 3 * (qx - ex), ey + 2.0 / 3 * (qy - ey), ex, ey);
      cx = ex, cy = ey;
      break;
    }
    default: cairo_close_path(cr); break;
    }
  }
}

void Paint(cairo_t* cr, uint8_t paint) {
  const double v = paint == paintPaper ? 1.0 : 0.0;
  cairo_set_source_rgb(cr, v, v, v);
}

// Fills the layers of a shape, each in its paint.
void FillShape(cairo_t* cr, const VectorSet& set, const VectorShape& shape) {
  for (uint32_t l = 0; l < shape.LayerCount; ++l) {
    const VectorLayer& layer = set.Layers[shape.FirstLayer + l];
    AddLayerPath(cr, set, layer);
    Paint(cr, layer.Paint);
    cairo_fill(cr);
  }
}

const VectorShape& PiecePart(uint8_t symbol, uint8_t part) {
  return *FindShape(VectorPieces, uint32_t(symbol) * 4 + part);
}

// The layers of one side of a piece (white or black), over the silhouette.
void DrawPieceSide(cairo_t* cr, uint8_t symbol, uint8_t part) {
  FillShape(cr, VectorPieces, PiecePart(symbol, part));
}

// A piece on the square whose top left corner is (x, y), in millimetres. On a dark square the
// silhouette is filled in paper and stroked in paper as wide as the halo with the same path,
// so that a PDF carries it once.
void DrawPiece(cairo_t* cr, const Square& sq, bool dark, double x, double y, double side) {
  const double units = VectorPieces.Units;
  const uint8_t symbol = uint8_t(sq.Symbol % 6);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, side / units, side / units);
  cairo_translate(cr, units / 2, units / 2);
  cairo_rotate(cr, (sq.Rotation & 3) * M_PI / 2); // clockwise on the page (y downwards)
  cairo_translate(cr, -units / 2, -units / 2);
  if (dark) { // on a light square the paper is there already
    const VectorShape& silhouette = PiecePart(symbol, pieceSilhouette);
    for (uint32_t l = 0; l < silhouette.LayerCount; ++l)
      AddLayerPath(cr, VectorPieces, VectorPieces.Layers[silhouette.FirstLayer + l]);
    Paint(cr, paintPaper);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, HaloWidth * units);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  if (sq.Color == 1) { // neutral: white left of the middle, black right of it
    cairo_save(cr);
    cairo_rectangle(cr, -units, -units, 1.5 * units, 3 * units);
    cairo_clip(cr);
    DrawPieceSide(cr, symbol, pieceWhite);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, units / 2, -units, 1.5 * units, 3 * units);
    cairo_clip(cr);
    DrawPieceSide(cr, symbol, pieceBlack);
    cairo_restore(cr);
  } else {
    DrawPieceSide(cr, symbol, sq.Color == 0 ? pieceWhite : pieceBlack);
  }
  cairo_restore(cr);
}

// A glyph of set with its base line starting at (x, y), em millimetres high.
void DrawGlyph(cairo_t* cr, const VectorSet& set, const VectorShape& glyph, double x, double y,
               double em) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, em / set.Units, em / set.Units);
  FillShape(cr, set, glyph);
  cairo_restore(cr);
}

// The capital height of chars.vec in units: that of "H".
double CapHeight(const VectorSet& set) {
  const VectorShape* h = FindShape(set, 'H');
  if (h == nullptr || h->LayerCount == 0) return set.Ascent * 0.7;
  int top = 0;
  const VectorLayer& layer = set.Layers[h->FirstLayer];
  for (uint32_t i = 0; i < layer.OpCount; ++i)
    top = std::min<int>(top, set.Ops[layer.FirstOp + i].Y[0]);
  return -top;
}

void DrawCharacter(cairo_t* cr, uint8_t code, double x, double y, double side, double charMm) {
  const VectorShape* glyph = FindShape(VectorChars, code);
  if (glyph == nullptr) return;
  const double em = charMm * VectorChars.Units / CapHeight(VectorChars);
  const double advance = glyph->Advance * em / VectorChars.Units;
  DrawGlyph(cr, VectorChars, *glyph, x + (side - advance) / 2, y + (side + charMm) / 2, em);
}

void DrawMarks(cairo_t* cr, const Board& board, const VectorStyle& style,
               const VectorLayout& layout) {
  const double s = layout.Square, w = std::min(style.MarkMm, s / 2);
  Paint(cr, paintInk);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      if (!ShownSquare(board, style.Flip, x, y)->Marked) continue;
      const double left = layout.BoardX + x * s, top = layout.BoardY + y * s;
      auto open = [&](int dx, int dy) {
        const Square* n = ShownSquare(board, style.Flip, x + dx, y + dy);
        return n == nullptr || !n->Marked;
      };
      if (open(0, -1)) cairo_rectangle(cr, left, top, s, w);
      if (open(0, 1)) cairo_rectangle(cr, left, top + s - w, s, w);
      if (open(-1, 0)) cairo_rectangle(cr, left, top, w, s);
      if (open(1, 0)) cairo_rectangle(cr, left + s - w, top, w, s);
    }
  cairo_fill(cr);
}

// The hatching over the whole board, clipped to its dark squares.
void DrawHatching(cairo_t* cr, const VectorStyle& style, const VectorLayout& layout) {
  const double s = layout.Square;
  cairo_save(cr);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Shade follows the square itself, so a flipped board keeps a1 dark.
      const bool dark = style.Flip ? Shade(y, 7 - x) == 1 : Shade(7 - y, x) == 1;
      if (dark) cairo_rectangle(cr, layout.BoardX + x * s, layout.BoardY + y * s, s, s);
    }
  cairo_clip(cr);
  cairo_translate(cr, layout.BoardX, layout.BoardY);
  cairo_scale(cr, s, s);
  // Lines X + Y = k x period for k = 1 .. 16 / period - 1, from the left or top edge to the
  // bottom or right edge of the board (8 x 8 square units).
  const int lines = int(std::lround(16.0 / HatchPeriod));
  for (int k = 1; k < lines; ++k) {
    const double c = k * HatchPeriod;
    const double x0 = std::max(0.0, c - 8.0), x1 = std::min(8.0, c);
    cairo_move_to(cr, x0, c - x0);
    cairo_line_to(cr, x1, c - x1);
  }
  cairo_set_line_width(cr, HatchWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  Paint(cr, paintInk);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Lays out one line of caption text; false with why for a character the face lacks.
bool LayOutLine(const std::string& text, double em, CaptionLine& line, std::string& why) {
  line = CaptionLine();
  const int length = int(text.size());
  int pos = 0;
  double width = 0;
  while (pos < length) {
    const int at = pos;
    const uint32_t cp = NextUtf8(text.data(), length, pos);
    if (cp == 0xFFFD && text.compare(size_t(at), 3, "\xEF\xBF\xBD") != 0) {
      why = "the text \"" + text + "\" is not valid UTF-8";
      return false;
    }
    const VectorShape* glyph = FindShape(VectorCaption, cp);
    if (glyph == nullptr) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", unsigned(cp));
      why = "the text \"" + text + "\" holds the character " + name + " (" +
            text.substr(size_t(at), size_t(pos - at)) + "), which the caption face lacks";
      return false;
    }
    line.Glyphs.push_back(glyph);
    width += glyph->Advance;
  }
  line.Width = width * em / VectorCaption.Units;
  return true;
}

void DrawLine(cairo_t* cr, const CaptionLine& line, double em) {
  double x = line.X;
  for (const VectorShape* glyph : line.Glyphs) {
    DrawGlyph(cr, VectorCaption, *glyph, x, line.Y, em);
    x += glyph->Advance * em / VectorCaption.Units;
  }
}

} // namespace

std::string PieceCount(const Board& board) {
  int count[3] = {};
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if (board[row][column].Color < 3) ++count[board[row][column].Color];
  char text[24];
  if (count[1] > 0)
    std::snprintf(text, sizeof text, "(%d+%d+%d)", count[0], count[2], count[1]);
  else
    std::snprintf(text, sizeof text, "(%d+%d)", count[0], count[2]);
  return text;
}

bool LayOutDiagram(const Board& board, const VectorStyle& style, VectorLayout& layout,
                   std::string& why) {
  layout = VectorLayout();
  if (!VectorPieces.Loaded || !VectorChars.Loaded || !VectorCaption.Loaded) {
    why = "the outline files are not loaded";
    return false;
  }
  const double board_mm = style.BoardMm;
  const double s = board_mm / 8;
  const double em = board_mm * CaptionEmShare;
  const double cem = board_mm * CoordinateEmShare;
  const double units = VectorCaption.Units;
  const double ascent = VectorCaption.Ascent * em / units;
  const double descent = VectorCaption.Descent * em / units;
  const double lineStep = ascent + descent + em * LineGapShare;
  const double gap = em * 0.4;
  const double frame = style.Frame ? style.FrameMm : 0.0;
  layout.Square = s;
  layout.CaptionEm = em;
  layout.CoordinateEm = cem;

  // Horizontal: the coordinates' column at the left, the frame around the board.
  double left = frame, right = frame;
  if (style.Coordinates) {
    CaptionLine all;
    if (!LayOutLine("abcdefgh12345678", cem, all, why)) return false;
    double widest = 0;
    for (char digit = '1'; digit <= '8'; ++digit)
      widest = std::max<double>(widest, FindShape(VectorCaption, uint32_t(digit))->Advance);
    left += gap + widest * cem / units;
  }
  // The texts above and under the board, laid out before their places are known.
  std::vector<std::string> above;
  if (!style.Number.empty()) above.push_back(style.Number);
  for (const std::string& author : style.Authors)
    above.push_back(author);
  if (!style.Source.empty()) above.push_back(style.Source);
  if (!style.Award.empty()) above.push_back(style.Award);
  std::vector<CaptionLine> aboveLines(above.size()), belowLines(style.Lines.size());
  for (size_t i = 0; i < above.size(); ++i)
    if (!LayOutLine(above[i], em, aboveLines[i], why)) return false;
  for (size_t i = 0; i < style.Lines.size(); ++i)
    if (!LayOutLine(style.Lines[i], em, belowLines[i], why)) return false;
  CaptionLine stipulation, count;
  if (!LayOutLine(style.Stipulation, em, stipulation, why)) return false;
  if (style.Count && !LayOutLine(PieceCount(board), em, count, why)) return false;

  double width = left + board_mm + right;
  double widest = std::max(stipulation.Width + count.Width + 2 * gap, 0.0);
  for (const CaptionLine& line : aboveLines)
    widest = std::max(widest, line.Width);
  for (const CaptionLine& line : belowLines)
    widest = std::max(widest, line.Width);
  const double extra = std::max(0.0, widest - (board_mm + 2 * frame));
  layout.BoardX = left + extra / 2;
  width += extra;
  const double boardLeft = layout.BoardX - frame, boardRight = layout.BoardX + board_mm + frame;

  // Vertical: the lines above, the board, the coordinates' row, the lines under.
  double y = 0;
  for (CaptionLine& line : aboveLines) {
    line.X = (boardLeft + boardRight - line.Width) / 2;
    line.Y = y + ascent;
    y += lineStep;
    layout.Text.push_back(line);
  }
  if (!aboveLines.empty()) y += gap;
  layout.BoardY = y + frame;
  y = layout.BoardY + board_mm + frame;
  if (style.Coordinates) y += gap + VectorCaption.Ascent * cem / units;
  if (!style.Stipulation.empty() || style.Count) {
    y += gap;
    stipulation.X = boardLeft;
    stipulation.Y = y + ascent;
    count.X = boardRight - count.Width;
    count.Y = y + ascent;
    if (!style.Stipulation.empty()) layout.Text.push_back(stipulation);
    if (style.Count) layout.Text.push_back(count);
    y += lineStep;
  }
  for (CaptionLine& line : belowLines) {
    if (&line == &belowLines.front() && style.Stipulation.empty() && !style.Count) y += gap;
    line.X = std::min(boardLeft, width - line.Width); // a line wider than the board: widened
    line.Y = y + ascent;
    y += lineStep;
    layout.Text.push_back(line);
  }
  if (!aboveLines.empty() || !belowLines.empty() || !style.Stipulation.empty() || style.Count)
    y -= em * LineGapShare;
  layout.Width = width;
  layout.Height = y;
  return true;
}

void DrawDiagram(cairo_t* cr, const Board& board, const VectorStyle& style,
                 const VectorLayout& layout) {
  Paint(cr, paintPaper);
  cairo_paint(cr);
  DrawHatching(cr, style, layout);
  const double s = layout.Square;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const Square& sq = *ShownSquare(board, style.Flip, x, y);
      const double left = layout.BoardX + x * s, top = layout.BoardY + y * s;
      const bool dark = style.Flip ? Shade(y, 7 - x) == 1 : Shade(7 - y, x) == 1;
      if (sq.Color < 3)
        DrawPiece(cr, sq, dark, left, top, s);
      else if (sq.Symbol != 0)
        DrawCharacter(cr, sq.Symbol, left, top, s, style.CharMm);
    }
  DrawMarks(cr, board, style, layout);
  if (style.Frame) {
    const double f = style.FrameMm;
    cairo_rectangle(cr, layout.BoardX - f / 2, layout.BoardY - f / 2, 8 * s + f, 8 * s + f);
    cairo_set_line_width(cr, f);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    Paint(cr, paintInk);
    cairo_stroke(cr);
  }
  const double cem = layout.CoordinateEm, units = VectorCaption.Units;
  if (style.Coordinates) {
    const double f = style.Frame ? style.FrameMm : 0.0, gap = layout.CaptionEm * 0.4;
    const double ascent = VectorCaption.Ascent * cem / units;
    const double capital = CapHeight(VectorCaption) * cem / units;
    for (int i = 0; i < 8; ++i) {
      const char letter = char(style.Flip ? 'h' - i : 'a' + i);
      const char digit = char(style.Flip ? '1' + i : '8' - i);
      const VectorShape& l = *FindShape(VectorCaption, uint32_t(letter));
      const VectorShape& d = *FindShape(VectorCaption, uint32_t(digit));
      DrawGlyph(cr, VectorCaption, l, layout.BoardX + (i + 0.5) * s - l.Advance * cem / units / 2,
                layout.BoardY + 8 * s + f + gap + ascent * 0.75, cem);
      DrawGlyph(cr, VectorCaption, d, layout.BoardX - f - gap - d.Advance * cem / units,
                layout.BoardY + (i + 0.5) * s + capital / 2, cem);
    }
  }
  for (const CaptionLine& line : layout.Text)
    DrawLine(cr, line, layout.CaptionEm);
}
