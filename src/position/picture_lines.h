// Pictures that other programs made of a saved diagram, taken line by line into its 640 x 640
// pixels: a picture of 8 or 24 bits whose pixels are only pure black and pure white, at the
// diagram's size or enlarged by a whole factor (each pixel an N x N block of one colour). The
// readers of the picture formats decode a line into colours and hand it over; anything that
// is not such a picture (a grey pixel, a block of two colours, another size) is refused with
// the pixel or the size named.
#pragma once
#include "position/position_text.h"

#include <cstdint>

// The largest enlargement taken: diagram render writes PNG files up to 16 times the size.
constexpr int MaxPictureScale = 16;
constexpr int MaxPictureWidth = 640 * MaxPictureScale;

// Colours of pixels as 0xAARRGGBB, alpha 0xFF for an opaque pixel.
constexpr uint32_t OpaqueBlack = 0xFF000000u, OpaqueWhite = 0xFFFFFFFFu;

struct PictureLines {
  const char* Kind; // "PCX" or "PNG", for the messages
  int Width, Height, Scale;
  uint8_t* Pixels; // 640 lines of 80 bytes, 1 = white, bit 7 the leftmost pixel
};

// Checks the size (width x height must be 640 x 640 times a whole factor up to 16) and makes
// lines ready to take the picture into pixels. False with the message otherwise.
bool BeginPictureLines(PictureLines& lines, const char* kind, uint32_t width, uint32_t height,
                       uint8_t* pixels, PositionError& error);

// Sets the message of a refused picture, printf-style; returns false, for returning at once.
__attribute__((format(printf, 2, 3))) bool RefusePicture(PositionError& error, const char* format,
                                                         ...);

// Takes line y (from 0, in order) of Width colours. False with the message at the first pixel
// that is neither pure black nor pure white, or that differs from the rest of its block.
bool TakePictureLine(PictureLines& lines, int y, const uint32_t* colors, PositionError& error);
