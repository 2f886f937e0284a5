// Reading a saved diagram's PNG file with libspng: the header first (its size must be the
// diagram's or a whole multiple), then line by line into colours taken into the diagram's
// pixels. Greyscale of up to 8 bits (diagram render's own 1-bit files among them) is taken as
// the file holds it, which is many times faster than the library's conversion; everything else
// is converted by the library to 8-bit RGBA (16-bit RGBA for pictures of 16 bits, so that a
// colour just off black or white is not rounded onto it). A line the same as the one before it
// in its row of blocks is passed over, as it was taken already. An interlaced picture is
// decoded whole first, as its passes visit every line several times.
#include "position/png_picture.h"

#include "position/picture_lines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spng.h>

namespace {

// The largest interlaced picture decoded whole: 64 MiB of RGBA, 4096 x 4096 pixels of 8 bits.
constexpr size_t MaxWholeImage = size_t(64) << 20;

uint8_t Row[8 * MaxPictureWidth];    // one line of RGBA of 16 bits
uint8_t Before[8 * MaxPictureWidth]; // the line before it
uint32_t Colors[MaxPictureWidth];

bool Undecodable(PositionError& error, int code) {
  return RefusePicture(error, "the PNG picture cannot be decoded: %s", spng_strerror(code));
}

// A sample of 16 bits as one of 8 that stays off 0 and 255 unless it is exactly black or white.
uint32_t Narrow(uint16_t v) {
  if (v == 0) return 0;
  if (v == 0xFFFF) return 255;
  const uint32_t high = v >> 8;
  return high == 0 ? 1 : high == 255 ? 254 : high;
}

// How a line is laid out: greyscale samples of Depth bits as in the file, or RGBA of 8 or 16.
struct RowLayout {
  bool Grey;
  int Depth;           // bits of a grey sample, or 8 or 16 of RGBA
  uint32_t Greys[256]; // for grey samples, the colour of each sample value
};

// Fills the colours of the grey sample values, once for the picture.
void MakeGreys(RowLayout& layout) {
  const int top = (1 << layout.Depth) - 1;
  for (int v = 0; v <= top; ++v) {
    const uint32_t g = uint32_t(v) * 255u / uint32_t(top);
    layout.Greys[v] = 0xFF000000u | g << 16 | g << 8 | g;
  }
}

// Converts a line into Colours and takes it.
bool TakeRow(PictureLines& lines, int y, const uint8_t* row, const RowLayout& layout,
             PositionError& error) {
  if (layout.Grey) {
    const int d = layout.Depth, top = (1 << d) - 1;
    for (int x = 0; x < lines.Width; ++x) {
      const int bit = x * d;
      Colors[x] = layout.Greys[(row[bit >> 3] >> (8 - d - (bit & 7))) & top];
    }
  } else if (layout.Depth == 16) {
    for (int x = 0; x < lines.Width; ++x, row += 8) {
      uint16_t s[4]; // in the machine's order, as the library gives them
      std::memcpy(s, row, sizeof s);
      Colors[x] = Narrow(s[3]) << 24 | Narrow(s[0]) << 16 | Narrow(s[1]) << 8 | Narrow(s[2]);
    }
  } else {
    for (int x = 0; x < lines.Width; ++x, row += 4)
      Colors[x] = uint32_t(row[3]) << 24 | uint32_t(row[0]) << 16 | uint32_t(row[1]) << 8 | row[2];
  }
  return TakePictureLine(lines, y, Colors, error);
}

bool DecodeInterlaced(spng_ctx* ctx, PictureLines& lines, int format, const RowLayout& layout,
                      PositionError& error) {
  size_t bytes = 0;
  int r = spng_decoded_image_size(ctx, format, &bytes);
  if (r != 0) return Undecodable(error, r);
  if (bytes > MaxWholeImage)
    return RefusePicture(
        error,
        "the PNG picture is interlaced and %d x %d pixels: an interlaced picture is read "
        "up to 64 MiB of colours (4096 x 4096 pixels of 8 bits; save it without "
        "interlacing)",
        lines.Width, lines.Height);
  // Cleared: the library sets the bits of samples narrower than a byte into what is there.
  uint8_t* image = static_cast<uint8_t*>(std::calloc(bytes, 1));
  if (image == nullptr)
    return RefusePicture(error, "the PNG picture is too large for the memory left");
  r = spng_decode_image(ctx, image, bytes, format, SPNG_DECODE_TRNS);
  bool ok = r == 0 || Undecodable(error, r);
  const size_t stride = bytes / size_t(lines.Height);
  for (int y = 0; ok && y < lines.Height; ++y)
    ok = TakeRow(lines, y, image + stride * size_t(y), layout, error);
  std::free(image);
  return ok;
}

bool Decode(spng_ctx* ctx, const uint8_t* data, size_t size, uint8_t* pixels,
            PositionError& error) {
  // Text and other chunks are kept within the size of any file read.
  spng_set_chunk_limits(ctx, size_t(4) << 20, size_t(8) << 20);
  int r = spng_set_png_buffer(ctx, data, size);
  if (r != 0) return Undecodable(error, r);
  spng_ihdr ihdr;
  r = spng_get_ihdr(ctx, &ihdr);
  if (r != 0) return Undecodable(error, r);
  PictureLines lines;
  if (!BeginPictureLines(lines, "PNG", ihdr.width, ihdr.height, pixels, error)) return false;
  spng_trns trns;
  RowLayout layout = {ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE && ihdr.bit_depth <= 8 &&
                          spng_get_trns(ctx, &trns) != 0,
                      ihdr.bit_depth};
  if (layout.Grey) {
    MakeGreys(layout);
  } else {
    layout.Depth = ihdr.bit_depth == 16 ? 16 : 8;
  }
  const int format = layout.Grey          ? SPNG_FMT_PNG
                     : layout.Depth == 16 ? SPNG_FMT_RGBA16
                                          : SPNG_FMT_RGBA8;
  if (ihdr.interlace_method != SPNG_INTERLACE_NONE)
    return DecodeInterlaced(ctx, lines, format, layout, error);
  r = spng_decode_image(ctx, nullptr, 0, format, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
  if (r != 0) return Undecodable(error, r);
  size_t bytes = 0;
  r = spng_decoded_image_size(ctx, format, &bytes);
  if (r != 0) return Undecodable(error, r);
  const size_t rowBytes = bytes / size_t(lines.Height);
  for (int y = 0; y < lines.Height; ++y) {
    r = spng_decode_row(ctx, Row, rowBytes);
    if (r != 0 && !(r == SPNG_EOI && y == lines.Height - 1)) return Undecodable(error, r);
    if (y % lines.Scale != 0 && std::memcmp(Row, Before, rowBytes) == 0) continue;
    if (layout.Grey && layout.Depth == 1 && lines.Scale == 1) { // diagram render's own file
      std::memcpy(pixels + 80 * y, Row, 80);
      continue;
    }
    if (!TakeRow(lines, y, Row, layout, error)) return false;
    std::memcpy(Before, Row, rowBytes);
  }
  return true;
}

} // namespace

bool DecodeDiagramPng(const uint8_t* data, size_t size, uint8_t* pixels, PositionError& error) {
  spng_ctx* ctx = spng_ctx_new(0);
  if (ctx == nullptr)
    return RefusePicture(error, "the PNG picture cannot be decoded: out of memory");
  const bool ok = Decode(ctx, data, size, pixels, error);
  spng_ctx_free(ctx);
  return ok;
}
