// The PNG writer. A 1-bit greyscale PNG row has the layout of a diagram line (bit 7 the
// leftmost pixel, 1 white), so at scale 1 the lines go to the encoder as they are; at a larger
// scale each line is widened bit by bit into a row buffer that is handed over scale times.
#include "cli/png_writer.h"

#include "export/diagram_export.h"
#include "vector/png_encoding.h"

#include <cstdlib>
#include <cstring>
#include <spng.h>

namespace {

// Widens one diagram line: every bit becomes scale bits of the same value.
void WidenLine(const uint8_t* line, int scale, uint8_t* row) {
  std::memset(row, 0, size_t(DiagramLineBytes * scale));
  int out = 0;
  for (int x = 0; x < DiagramLineBytes * 8; ++x) {
    const bool white = (line[x >> 3] >> (7 - (x & 7)) & 1) != 0;
    if (white) {
      for (int k = 0; k < scale; ++k, ++out)
        row[out >> 3] = uint8_t(row[out >> 3] | 0x80 >> (out & 7));
    } else {
      out += scale;
    }
  }
}

} // namespace

bool EncodePng(const uint8_t* image, int scale, std::vector<uint8_t>& png, std::string& why) {
  png.clear();
  if (scale < 1 || scale > MaxPngScale) {
    why = "scale " + std::to_string(scale) + " is outside 1.." + std::to_string(MaxPngScale);
    return false;
  }
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  if (ctx == nullptr) {
    why = "PNG encoder: out of memory";
    return false;
  }
  const uint32_t side = uint32_t(DiagramLines * scale);
  spng_ihdr header = {};
  header.width = side;
  header.height = side;
  header.bit_depth = 1;
  header.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
  const size_t rowBytes = size_t(DiagramLineBytes * scale);
  std::vector<uint8_t> row(rowBytes);
  bool ok = true;
  int err = spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  if (err == 0) err = spng_set_ihdr(ctx, &header);
  if (err != 0) ok = PngStepFailed(err, "set-up", why);
  if (ok) {
    err = spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG,
                            SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    if (err != 0) ok = PngStepFailed(err, "start", why);
  }
  for (int y = 0; ok && y < DiagramLines; ++y) {
    const uint8_t* line = image + DiagramLineBytes * y;
    const uint8_t* source = line;
    if (scale > 1) {
      WidenLine(line, scale, row.data());
      source = row.data();
    }
    for (int k = 0; ok && k < scale; ++k) {
      err = spng_encode_row(ctx, source, rowBytes);
      // The last row finishes the picture and reports the end of the image.
      if (err != 0 && err != SPNG_EOI) ok = PngStepFailed(err, "row", why);
    }
  }
  if (ok) ok = TakePngBuffer(ctx, png, why);
  spng_ctx_free(ctx);
  return ok;
}
