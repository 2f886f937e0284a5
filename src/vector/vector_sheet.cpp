// Setting a sheet: the frame from the paper and the columns, rows of diagrams that move to the
// next page whole, the sections after them, the page numbers. Every place on the page is a whole
// point, so that a diagram's pixels at any resolution of whole pixels a point are those of its
// single PDF. The diagrams paint every shape from its recording (DrawForms): cairo writes each
// piece, halo, hatch tile and glyph once for the whole document, and the pages refer to them.
#include "vector/vector_sheet.h"

#include "vector/broken_words.h"
#include "vector/sheet_text.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>

// In whole points, as PostScript names them (A4 595 x 842): every place on the page is then a
// whole point from either edge, where rasterisers anchor the page.
const SheetPaper SheetPapers[3] = {
    {"a4", 595 * 25.4 / 72, 842 * 25.4 / 72},
    {"a5", 420 * 25.4 / 72, 595 * 25.4 / 72},
    {"letter", 612 * 25.4 / 72, 792 * 25.4 / 72},
};

const SheetPaper* FindSheetPaper(const std::string& name) {
  for (const SheetPaper& paper : SheetPapers)
    if (name == paper.Name) return &paper;
  return nullptr;
}

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;
constexpr double MmPerPoint = 25.4 / 72.0;
constexpr double TitlePt = 16;
constexpr double HeadingPt = 12;
constexpr double FooterPt = 9;
constexpr double LineShare = 1.3;      // the line step of a text, of its size
constexpr double ParagraphGapMm = 1.5; // between the paragraphs of a section

// A length in millimetres rounded to whole points.
double OnPoint(double mm) {
  return std::round(mm * PointsPerMm) * MmPerPoint;
}

double LineStep(double pt) {
  return pt * LineShare * MmPerPoint;
}

cairo_status_t WriteOut(void* closure, const unsigned char* data, unsigned int length) {
  SheetWriter& sheet = *static_cast<SheetWriter*>(closure);
  if (std::fwrite(data, 1, length, sheet.Out) != length) {
    sheet.WriteFailed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

double BodyBottom(const SheetWriter& sheet) {
  return sheet.Settings.Paper.Height - sheet.Frame.Margin;
}

void DrawFooter(SheetWriter& sheet) {
  cairo_t* cr = sheet.Cr;
  SelectSheetFace(cr, FaceRegular, FooterPt);
  const std::string number = std::to_string(sheet.Page);
  const double width = SheetTextWidth(cr, number);
  DrawSheetText(cr, (sheet.Settings.Paper.Width - width) / 2,
                sheet.Settings.Paper.Height - sheet.Frame.Margin / 2, number);
}

void NextPage(SheetWriter& sheet) {
  DrawFooter(sheet);
  cairo_show_page(sheet.Cr);
  ++sheet.Page;
  sheet.Y = sheet.Frame.Margin;
  sheet.PageEmpty = true;
}

// Sets the row of diagrams: at the top of the next page when it does not fit under the last.
void SetRow(SheetWriter& sheet) {
  if (sheet.Row.empty()) return;
  // The boards of a row stand level: a diagram with fewer caption lines above moves down.
  double above = 0, height = 0;
  for (const SheetDiagram& d : sheet.Row)
    above = std::max(above, OnPoint(d.Layout.BoardY));
  for (const SheetDiagram& d : sheet.Row)
    height = std::max(height, above - OnPoint(d.Layout.BoardY) + d.Height);
  const double top = sheet.PageEmpty ? sheet.Y : sheet.Y + SheetRowGapMm;
  if (!sheet.PageEmpty && top + height > BodyBottom(sheet)) NextPage(sheet);
  const double rowTop = OnPoint(sheet.PageEmpty ? sheet.Y : sheet.Y + SheetRowGapMm);
  cairo_t* cr = sheet.Cr;
  const SheetFrame& f = sheet.Frame;
  for (size_t k = 0; k < sheet.Row.size(); ++k) {
    const SheetDiagram& d = sheet.Row[k];
    const double y = rowTop + above - OnPoint(d.Layout.BoardY);
    const double column = f.Margin + double(k) * (f.ColumnWidth + SheetGutterMm);
    const double x = OnPoint(column + (f.ColumnWidth - d.Layout.Width) / 2);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The picture's own page, as its single PDF has it, reaching to the next whole points.
    cairo_rectangle(cr, 0, 0, std::ceil(d.Layout.Width * PointsPerMm - 1e-6) * MmPerPoint,
                    std::ceil(d.Layout.Height * PointsPerMm - 1e-6) * MmPerPoint);
    cairo_clip(cr);
    DrawDiagram(cr, DrawForms, d.Position, d.Style, d.Layout);
    cairo_restore(cr);
    if (!d.Below.empty()) {
      cairo_set_source_rgb(cr, 0, 0, 0);
      SelectSheetFace(cr, FaceRegular, sheet.Settings.TextPt);
      double line = y + d.Layout.Height + LineStep(sheet.Settings.TextPt);
      for (const std::string& text : d.Below) {
        DrawSheetText(cr, x, line, text);
        line += LineStep(sheet.Settings.TextPt);
      }
    }
  }
  sheet.Y = rowTop + height;
  sheet.PageEmpty = false;
  sheet.Row.clear();
}

// Lays out a diagram as the sheet sets it: its caption, the solution under it where the
// settings say below (measured in cr, whose units are millimetres), its height.
bool MeasureDiagram(cairo_t* cr, const SheetSettings& settings, const Board& board,
                    const VectorStyle& style, const std::string& solution, SheetDiagram& d,
                    std::string& why) {
  d.Position = board;
  d.Style = style;
  if (!LayOutDiagram(board, style, d.Layout, why)) return false;
  d.Height = d.Layout.Height;
  if (settings.Solutions == SolutionsBelow && !solution.empty()) {
    SelectSheetFace(cr, FaceRegular, settings.TextPt);
    d.Below = WrapSheetText(cr, solution, d.Layout.Width, 0); // as wide as the diagram
    d.Height += LineStep(settings.TextPt) * (double(d.Below.size()) + 0.5);
  }
  return true;
}

// The height a row has on an empty page: from the body's top, at a whole point, to its bottom.
double RowRoom(const SheetSettings& settings, const SheetFrame& frame) {
  return settings.Paper.Height - frame.Margin - OnPoint(frame.Margin);
}

// Room for height millimetres more on this page, else the next page.
void MakeRoom(SheetWriter& sheet, double height) {
  if (!sheet.PageEmpty && sheet.Y + height > BodyBottom(sheet)) NextPage(sheet);
}

} // namespace

bool FrameSheet(const SheetSettings& settings, SheetFrame& frame, std::string& why) {
  frame = SheetFrame();
  frame.Margin = settings.Paper.Width < 180 ? 12 : 15;
  frame.TextWidth = settings.Paper.Width - 2 * frame.Margin;
  frame.Columns = settings.Columns;
  if (frame.Columns <= 0)
    frame.Columns =
        std::max(1, int((frame.TextWidth + SheetGutterMm) / (SheetDefaultBoardMm + SheetGutterMm)));
  frame.ColumnWidth = (frame.TextWidth - (frame.Columns - 1) * SheetGutterMm) / frame.Columns;
  frame.BoardMm = std::min(SheetDefaultBoardMm, frame.ColumnWidth);
  if (frame.BoardMm < 20) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "%d columns leave a %.1f mm column on %s paper; at most %d fit a 20 mm board",
                  frame.Columns, frame.ColumnWidth, settings.Paper.Name,
                  int((frame.TextWidth + SheetGutterMm) / (20 + SheetGutterMm)));
    why = text;
    return false;
  }
  return true;
}

bool OpenSheetCheck(SheetCheck& check, const SheetSettings& settings, const SheetFrame& frame,
                    std::string& why) {
  if (!LoadSheetFonts(why)) return false;
  check = SheetCheck();
  check.Settings = settings;
  check.Frame = frame;
  check.Surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  check.Cr = cairo_create(check.Surface);
  cairo_scale(check.Cr, PointsPerMm, PointsPerMm); // as the sheet's pages
  return true;
}

bool CheckSheetDiagram(SheetCheck& check, const Board& board, const VectorStyle& style,
                       const std::string& solution, std::vector<std::string>& faults,
                       std::string& why) {
  SheetDiagram d;
  if (!MeasureDiagram(check.Cr, check.Settings, board, style, solution, d, why)) return false;
  const SheetFrame& frame = check.Frame;
  char text[240];
  // A narrow column has shrunk the board and the caption with it; fewer columns widen both.
  const bool narrowed = style.BoardMm < SheetDefaultBoardMm - 1e-6;
  for (const BrokenWord& word : d.Layout.Broken)
    faults.push_back(BrokenWordText(word) + (narrowed ? ": break it with a space, or set fewer "
                                                        "columns (--columns)"
                                                      : ": break it with a space"));
  if (d.Layout.Width > frame.ColumnWidth + 1e-6) {
    std::snprintf(text, sizeof text,
                  "the caption is %.1f mm wide, wider than its %.1f mm column: shorten its "
                  "longest line",
                  d.Layout.Width, frame.ColumnWidth);
    faults.push_back(text);
  }
  // The row as SetRow stands it: its boards level, under the deepest one's caption.
  if (check.InRow == frame.Columns) {
    check.InRow = 0;
    check.Above = check.Under = 0;
    check.RowRefused = false;
  }
  ++check.InRow;
  const double above = OnPoint(d.Layout.BoardY);
  check.Above = std::max(check.Above, above);
  check.Under = std::max(check.Under, d.Height - above);
  const double room = RowRoom(check.Settings, frame);
  const double row = check.Above + check.Under;
  if (d.Height > room + 1e-6) {
    // The tallest paper, where the sheet's is not.
    const SheetPaper* tallest = &SheetPapers[0];
    for (const SheetPaper& paper : SheetPapers)
      if (paper.Height > tallest->Height) tallest = &paper;
    std::string hint = "shorten its caption";
    if (!d.Below.empty()) hint += ", set the solutions at the end (--solutions end)";
    if (tallest->Height > check.Settings.Paper.Height + 1e-6)
      hint += std::string(", or take taller paper (--paper ") + tallest->Name + ")";
    std::snprintf(text, sizeof text,
                  "the problem is %.1f mm tall, taller than the page's %.1f mm text height: %s",
                  d.Height, room, hint.c_str());
    faults.push_back(text);
    check.RowRefused = true;
  } else if (row > room + 1e-6 && !check.RowRefused) {
    std::snprintf(text, sizeof text,
                  "its row is %.1f mm tall (its boards stand level), taller than the page's "
                  "%.1f mm text height: shorten a caption of the row",
                  row, room);
    faults.push_back(text);
    check.RowRefused = true;
  }
  return true;
}

void CloseSheetCheck(SheetCheck& check) {
  if (check.Cr != nullptr) cairo_destroy(check.Cr);
  if (check.Surface != nullptr) cairo_surface_destroy(check.Surface);
  check.Cr = nullptr;
  check.Surface = nullptr;
}

bool OpenSheet(SheetWriter& sheet, const SheetSettings& settings, const SheetFrame& frame,
               FILE* out, std::string& why) {
  if (!LoadSheetFonts(why)) return false;
  sheet.Settings = settings;
  sheet.Frame = frame;
  sheet.Out = out;
  sheet.Surface = cairo_pdf_surface_create_for_stream(
      WriteOut, &sheet, settings.Paper.Width * PointsPerMm, settings.Paper.Height * PointsPerMm);
  cairo_pdf_surface_set_metadata(sheet.Surface, CAIRO_PDF_METADATA_CREATOR, "diagram");
  if (!settings.Title.empty())
    cairo_pdf_surface_set_metadata(sheet.Surface, CAIRO_PDF_METADATA_TITLE, settings.Title.c_str());
  sheet.Cr = cairo_create(sheet.Surface);
  cairo_scale(sheet.Cr, PointsPerMm, PointsPerMm);
  sheet.Page = 1;
  sheet.Y = frame.Margin;
  sheet.PageEmpty = true;
  if (!settings.Title.empty()) {
    cairo_t* cr = sheet.Cr;
    cairo_set_source_rgb(cr, 0, 0, 0);
    SelectSheetFace(cr, FaceBold, TitlePt);
    const double width = SheetTextWidth(cr, settings.Title);
    sheet.Y += TitlePt * MmPerPoint;
    DrawSheetText(cr, std::max(frame.Margin, (settings.Paper.Width - width) / 2), sheet.Y,
                  settings.Title);
    sheet.Y += LineStep(TitlePt) * 0.8;
    sheet.PageEmpty = false;
  }
  if (cairo_status(sheet.Cr) == CAIRO_STATUS_SUCCESS) return true;
  why = std::string("drawing failed: ") + cairo_status_to_string(cairo_status(sheet.Cr));
  return false;
}

bool AddSheetDiagram(SheetWriter& sheet, const Board& board, const VectorStyle& style,
                     const std::string& solution, std::string& why) {
  SheetDiagram d;
  if (!MeasureDiagram(sheet.Cr, sheet.Settings, board, style, solution, d, why)) return false;
  sheet.Row.push_back(std::move(d));
  if (int(sheet.Row.size()) == sheet.Frame.Columns) SetRow(sheet);
  return true;
}

void BeginSheetSection(SheetWriter& sheet, const std::string& heading) {
  SetRow(sheet);
  cairo_t* cr = sheet.Cr;
  const double step = LineStep(HeadingPt);
  // A heading stands with at least the section's first lines under it.
  MakeRoom(sheet, 2 * step + 3 * LineStep(sheet.Settings.TextPt));
  sheet.Y += sheet.PageEmpty ? HeadingPt * MmPerPoint : SheetRowGapMm + step;
  cairo_set_source_rgb(cr, 0, 0, 0);
  SelectSheetFace(cr, FaceBold, HeadingPt);
  DrawSheetText(cr, sheet.Frame.Margin, sheet.Y, heading);
  sheet.Y += step * 0.6;
  sheet.PageEmpty = false;
}

void AddSheetParagraph(SheetWriter& sheet, const std::string& label, const std::string& text) {
  cairo_t* cr = sheet.Cr;
  const double pt = sheet.Settings.TextPt, step = LineStep(pt);
  SelectSheetFace(cr, FaceBold, pt);
  const double labelWidth = label.empty() ? 0 : SheetTextWidth(cr, label + " ");
  SelectSheetFace(cr, FaceRegular, pt);
  const std::vector<std::string> lines = WrapSheetText(cr, text, sheet.Frame.TextWidth, labelWidth);
  sheet.Y += ParagraphGapMm;
  for (size_t i = 0; i < lines.size(); ++i) {
    MakeRoom(sheet, step);
    sheet.Y += step;
    cairo_set_source_rgb(cr, 0, 0, 0);
    double x = sheet.Frame.Margin;
    if (i == 0 && !label.empty()) {
      SelectSheetFace(cr, FaceBold, pt);
      DrawSheetText(cr, x, sheet.Y, label);
      SelectSheetFace(cr, FaceRegular, pt);
      x += labelWidth;
    }
    DrawSheetText(cr, x, sheet.Y, lines[i]);
    sheet.PageEmpty = false;
  }
}

bool CloseSheet(SheetWriter& sheet, std::string& why) {
  if (sheet.Cr == nullptr) return false;
  SetRow(sheet);
  DrawFooter(sheet);
  cairo_show_page(sheet.Cr);
  cairo_status_t status = cairo_status(sheet.Cr);
  cairo_destroy(sheet.Cr);
  sheet.Cr = nullptr;
  cairo_surface_finish(sheet.Surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(sheet.Surface);
  cairo_surface_destroy(sheet.Surface);
  sheet.Surface = nullptr;
  if (status == CAIRO_STATUS_SUCCESS && !sheet.WriteFailed) return true;
  why = sheet.WriteFailed ? std::string("the file could not take the sheet")
                          : std::string("drawing failed: ") + cairo_status_to_string(status);
  return false;
}
