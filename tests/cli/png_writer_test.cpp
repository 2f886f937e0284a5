// The PNG writer: what it encodes is decoded again with libspng and must be the composed
// picture, pixel for pixel, at every scale, in 1-bit greyscale with 1 white.
#include "cli/png_writer.h"
#include "export/diagram_export.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <spng.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A picture with every kind of run: a pattern that changes from line to line and inside the
// bytes, lines all black and all white, lone pixels at both edges.
Bytes SamplePicture() {
  Bytes image(size_t(DiagramLines * DiagramLineBytes));
  for (int y = 0; y < DiagramLines; ++y)
    for (int x = 0; x < DiagramLineBytes; ++x)
      image[size_t(y * DiagramLineBytes + x)] = uint8_t((x * 37 + y * 11) ^ (y >> 3));
  for (int x = 0; x < DiagramLineBytes; ++x) {
    image[size_t(5 * DiagramLineBytes + x)] = 0x00;
    image[size_t(6 * DiagramLineBytes + x)] = 0xFF;
  }
  image[7 * DiagramLineBytes] = 0x80;
  image[8 * DiagramLineBytes - 1] = 0x01;
  return image;
}

struct Decoded {
  bool Ok = false;
  uint32_t Width = 0, Height = 0;
  uint8_t BitDepth = 0, ColorType = 0;
  Bytes Grey; // one byte per pixel, 0 or 255
};

Decoded Decode(const Bytes& png) {
  Decoded out;
  spng_ctx* ctx = spng_ctx_new(0);
  spng_ihdr header = {};
  size_t size = 0;
  if (spng_set_png_buffer(ctx, png.data(), png.size()) == 0 && spng_get_ihdr(ctx, &header) == 0 &&
      spng_decoded_image_size(ctx, SPNG_FMT_G8, &size) == 0) {
    out.Grey.resize(size);
    out.Ok = spng_decode_image(ctx, out.Grey.data(), size, SPNG_FMT_G8, 0) == 0;
    out.Width = header.width;
    out.Height = header.height;
    out.BitDepth = header.bit_depth;
    out.ColorType = header.color_type;
  }
  spng_ctx_free(ctx);
  return out;
}

bool WhiteAt(const Bytes& image, int x, int y) {
  return (image[size_t(y * DiagramLineBytes + x / 8)] >> (7 - x % 8) & 1) != 0;
}

class PngScale : public testing::TestWithParam<int> {};

TEST_P(PngScale, DecodesToThePictureEnlargedPixelByPixel) {
  const int scale = GetParam();
  const Bytes image = SamplePicture();
  Bytes png;
  std::string why;
  ASSERT_TRUE(EncodePng(image.data(), scale, png, why)) << why;
  const Decoded got = Decode(png);
  ASSERT_TRUE(got.Ok);
  const uint32_t side = uint32_t(640 * scale);
  EXPECT_EQ(got.Width, side);
  EXPECT_EQ(got.Height, side);
  EXPECT_EQ(got.BitDepth, 1);
  EXPECT_EQ(got.ColorType, SPNG_COLOR_TYPE_GRAYSCALE);
  ASSERT_EQ(got.Grey.size(), size_t(side) * side);
  int wrong = 0;
  for (uint32_t y = 0; y < side; ++y)
    for (uint32_t x = 0; x < side; ++x) {
      const uint8_t want = WhiteAt(image, int(x) / scale, int(y) / scale) ? 255 : 0;
      if (got.Grey[size_t(y) * side + x] != want && ++wrong <= 3)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got.Grey[y * side + x]);
    }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, PngScale, testing::Values(1, 2, 3, 7, MaxPngScale));

TEST(PngWriter, RefusesScalesOutsideTheRange) {
  const Bytes image = SamplePicture();
  for (int scale : {0, -1, MaxPngScale + 1}) {
    Bytes png = {1, 2, 3};
    std::string why;
    EXPECT_FALSE(EncodePng(image.data(), scale, png, why)) << scale;
    EXPECT_TRUE(png.empty());
    EXPECT_FALSE(why.empty());
  }
}

} // namespace
