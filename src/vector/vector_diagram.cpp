// Drawing the diagram with cairo. The board is drawn in layers as the bitmap composes each
// cell: the dark squares (hatched with bands at 45 degrees, wide enough for any printer, tinted
// or left white), then per piece on a dark square the silhouette in paper grown by the halo, then
// the piece's own ink and paper layers; characters in ink; the outline of marked regions last.
// Caption texts are set as text in the faces of caption.ttc (a character they lack drawn from
// caption.vec), the coordinates as curves of caption.vec. The shapes themselves come from
// vector_shapes.cpp, drawn in place or painted from their recordings (vector_forms.cpp) in the
// same places.
#include "vector/vector_diagram.h"

#include "export/images.h"
#include "position/notations.h"
#include "text/utf8.h"
#include "vector/caption_fonts.h"
#include "vector/vector_data.h"
#include "vector/vector_forms.h"
#include "vector/vector_shapes.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>

namespace {

constexpr double CaptionEmShare = 0.07; // of the board width
constexpr double CoordinateEmShare = 0.055;
constexpr double MarkerShare = 1.0 / 3; // a marker's width or height, of a square

// Paints a recorded shape in the current user space, which is that of the shape's units.
void PaintForm(cairo_t* cr, const ShapeForm& form) {
  cairo_set_source_surface(cr, form.Surface, form.X, form.Y);
  cairo_paint(cr);
}

// The square shown at display column x, display row y (0 = top), or null off the board.
const Square* ShownSquare(const Board& board, bool flip, int x, int y) {
  if (!OnBoard(y, x)) return nullptr;
  return flip ? &board[y][BoardSize - 1 - x] : &board[BoardSize - 1 - y][x];
}

// A piece on the square whose top left corner is (x, y), in millimetres, turned about the
// middle of the square; on a dark square over its halo (on a light square the paper is there
// already).
void DrawPiece(cairo_t* cr, DrawMode mode, const Square& sq, bool dark, double x, double y,
               double side) {
  const double units = VectorPieces.Units;
  const uint8_t symbol = uint8_t(sq.Symbol % PieceTypeCount);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, side / units, side / units);
  cairo_translate(cr, units / 2, units / 2);
  cairo_rotate(cr, sq.Rotation % RotationCount * M_PI / 2); // clockwise on the page (y downwards)
  cairo_translate(cr, -units / 2, -units / 2);
  if (mode == DrawInPlace) {
    if (dark) DrawPieceHalo(cr, symbol);
    DrawPieceBody(cr, symbol, sq.Color);
  } else {
    if (dark) PaintForm(cr, HaloForm(symbol));
    if (sq.Color != ColorNeutral) {
      PaintForm(cr, PieceForm(symbol, sq.Color));
    } else {
      for (const bool left : {true, false}) {
        cairo_save(cr);
        ClipToHalf(cr, left);
        PaintForm(cr, PieceForm(symbol, left ? 0 : 2));
        cairo_restore(cr);
      }
    }
  }
  cairo_restore(cr);
}

// A glyph of set with its base line starting at (x, y), em millimetres high.
void DrawGlyph(cairo_t* cr, DrawMode mode, const VectorSet& set, const VectorShape& glyph, double x,
               double y, double em) {
  if (glyph.LayerCount == 0) return; // a space
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, em / set.Units, em / set.Units);
  if (mode == DrawForms)
    PaintForm(cr, GlyphForm(set, glyph));
  else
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

// Whether the character is one of the markers that the web diagrammers' letters put on a
// square (D C S T: the dot, the circle, the square, the triangle), not a letter.
bool IsMarker(uint8_t code) {
  for (const FenMarker& m : FenMarkers)
    if (code != 0 && m.Character == code && m.Character != uint8_t(m.Letter)) return true;
  return false;
}

// The paper under a marker of glyph bounds b (units of chars.vec, scaled by k millimetres a unit,
// centred on (cx, cy)) on a dark square: its outline, a disc for the round ones, grown by the
// pieces' halo, so that the hatching keeps clear of it as of a piece.
void ClearUnderMarker(cairo_t* cr, uint8_t code, const ShapeBounds& b, double k, double cx,
                      double cy, double side) {
  const double w = (b.X1 - b.X0) * k, h = (b.Y1 - b.Y0) * k;
  if (code == 0x07 || code == 0x09) {
    cairo_arc(cr, cx, cy, std::max(w, h) / 2, 0, 2 * M_PI);
  } else if (code == 0x1E) {
    cairo_move_to(cr, cx, cy - h / 2);
    cairo_line_to(cr, cx + w / 2, cy + h / 2);
    cairo_line_to(cr, cx - w / 2, cy + h / 2);
    cairo_close_path(cr);
  } else {
    cairo_rectangle(cr, cx - w / 2, cy - h / 2, w, h);
  }
  Paint(cr, PaintPaper);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, HaloUnits() / VectorPieces.Units * side);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A letter stands on the base line a capital's height (charMm) high; a marker's glyph is drawn
// a third of a square across, centred on the square, as diagrams draw their markers.
void DrawCharacter(cairo_t* cr, DrawMode mode, uint8_t code, bool dark, double x, double y,
                   double side, double charMm) {
  const VectorShape* glyph = FindShape(VectorChars, code);
  if (glyph == nullptr) return;
  if (IsMarker(code) && glyph->LayerCount > 0) {
    const ShapeBounds b = BoundsOf(VectorChars, *glyph, 0);
    const double k = side * MarkerShare / std::max(1, std::max(b.X1 - b.X0, b.Y1 - b.Y0));
    const double cx = x + side / 2, cy = y + side / 2;
    if (dark) ClearUnderMarker(cr, code, b, k, cx, cy, side);
    DrawGlyph(cr, mode, VectorChars, *glyph, cx - (b.X0 + b.X1) / 2.0 * k,
              cy - (b.Y0 + b.Y1) / 2.0 * k, k * VectorChars.Units);
    return;
  }
  const double em = charMm * VectorChars.Units / CapHeight(VectorChars);
  const double advance = glyph->Advance * em / VectorChars.Units;
  DrawGlyph(cr, mode, VectorChars, *glyph, x + (side - advance) / 2, y + (side + charMm) / 2, em);
}

void DrawMarks(cairo_t* cr, const Board& board, const VectorStyle& style,
               const VectorLayout& layout) {
  const double s = layout.Square, w = std::min(style.MarkMm, s / 2);
  Paint(cr, PaintInk);
  for (int y = 0; y < BoardSize; ++y)
    for (int x = 0; x < BoardSize; ++x) {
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

bool DarkShown(const VectorStyle& style, int x, int y) {
  // Shade follows the square itself, so a flipped board keeps a1 dark.
  return style.Flip ? Shade(y, BoardSize - 1 - x) == 1 : Shade(BoardSize - 1 - y, x) == 1;
}

// The dark squares, which lie alike seen from either side (h1 and a8 are light), drawn in the
// board's own units: every dark square holds the same bands wherever the board stands. The
// hatching in place, or the recording of a board's dark squares.
void DrawDarkSquares(cairo_t* cr, DrawMode mode, const VectorStyle& style,
                     const VectorLayout& layout) {
  if (style.DarkSquares == DarkNone) return;
  const double s = layout.Square;
  const double width = style.HatchMm * HatchUnits / s;
  cairo_save(cr);
  cairo_translate(cr, layout.BoardX, layout.BoardY);
  cairo_scale(cr, s / HatchUnits, s / HatchUnits);
  if (style.DarkSquares == DarkGrey) {
    TintDarkSquares(cr, BoardSize, 1 - style.GreyPercent / 100);
  } else if (mode == DrawInPlace) {
    HatchDarkSquares(cr, BoardSize, style.HatchLines, width);
  } else {
    const ShapeForm form = HatchBoardForm(style.HatchLines, width);
    cairo_set_source_surface(cr, form.Surface, 0, 0);
    cairo_paint(cr);
  }
  cairo_restore(cr);
}

// The caption's face of a family and style.
uint8_t FaceIndex(uint8_t family, uint8_t style) {
  return uint8_t((family % 2) * 3 + style % 3);
}

// Lays out one line of caption text in face; false with why for a character neither the face
// nor caption.vec has, or text that is not UTF-8.
bool LayOutLine(const std::string& text, uint8_t faceIndex, double em, CaptionLine& line,
                std::string& why) {
  line = CaptionLine();
  line.Face = faceIndex;
  const CaptionFace& face = CaptionFaceOf(faceIndex / 3, faceIndex % 3);
  const int length = int(text.size());
  int pos = 0;
  double x = 0;
  while (pos < length) {
    const int at = pos;
    const uint32_t cp = NextUtf8(text.data(), length, pos);
    if (cp == 0xFFFD && text.compare(size_t(at), 3, "\xEF\xBF\xBD") != 0) {
      why = "the text \"" + text + "\" is not valid UTF-8";
      return false;
    }
    CaptionItem item;
    item.CodePoint = cp;
    item.X = x;
    item.Glyph = CaptionGlyph(face, cp);
    if (item.Glyph != 0) {
      x += CaptionAdvance(face, item.Glyph) * em / face.Units;
    } else {
      item.Shape = FindShape(VectorCaption, cp);
      if (item.Shape == nullptr) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", unsigned(cp));
        why = "the text \"" + text + "\" holds the character " + name + " (" +
              text.substr(size_t(at), size_t(pos - at)) + "), which the caption face lacks";
        return false;
      }
      x += item.Shape->Advance * em / VectorCaption.Units;
    }
    line.Items.push_back(item);
  }
  line.Width = x;
  return true;
}

// Lays out text as lines no wider than width, broken at spaces (a word wider than that alone
// is broken between its characters, and noted in broken); false with why as LayOutLine.
bool LayOutWrapped(const std::string& text, uint8_t faceIndex, double em, double width,
                   std::vector<CaptionLine>& lines, std::vector<BrokenWord>& broken,
                   std::string& why) {
  CaptionLine whole;
  if (!LayOutLine(text, faceIndex, em, whole, why)) return false;
  const std::vector<CaptionItem>& items = whole.Items;
  auto end_of = [&](size_t i) { return i + 1 < items.size() ? items[i + 1].X : whole.Width; };
  size_t start = 0;   // the first glyph of the line being filled
  size_t wordEnd = 0; // the end of the last word broken: its rest is not noted again
  while (start < items.size()) {
    // The glyphs that fit, then back to the last space among them when the text goes on.
    size_t end = start + 1;
    while (end < items.size() && end_of(end) - items[start].X <= width + 1e-9)
      ++end;
    size_t next = end;
    if (end < items.size()) {
      size_t cut = end;
      while (cut > start && items[cut].CodePoint != ' ')
        --cut;
      if (cut > start) {
        end = cut, next = cut + 1;
      } else if (start >= wordEnd) {
        wordEnd = end;
        while (wordEnd < items.size() && items[wordEnd].CodePoint != ' ')
          ++wordEnd;
        BrokenWord word;
        for (size_t i = start; i < wordEnd; ++i)
          AppendUtf8(word.Word, items[i].CodePoint);
        word.Width = end_of(wordEnd - 1) - items[start].X;
        word.Column = width;
        broken.push_back(word);
      }
    }
    while (end > start && items[end - 1].CodePoint == ' ')
      --end; // no space at a line's end
    CaptionLine line;
    line.Face = faceIndex;
    for (size_t i = start; i < end; ++i) {
      CaptionItem item = items[i];
      item.X -= items[start].X;
      line.Items.push_back(item);
    }
    line.Width = end > start ? end_of(end - 1) - items[start].X : 0;
    lines.push_back(line);
    start = next;
    while (start < items.size() && items[start].CodePoint == ' ')
      ++start;
  }
  if (lines.empty() || text.empty()) {
    CaptionLine empty;
    empty.Face = faceIndex;
    if (lines.empty()) lines.push_back(empty);
  }
  return true;
}

// A line drawn as text in its face (the glyphs the face lacks as curves), in ink.
void DrawLine(cairo_t* cr, DrawMode mode, const CaptionLine& line, double em) {
  const CaptionFace& face = CaptionFaceOf(line.Face / 3, line.Face % 3);
  std::vector<cairo_glyph_t> glyphs;
  for (const CaptionItem& item : line.Items) {
    if (item.Shape != nullptr)
      DrawGlyph(cr, mode, VectorCaption, *item.Shape, line.X + item.X, line.Y, em);
    else if (item.CodePoint != ' ')
      glyphs.push_back({item.Glyph, line.X + item.X, line.Y});
  }
  if (glyphs.empty()) return;
  cairo_save(cr);
  cairo_set_font_face(cr, face.Cairo);
  cairo_set_font_size(cr, em);
  // Unhinted, at the advances the layout took.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  Paint(cr, PaintInk);
  cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
  cairo_restore(cr);
}

// The texts of a list split at ";", each part without the spaces around it.
std::vector<std::string> SplitRemarks(const std::vector<std::string>& lines) {
  std::vector<std::string> parts;
  for (const std::string& line : lines) {
    size_t from = 0;
    while (true) {
      const size_t semicolon = line.find(';', from);
      std::string part =
          line.substr(from, semicolon == std::string::npos ? std::string::npos : semicolon - from);
      const size_t first = part.find_first_not_of(' ');
      const size_t last = part.find_last_not_of(' ');
      if (first != std::string::npos) parts.push_back(part.substr(first, last - first + 1));
      if (semicolon == std::string::npos) break;
      from = semicolon + 1;
    }
  }
  return parts;
}

} // namespace

std::string PieceCount(const Board& board) {
  int count[PieceColorCount] = {};
  for (int row = 0; row < BoardSize; ++row)
    for (int column = 0; column < BoardSize; ++column)
      if (IsPieceSquare(board[row][column])) ++count[board[row][column].Color];
  char text[24];
  if (count[ColorNeutral] > 0)
    std::snprintf(text, sizeof text, "(%d+%d+%d)", count[ColorWhite], count[ColorBlack],
                  count[ColorNeutral]);
  else
    std::snprintf(text, sizeof text, "(%d+%d)", count[ColorWhite], count[ColorBlack]);
  return text;
}

bool LayOutDiagram(const Board& board, const VectorStyle& style, VectorLayout& layout,
                   std::string& why) {
  layout = VectorLayout();
  if (!VectorPieces.Loaded || !VectorChars.Loaded || !VectorCaption.Loaded) {
    why = "the outline files are not loaded";
    return false;
  }
  const double boardMm = style.BoardMm;
  const double s = boardMm / BoardSize;
  const double em = style.CaptionPt > 0 ? style.CaptionPt * 25.4 / 72 : boardMm * CaptionEmShare;
  const double cem = boardMm * CoordinateEmShare;
  const double units = VectorCaption.Units;
  const double gap = em * 0.4;
  const double frame = style.Frame ? style.FrameMm : 0.0;
  layout.Square = s;
  layout.CaptionEm = em;
  layout.CoordinateEm = cem;

  // Horizontal: the coordinates' column at the left, the frame around the board.
  double left = frame, right = frame;
  if (style.Coordinates) {
    double widest = 0;
    for (char digit = '1'; digit <= '8'; ++digit) // a caption file may lack one: none drawn
      if (const VectorShape* d = FindShape(VectorCaption, uint32_t(digit)))
        widest = std::max<double>(widest, d->Advance);
    left += gap + widest * cem / units;
  }
  // The texts above and under the board, each in its style.
  struct Text {
    std::string Words;
    uint8_t Style;
    uint8_t Kind; // TextNumber ..
  };
  std::vector<Text> above, below;
  if (!style.Number.empty()) above.push_back({style.Number, CaptionBold, TextNumber});
  for (const std::string& author : style.Authors)
    above.push_back({author, CaptionBold, TextAuthor});
  if (!style.Source.empty()) above.push_back({style.Source, CaptionItalic, TextSource});
  if (!style.Award.empty()) above.push_back({style.Award, CaptionItalic, TextAward});
  for (const std::string& twin : style.Twins)
    below.push_back({twin, CaptionRegular, TextTwin});
  if (!style.Condition.empty()) below.push_back({style.Condition, CaptionRegular, TextCondition});
  if (!style.Legend.empty()) below.push_back({style.Legend, CaptionRegular, TextLegend});
  for (const std::string& remark : SplitRemarks(style.Lines))
    below.push_back({remark, CaptionRegular, TextRemark});
  const bool underBoard = !style.Stipulation.empty() || style.Count;
  if (!above.empty() || !below.empty() || underBoard) {
    const CaptionFontLoad fonts = LoadCaptionFonts();
    if (!fonts.Ok) {
      why = fonts.Why;
      return false;
    }
  }
  const CaptionFace& regular = CaptionFaceOf(style.CaptionFamily, CaptionRegular);
  const double ascent = regular.Units > 0 ? regular.Ascent * em / regular.Units : em;
  const double descent = regular.Units > 0 ? regular.Descent * em / regular.Units : 0;
  const double lineStep = ascent + descent;
  // Every text wraps to the width of the board and its frame: none widens the picture.
  const double column = boardMm + 2 * frame;
  std::vector<CaptionLine> aboveLines, belowLines, stipulationLines;
  // The words each text had to break, named by the text, in the order the caption reads.
  auto wrap = [&](const std::string& words, uint8_t face, uint8_t kind,
                  std::vector<CaptionLine>& lines) {
    const size_t first = layout.Broken.size();
    if (!LayOutWrapped(words, face, em, column, lines, layout.Broken, why)) return false;
    for (size_t i = first; i < layout.Broken.size(); ++i)
      layout.Broken[i].Text = kind;
    return true;
  };
  for (const Text& text : above)
    if (!wrap(text.Words, FaceIndex(style.CaptionFamily, text.Style), text.Kind, aboveLines))
      return false;
  const uint8_t upright = FaceIndex(style.CaptionFamily, CaptionRegular);
  if (underBoard && !wrap(style.Stipulation, upright, TextStipulation, stipulationLines))
    return false;
  for (const Text& text : below)
    if (!wrap(text.Words, FaceIndex(style.CaptionFamily, text.Style), text.Kind, belowLines))
      return false;
  CaptionLine count;
  if (style.Count && !LayOutLine(PieceCount(board), upright, em, count, why)) return false;
  // The stipulation at the left and the count at the right share a line where both fit beside
  // each other under the board; a longer stipulation has the count on the line after it.
  const bool countApart = !style.Stipulation.empty() && style.Count &&
                          stipulationLines.back().Width + 2 * gap + count.Width > column;
  layout.BoardX = left;
  const double width = left + boardMm + right;
  const double boardLeft = layout.BoardX - frame, boardRight = layout.BoardX + boardMm + frame;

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
  y = layout.BoardY + boardMm + frame;
  if (style.Coordinates) y += gap + VectorCaption.Ascent * cem / units;
  if (underBoard) {
    y += gap;
    for (CaptionLine& line : stipulationLines) {
      line.X = boardLeft;
      line.Y = y + ascent;
      if (&line != &stipulationLines.back()) y += lineStep;
      if (!style.Stipulation.empty()) layout.Text.push_back(line);
    }
    if (countApart) y += lineStep;
    count.X = boardRight - count.Width;
    count.Y = y + ascent;
    if (style.Count) layout.Text.push_back(count);
    y += lineStep;
  }
  for (CaptionLine& line : belowLines) {
    if (&line == &belowLines.front() && !underBoard) y += gap;
    line.X = boardLeft;
    line.Y = y + ascent;
    y += lineStep;
    layout.Text.push_back(line);
  }
  layout.Width = width;
  layout.Height = y;
  return true;
}

bool FitToWidth(const Board& board, const VectorStyle& style, VectorStyle& fitted,
                std::string& why) {
  fitted = style;
  if (!(style.PictureMm > 0)) return true;
  // The picture's width grows with the board by a little more than the board (the coordinates'
  // column grows with it): a few steps of the difference settle it to a thousandth of a mm.
  for (int step = 0; step < 8; ++step) {
    VectorLayout layout;
    if (!LayOutDiagram(board, fitted, layout, why)) return false;
    const double miss = style.PictureMm - layout.Width;
    if (std::abs(miss) < 1e-6) break;
    const double boardMm = fitted.BoardMm + miss / (layout.Width / fitted.BoardMm);
    if (!(boardMm >= 5)) {
      why = "a picture that narrow leaves no room for the board";
      return false;
    }
    const double scale = boardMm / fitted.BoardMm;
    fitted.BoardMm = boardMm;
    fitted.MarkMm *= scale;
    fitted.CharMm *= scale;
    fitted.HatchMm *= scale;
  }
  return true;
}

void DrawDiagram(cairo_t* cr, DrawMode mode, const Board& board, const VectorStyle& style,
                 const VectorLayout& layout) {
  Paint(cr, PaintPaper);
  cairo_paint(cr);
  DrawDarkSquares(cr, mode, style, layout);
  const double s = layout.Square;
  for (int y = 0; y < BoardSize; ++y)
    for (int x = 0; x < BoardSize; ++x) {
      const Square& sq = *ShownSquare(board, style.Flip, x, y);
      const double left = layout.BoardX + x * s, top = layout.BoardY + y * s;
      if (IsPieceSquare(sq))
        DrawPiece(cr, mode, sq, DarkShown(style, x, y), left, top, s);
      else if (sq.Symbol != 0)
        DrawCharacter(cr, mode, sq.Symbol, DarkShown(style, x, y), left, top, s, style.CharMm);
    }
  DrawMarks(cr, board, style, layout);
  if (style.Frame) {
    const double f = style.FrameMm;
    cairo_rectangle(cr, layout.BoardX - f / 2, layout.BoardY - f / 2, BoardSize * s + f,
                    BoardSize * s + f);
    cairo_set_line_width(cr, f);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    Paint(cr, PaintInk);
    cairo_stroke(cr);
  }
  const double cem = layout.CoordinateEm, units = VectorCaption.Units;
  if (style.Coordinates) {
    const double f = style.Frame ? style.FrameMm : 0.0, gap = layout.CaptionEm * 0.4;
    const double ascent = VectorCaption.Ascent * cem / units;
    const double capital = CapHeight(VectorCaption) * cem / units;
    for (int i = 0; i < BoardSize; ++i) {
      const char letter = char(style.Flip ? 'h' - i : 'a' + i);
      const char digit = char(style.Flip ? '1' + i : '8' - i);
      const VectorShape* l = FindShape(VectorCaption, uint32_t(letter));
      const VectorShape* d = FindShape(VectorCaption, uint32_t(digit));
      if (l != nullptr)
        DrawGlyph(cr, mode, VectorCaption, *l,
                  layout.BoardX + (i + 0.5) * s - l->Advance * cem / units / 2,
                  layout.BoardY + BoardSize * s + f + gap + ascent * 0.75, cem);
      if (d != nullptr)
        DrawGlyph(cr, mode, VectorCaption, *d, layout.BoardX - f - gap - d->Advance * cem / units,
                  layout.BoardY + (i + 0.5) * s + capital / 2, cem);
    }
  }
  for (const CaptionLine& line : layout.Text)
    DrawLine(cr, mode, line, layout.CaptionEm);
}
