// Decoding a saved diagram's PCX file into its pixels: a 640 x 640 picture of 1 bit per pixel
// in one plane, run-length encoded, as the export writes it and as other writers (Pillow,
// netpbm, ImageMagick, GIMP) write the same pixels, also with 8 bits in one plane or in three
// and enlarged by a whole factor. Every header field the decoding relies on is checked, and
// every run against the end of its scan line and of the file; a file that breaks any of this is
// refused with a message that names the field or the scan line and byte.
#pragma once
#include "export/diagram_export.h"
#include "position/position_text.h"

#include <cstddef>
#include <cstdint>

constexpr int PcxHeaderSize = 128;
// The picture that the export composes (diagram_export.h), as the decoders fill it.
constexpr int DiagramSize = DiagramLines;         // pixels across and down
constexpr int DiagramRowBytes = DiagramLineBytes; // bytes of one line of pixels
static_assert(DiagramRowBytes * 8 == DiagramSize, "the picture is square");
constexpr int DiagramPixelBytes = DiagramSize * DiagramRowBytes;

// True when the bytes start like a PCX file: the ZSoft mark 10 and a known version (0, 2, 3, 4
// or 5), with the encoding byte after them; also a file cut short after these three bytes, or
// one not run-length encoded, which the decoder then refuses as such.
bool IsPcxHeader(const uint8_t* data, size_t size);

// Decodes the file into pixels (640 lines of 80 bytes, 1 = white, bit 7 the leftmost pixel).
// On failure error.Message says why and pixels may hold part of the picture.
//
// What is accepted: any known version; a 1-bit picture in black and white, 0 black unless the
// header's palette makes colour 0 the lighter one (then the bits are taken the other way);
// pictures of 8 bits in one plane (with the palette after the pixels) or in three (red, green,
// blue) whose pixels are all pure black or pure white; any of these enlarged by a whole factor
// up to 16 whose blocks are each of one colour; lines longer than they need (their pad bytes
// are passed over); runs of any length up to the end of their line; after the pixels, the
// 256-colour palette that many writers append and bytes 1Ah padding the file to a multiple of
// 128 bytes. What is refused: another kind of file, another size, depth or number of planes, a
// grey or coloured pixel, a block of two colours, a run that reaches across the end of a scan
// line (every writer of the format ends its runs there, and the format's readers restart at
// every line), a file that ends before the last line, and other bytes after it.
bool DecodeDiagramPcx(const uint8_t* data, size_t size, uint8_t* pixels, PositionError& error);
