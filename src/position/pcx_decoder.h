// Decoding a saved diagram's PCX file into its pixels: a 640 x 640 picture of 1 bit per pixel
// in one plane, run-length encoded, as the export writes it and as other writers (Pillow, for
// one) write the same pixels. Every header field the decoding relies on is checked, and every
// run against the end of its scan line and of the file; a file that breaks any of this is
// refused with a message that names the field or the scan line and byte.
#pragma once
#include "position/position_text.h"

#include <cstddef>
#include <cstdint>

constexpr int PcxHeaderSize = 128;
constexpr int DiagramSize = 640;    // pixels across and down
constexpr int DiagramRowBytes = 80; // bytes of one line of pixels
constexpr int DiagramPixelBytes = DiagramSize * DiagramRowBytes;

// True when the bytes start like a PCX file: the ZSoft mark 10, a known version (0, 2, 3, 4 or
// 5) and run-length encoding; also a file cut short after these three bytes, which the decoder
// then refuses as such.
bool IsPcxHeader(const uint8_t* data, size_t size);

// Decodes the file into pixels (640 lines of 80 bytes, 1 = white, bit 7 the leftmost pixel).
// On failure error.Message says why and pixels may hold part of the picture.
//
// What is accepted: any known version, any palette (a 1-bit picture is black and white, as
// the readers of the format take it), lines longer than 80 bytes (their pad bytes are passed
// over), runs of any length up to the end of their line. What is refused: another kind of
// file, another size, depth or number of planes, a run that reaches across the end of a scan
// line (every writer of the format ends its runs there, and the format's readers restart at
// every line), a file that ends before the last line, and bytes after it.
bool DecodeDiagramPcx(const uint8_t* data, size_t size, uint8_t* pixels, PositionError& error);
