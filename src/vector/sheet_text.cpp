// The sheet's faces: the caption's serif, regular and bold, from caption.ttc; cairo's PDF
// surface embeds a subset of each face used, with the table that maps its glyphs back to text.
#include "vector/sheet_text.h"

#include "vector/caption_fonts.h"

#include <cairo.h>

namespace {

constexpr double MmPerPoint = 25.4 / 72;

cairo_font_face_t* Faces[2] = {};

} // namespace

bool LoadSheetFonts(std::string& why) {
  const CaptionFontLoad load = LoadCaptionFonts();
  if (!load.Ok) {
    why = load.Why;
    return false;
  }
  Faces[FaceRegular] = CaptionFaceOf(CaptionSerif, CaptionRegular).Cairo;
  Faces[FaceBold] = CaptionFaceOf(CaptionSerif, CaptionBold).Cairo;
  return true;
}

void SelectSheetFace(cairo_t* cr, uint8_t face, double sizePt) {
  cairo_set_font_face(cr, Faces[face == FaceBold ? FaceBold : FaceRegular]);
  cairo_set_font_size(cr, sizePt * MmPerPoint);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

double SheetTextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

std::vector<std::string> WrapSheetText(cairo_t* cr, const std::string& text, double width,
                                       double first) {
  std::vector<std::string> lines;
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ')
      ++pos;
    if (pos >= text.size()) break;
    size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(pos, end - pos);
    pos = end;
    const std::string longer = line.empty() ? word : line + " " + word;
    const double room = lines.empty() ? width - first : width;
    if (!line.empty() && SheetTextWidth(cr, longer) > room) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

void DrawSheetText(cairo_t* cr, double x, double y, const std::string& text) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}
