// The print outputs through cairo's surfaces, written into memory (the caller saves the bytes
// through the safe saving of whole files), and the smooth PNG through libspng.
#include "vector/vector_output.h"

#include "vector/pdf_gray.h"
#include "vector/pdf_resources.h"
#include "vector/png_encoding.h"
#include "vector/vector_diagram.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spng.h>
#include <string>

namespace {

// There are 72 points and 25.4 mm to an inch, so a board 45 mm wide comes out about 127.56 points
// wide.
constexpr double PointsPerMm = 72.0 / 25.4;

// Cairo's write callback: closure is the vector handed over when the surface was created. Cairo
// may call it many times, up to and including the finishing of the surface, so the vector has to
// outlive the surface and is complete only after Finish.
cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
  std::vector<uint8_t>& out = *static_cast<std::vector<uint8_t>*>(closure);
  out.insert(out.end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Ends a drawing and releases both objects whatever the outcome, so the caller must not touch
// either again. The context's status is read before the context goes, because a drawing error is
// held there; the surface's is read after finishing, because that writes the rest of the output
// and can fail itself. The first error found is the one reported.
bool Finish(cairo_surface_t* surface, cairo_t* cr, std::string& why) {
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  why = std::string("drawing failed: ") + cairo_status_to_string(status);
  return false;
}

// Writes the exact box of an EPS picture w x h points: cairo rounds the box of what it drew
// outwards to whole points, and places the page at the top of that box. The integer box
// (%%BoundingBox, and the page's) encloses the exact one, which follows as %%HiResBoundingBox
// for the programs that place it to the fraction. The header's date is dropped.
void WriteEpsBoxes(std::vector<uint8_t>& eps, double w, double h) {
  std::string text(eps.begin(), eps.end());
  if (text.find("%%EndComments") == std::string::npos) return;
  // The small slack keeps rounding noise from adding a point: 127.00005 gives 127, while 127.56
  // gives 128.
  const int wide = int(std::ceil(w - 1e-4)), high = int(std::ceil(h - 1e-4));
  char box[160], page[64];
  // The picture stands at the top of the whole-point box, so its exact lower edge is high - h: a
  // height of 127.56 in a box of 128 starts at 0.44. The max covers a height that the slack
  // rounded down, which would give a lower edge just below zero.
  std::snprintf(box, sizeof box, "0 0 %d %d\n%%%%HiResBoundingBox: 0 %.4f %.4f %d\n", wide, high,
                std::max(0.0, high - h), w, high);
  std::snprintf(page, sizeof page, "0 0 %d %d\n", wide, high);
  for (const char* key : {"%%BoundingBox: ", "%%PageBoundingBox: "}) {
    const size_t at = text.find(key);
    if (at == std::string::npos) continue;
    const size_t start = at + std::strlen(key), end = text.find('\n', start);
    if (end == std::string::npos) continue;
    // The replaced range takes in the old newline, since both replacements end in their own. Only
    // the document's box brings the HiRes line with it; the third character of the key tells the
    // two apart.
    text.replace(start, end + 1 - start, key[2] == 'B' ? box : page);
  }
  // The date of the drawing is left out (it is optional), so that a board gives the same file
  // whenever it is drawn, as the PDF does.
  const size_t date = text.find("%%CreationDate: ");
  // Only a date inside the header comments is removed.
  if (date != std::string::npos && date < text.find("%%EndComments")) {
    const size_t end = text.find('\n', date);
    if (end != std::string::npos) text.erase(date, end + 1 - date);
  }
  eps.assign(text.begin(), text.end());
}

// Writes the SVG's colours as print takes them: cairo's "rgb(0%,0%,0%)" as #000, white as #fff,
// a grey as its #rrggbb.
void WriteSvgColours(std::vector<uint8_t>& svg) {
  std::string text(svg.begin(), svg.end()), out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    const size_t at = text.find("rgb(", pos);
    // Both a missing "rgb(" and an unclosed one give npos here, so one test ends the loop and the
    // text from pos onwards is copied unchanged after it.
    const size_t end = at == std::string::npos ? at : text.find(')', at);
    if (end == std::string::npos) break;
    double part[3] = {};
    // Grey means three percentages that are equal; a real colour, or an rgb() written without
    // percent signs, is copied as it stands.
    const bool grey = std::sscanf(text.c_str() + at, "rgb(%lf%%,%lf%%,%lf%%)", &part[0], &part[1],
                                  &part[2]) == 3 &&
                      part[0] == part[1] && part[1] == part[2];
    out.append(text, pos, at - pos);
    if (!grey) {
      out.append(text, at, end + 1 - at);
    } else if (part[0] == 0 || part[0] == 100) {
      out += part[0] == 0 ? "#000" : "#fff";
    } else {
      char hex[8];
      // 50% gives 127.5, which rounds to 128 and is written #808080.
      const int v = int(std::lround(part[0] * 255 / 100));
      std::snprintf(hex, sizeof hex, "#%02x%02x%02x", v, v, v);
      out += hex;
    }
    pos = end + 1;
  }
  out.append(text, pos, std::string::npos);
  svg.assign(out.begin(), out.end());
}

// Escapes text for use between tags; quotes are left alone, so the result does not suit an
// attribute value. Going character by character keeps the & of a replacement from being escaped
// again.
std::string XmlText(const std::string& text) {
  std::string out;
  for (const char c : text)
    out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  return out;
}

// The caption's texts in the SVG, whose glyphs cairo writes as curves: what stands above the
// board as its <title>, every text of the caption, one a line, as its <desc>.
void WriteSvgCaption(std::vector<uint8_t>& svg, const VectorStyle& style, const Board& board) {
  std::vector<std::string> above, all;
  if (!style.Number.empty()) above.push_back(style.Number);
  for (const std::string& author : style.Authors)
    above.push_back(author);
  if (!style.Source.empty()) above.push_back(style.Source);
  if (!style.Award.empty()) above.push_back(style.Award);
  all = above;
  // The stipulation and the piece count share one line, with a space between them only when there
  // is a stipulation.
  std::string under = style.Stipulation;
  if (style.Count) under += (under.empty() ? "" : " ") + PieceCount(board);
  if (!under.empty()) all.push_back(under);
  for (const std::string& twin : style.Twins)
    all.push_back(twin);
  if (!style.Condition.empty()) all.push_back(style.Condition);
  if (!style.Legend.empty()) all.push_back(style.Legend);
  for (const std::string& line : style.Lines)
    all.push_back(line);
  if (all.empty()) return;
  std::string text(svg.begin(), svg.end());
  const size_t open = text.find("<svg");
  // The search starts at "<svg", so the > that ends an XML declaration before it is not taken for
  // the end of the root tag.
  const size_t end = open == std::string::npos ? open : text.find('>', open);
  if (end == std::string::npos) return;
  std::string title, desc;
  // When nothing stands above the board, the title is made of all the caption's lines instead, so
  // it is never left empty here.
  for (const std::string& line : above.empty() ? all : above)
    title += (title.empty() ? "" : ", ") + line;
  for (const std::string& line : all)
    desc += (desc.empty() ? "" : "\n") + line;
  text.insert(end + 1,
              "\n<title>" + XmlText(title) + "</title>\n<desc>" + XmlText(desc) + "</desc>");
  svg.assign(text.begin(), text.end());
}

// Draws one page and then edits the finished bytes for the format. The edits have to follow
// Finish, as the stream is incomplete before it. On failure bytes may hold a partial or unedited
// file.
bool RenderPaged(const Board& board, const VectorStyle& style, const VectorLayout& layout,
                 OutputType format, std::vector<uint8_t>& bytes, std::string& why) {
  // PDF and EPS measure in points; the SVG says millimetres, and cairo writes its numbers as
  // given with that unit, so the SVG is drawn in millimetres.
  const double scale = format == OutputSvg ? 1.0 : PointsPerMm;
  const double w = layout.Width * scale, h = layout.Height * scale;
  cairo_surface_t* surface = nullptr;
  // A surface that cairo could not create is not null but carries an error status; the calls after
  // it then do nothing, and Finish reports the error.
  if (format == OutputSvg) {
    surface = cairo_svg_surface_create_for_stream(Collect, &bytes, w, h);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_MM);
  } else if (format == OutputPdf) {
    surface = cairo_pdf_surface_create_for_stream(Collect, &bytes, w, h);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "diagram");
  } else {
    surface = cairo_ps_surface_create_for_stream(Collect, &bytes, w, h);
    cairo_ps_surface_set_eps(surface, 1);
  }
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  const DrawMode mode = format == OutputSvg   ? DrawForms
                        : format == OutputPdf ? DrawPieceForms
                                              : DrawInPlace;
  DrawDiagram(cr, mode, board, style, layout);
  cairo_show_page(cr);
  if (!Finish(surface, cr, why)) return false;
  if (format == OutputPdf) {
    BlankRepeatedResources(bytes);
    const PdfRewrite gray = RewritePdfGray(bytes);
    // A PDF that cannot be rewritten fails the whole output, although cairo drew it without error.
    if (!gray.Ok) {
      why = "the PDF could not be made DeviceGray: " + gray.Why;
      return false;
    }
  }
  if (format == OutputSvg) {
    // The colours go first: once the caption is in, a text in it that reads like rgb(0%,0%,0%)
    // would be rewritten too.
    WriteSvgColours(bytes);
    WriteSvgCaption(bytes, style, board);
  }
  if (format == OutputEps) WriteEpsBoxes(bytes, w, h);
  return true;
}

} // namespace

bool RasteriseVector(const Board& board, const VectorStyle& style, double pixelsPerMm,
                     std::vector<uint8_t>& grey, int& width, int& height, std::string& why,
                     std::vector<BrokenWord>* broken) {
  VectorLayout layout;
  if (!LayOutDiagram(board, style, layout, why)) return false;
  // Handed over before the size is checked, so the caller has the broken words even when the
  // picture is refused as too large.
  if (broken != nullptr) *broken = layout.Broken;
  // The slack keeps a product such as 1000.0000000001 at 1000 pixels instead of adding a nearly
  // empty column.
  width = int(std::ceil(layout.Width * pixelsPerMm - 1e-6));
  height = int(std::ceil(layout.Height * pixelsPerMm - 1e-6));
  if (width < 1 || height < 1 || width > MaxPngSide || height > MaxPngSide) {
    why = "the picture would be " + std::to_string(width) + " x " + std::to_string(height) +
          " pixels; at most " + std::to_string(MaxPngSide) + " a side";
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, pixelsPerMm, pixelsPerMm);
  DrawDiagram(cr, DrawInPlace, board, style, layout);
  // Pending drawing must reach the memory before the pixels are read directly.
  cairo_surface_flush(surface);
  bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    grey.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(stride) * size_t(y));
      // An RGB24 pixel is a 32-bit word with red, green and blue in its low three bytes, so the
      // shift picks green, which stands for all three in a grey drawing. Source rows are stepped
      // by cairo's stride, while the result is packed without padding.
      for (int x = 0; x < width; ++x)
        grey[size_t(y) * size_t(width) + size_t(x)] = uint8_t(row[x] >> 8 & 0xFF);
    }
  }
  // Finish comes first so that the surface and context are released even when ok is false; it also
  // sets why in that case.
  return Finish(surface, cr, why) && ok;
}

// Expects width x height bytes, row after row without padding, as RasteriseVector leaves them.
bool EncodeGreyPng(const uint8_t* grey, int width, int height, double dpi,
                   std::vector<uint8_t>& png, std::string& why) {
  png.clear();
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  if (ctx == nullptr) {
    why = "PNG encoder: out of memory";
    return false;
  }
  spng_ihdr header = {};
  header.width = uint32_t(width);
  header.height = uint32_t(height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
  spng_phys phys = {};
  // pHYs holds whole pixels per metre: 300 dpi is 11811.02 and is stored as 11811.
  phys.ppu_x = phys.ppu_y = uint32_t(std::lround(dpi / 0.0254));
  phys.unit_specifier = 1; // per metre
  bool ok = true;
  // Each step runs only if the one before succeeded, so err keeps the first failure.
  int err = spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  if (err == 0) err = spng_set_ihdr(ctx, &header);
  if (err == 0) err = spng_set_phys(ctx, &phys);
  if (err != 0) ok = PngStepFailed(err, "set-up", why);
  if (ok) {
    err = spng_encode_image(ctx, grey, size_t(width) * size_t(height), SPNG_FMT_PNG,
                            SPNG_ENCODE_FINALIZE);
    if (err != 0) ok = PngStepFailed(err, "image", why);
  }
  // The encoded buffer is taken while the context still exists; the context is then freed on
  // success and failure alike.
  if (ok) ok = TakePngBuffer(ctx, png, why);
  spng_ctx_free(ctx);
  return ok;
}

bool RenderVector(const Board& board, const VectorStyle& given, OutputType format,
                  const RasterSize& raster, std::vector<uint8_t>& bytes, std::string& why,
                  std::vector<BrokenWord>* broken) {
  bytes.clear();
  VectorStyle style;
  // From here on the fitted style is used, not the given one, for layout, drawing and resolution
  // alike.
  if (!FitToWidth(board, given, style, why)) return false;
  if (format != OutputPng) {
    VectorLayout layout;
    if (!LayOutDiagram(board, style, layout, why)) return false;
    if (broken != nullptr) *broken = layout.Broken;
    return RenderPaged(board, style, layout, format, bytes, why);
  }
  double pixelsPerMm = raster.Dpi / 25.4;
  double dpi = raster.Dpi;
  // A width in pixels decides the scale, and a Dpi given with it is only recorded. Without one,
  // 1000 pixels for a 45 mm board give 22.22 pixels per mm, recorded as about 564 dpi.
  if (raster.BoardPixels > 0) {
    pixelsPerMm = raster.BoardPixels / style.BoardMm;
    if (dpi <= 0) dpi = pixelsPerMm * 25.4;
  }
  // Written as a negation so that NaN is refused along with zero and negative scales.
  if (!(pixelsPerMm > 0) || dpi > MaxDpi * 4) {
    why = "no resolution for the PNG";
    return false;
  }
  std::vector<uint8_t> grey;
  int width = 0, height = 0;
  // The && guarantees the order: grey, width and height are filled before the encoder reads them.
  return RasteriseVector(board, style, pixelsPerMm, grey, width, height, why, broken) &&
         EncodeGreyPng(grey.data(), width, height, dpi, bytes, why);
}
