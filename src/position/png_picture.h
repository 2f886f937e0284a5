// PNG pictures of a saved diagram: the PNG files that diagram render writes (1-bit greyscale,
// at any --scale) and those other programs make of the same picture (greyscale, palette or
// colour, 8 or 16 bits), whose pixels are all pure black or pure white, at 640 x 640 or
// enlarged by a whole factor. The decoding is libspng's; a build without libspng links a
// stand-in that refuses every PNG by name.
#pragma once
#include "position/position_text.h"

#include <cstddef>
#include <cstdint>

// True when the bytes start like a PNG file (its signature's first four bytes, so that a file
// cut short within the signature is still refused as a PNG).
inline bool IsPngSignature(const uint8_t* data, size_t size) {
  return size >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
}

// Decodes the PNG file into the diagram's pixels (640 lines of 80 bytes, 1 = white, bit 7 the
// leftmost pixel). On failure error.Message says why (naming the file a PNG picture) and
// pixels may hold part of the picture.
bool DecodeDiagramPng(const uint8_t* data, size_t size, uint8_t* pixels, PositionError& error);
