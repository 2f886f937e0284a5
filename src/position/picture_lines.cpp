// Taking black-and-white lines of an enlarged picture into the diagram's pixels: the first line
// of each row of blocks gives the diagram's line, checked block by block across; every other
// line of the row must give the very same bits.
#include "position/picture_lines.h"

#include "position/message_catalogue.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

uint8_t LineBits[80];

bool NotPure(const PictureLines& lines, int x, int y, uint32_t color, PositionError& error) {
  if (color >> 24 != 0xFF)
    return RefusePicture(error,
                         "pixel %d of line %d of the %s picture is not opaque (alpha %u): a saved "
                         "diagram is black and white",
                         x, y, lines.Kind, color >> 24);
  return RefusePicture(
      error,
      "pixel %d of line %d of the %s picture is #%06X, neither pure black nor pure "
      "white: a saved diagram is black and white",
      x, y, lines.Kind, color & 0xFFFFFFu);
}

bool NotUniform(const PictureLines& lines, int x, int y, PositionError& error) {
  const int n = lines.Scale, left = x / n * n, top = y / n * n;
  return RefusePicture(
      error,
      "the %s picture is %d x %d pixels, %d times a saved diagram, but its block of %d "
      "x %d pixels at pixels %d..%d, lines %d..%d is not of one colour (pixel %d of "
      "line %d differs)",
      lines.Kind, lines.Width, lines.Height, n, n, n, left, left + n - 1, top, top + n - 1, x, y);
}

} // namespace

bool RefusePicture(PositionError& error, const char* format, ...) {
  va_list args;
  va_start(args, format);
  SetErrorMessageV(error, format, args);
  va_end(args);
  return false;
}

bool BeginPictureLines(PictureLines& lines, const char* kind, uint32_t width, uint32_t height,
                       uint8_t* pixels, PositionError& error) {
  lines = PictureLines{kind, 0, 0, 0, pixels};
  if (width != height || width % 640 != 0 || width == 0 || width > uint32_t(MaxPictureWidth))
    return RefusePicture(
        error,
        "the %s picture is %u x %u pixels; a saved diagram is 640 x 640, or enlarged "
        "by a whole factor up to %d (1280 x 1280, 1920 x 1920, ...)",
        kind, width, height, MaxPictureScale);
  lines.Width = lines.Height = int(width);
  lines.Scale = int(width / 640);
  return true;
}

bool TakePictureLine(PictureLines& lines, int y, const uint32_t* colors, PositionError& error) {
  const int n = lines.Scale;
  std::memset(LineBits, 0, sizeof LineBits);
  for (int bx = 0, x = 0; bx < 640; ++bx) {
    const uint32_t first = colors[x];
    if (first != OpaqueBlack && first != OpaqueWhite) return NotPure(lines, x, y, first, error);
    for (int end = x + n; ++x < end;)
      if (colors[x] != first) {
        if (colors[x] != OpaqueBlack && colors[x] != OpaqueWhite)
          return NotPure(lines, x, y, colors[x], error);
        return NotUniform(lines, x, y, error);
      }
    if (first == OpaqueWhite) LineBits[bx >> 3] = uint8_t(LineBits[bx >> 3] | 0x80 >> (bx & 7));
  }
  uint8_t* row = lines.Pixels + 80 * (y / n);
  if (y % n == 0) {
    std::memcpy(row, LineBits, sizeof LineBits);
    return true;
  }
  if (std::memcmp(row, LineBits, sizeof LineBits) == 0) return true;
  int bx = 0;
  while (((row[bx >> 3] ^ LineBits[bx >> 3]) & (0x80 >> (bx & 7))) == 0)
    ++bx;
  return NotUniform(lines, bx * n, y, error);
}
