// The sheet's faces through FreeType and cairo's FreeType font faces; cairo's PDF surface
// embeds a subset of each face used, with the table that maps its glyphs back to text.
#include "vector/sheet_text.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr const char* FaceFiles[2] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
};
constexpr double MmPerPoint = 25.4 / 72;

FT_Library Library = nullptr;
cairo_font_face_t* Faces[2] = {};

} // namespace

bool LoadSheetFonts(std::string& why) {
  if (Faces[FaceRegular] != nullptr && Faces[FaceBold] != nullptr) return true;
  if (Library == nullptr && FT_Init_FreeType(&Library) != 0) {
    why = "FreeType could not be started";
    return false;
  }
  for (int k = 0; k < 2; ++k) {
    if (Faces[k] != nullptr) continue;
    FT_Face face = nullptr;
    if (FT_New_Face(Library, FaceFiles[k], 0, &face) != 0) {
      why = std::string(FaceFiles[k]) + ": cannot be read as a font (Debian's fonts-dejavu-core "
                                        "holds it)";
      return false;
    }
    // The face lives as long as the program: the sheet's fonts are loaded once.
    Faces[k] = cairo_ft_font_face_create_for_ft_face(face, 0);
  }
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
