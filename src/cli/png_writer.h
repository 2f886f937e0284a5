// PNG pictures of a diagram, encoded by libspng: 1-bit greyscale (0 black, 1 white), each pixel
// of the composed 640 x 640 diagram enlarged to a square of scale x scale pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int MaxPngScale = 16; // 10,240 x 10,240 pixels, enough for any printer

// Encodes the composed diagram (640 lines of 80 bytes, bit 7 the leftmost pixel, 1 = white)
// into png. False, with why saying what the library refused, when encoding failed.
bool EncodePng(const uint8_t* image, int scale, std::vector<uint8_t>& png, std::string& why);
