// The PCX decoder of saved diagrams. Header checks first, each with its own message; then the
// scan lines, decoded straight into the picture when they are 80 bytes long (the usual case)
// and through a line buffer when the header declares padded lines. Lines of 80 bytes take a fast
// way with fewer checks where the file surely holds all of the line; a line it cannot decode is
// decoded again by the careful way, which alone gives the messages.
#include "position/pcx_decoder.h"

#include "position/picture_lines.h"

#include <cstdio>
#include <cstring>

namespace {

uint16_t Word(const uint8_t* data, int at) {
  return uint16_t(data[at] | data[at + 1] << 8);
}

bool KnownVersion(uint8_t version) {
  return version == 0 || version == 2 || version == 3 || version == 4 || version == 5;
}

// How far a scan line may be padded beyond the bytes its pixels take: far more than any writer
// pads a line to, and small enough for the line buffer.
constexpr int MaxLinePad = 1024;
// The longest scan line: three planes of the widest picture taken, padded.
constexpr int MaxLineBytes = 3 * (MaxPictureWidth + MaxLinePad);
// The most file bytes the fast way reads for one line of 80 bytes: two for every pixel byte.
constexpr size_t FastLineReach = 2 * DiagramRowBytes;
// The most bytes it writes behind the line: a run of 63 from its last byte, in 16-byte stores.
constexpr int FastLineSpill = 64;
// Spilling into the next line of the picture stays within that line.
static_assert(FastLineSpill <= DiagramRowBytes);
uint8_t LineBuffer[MaxLineBytes + FastLineSpill];

// Every byte repeated 16 times, for storing runs a whole row at a time.
struct Repeats {
  alignas(16) uint8_t Of[256][16];
};
constexpr Repeats MakeRepeats() {
  Repeats r{};
  for (int v = 0; v < 256; ++v)
    for (int k = 0; k < 16; ++k)
      r.Of[v][k] = uint8_t(v);
  return r;
}
constexpr Repeats RunBytes = MakeRepeats();

// Decodes one line of 80 bytes into out from data[at..at + FastLineReach), which must be there.
// Returns the position after the line, or 0 where it meets a run of no bytes or one across the
// end of the line, which DecodeLine then decodes again byte by byte. Every code gives at least
// one pixel byte and takes at most two file bytes, so the line is read within the reach. A run
// across the end is found once the line is done; runs are stored 16 bytes at a time, so out
// needs room for FastLineSpill bytes behind the line.
//
// A pixel byte and a run take the same few steps: the row of 16 copies of the value stored and
// the count added. Only a run of no bytes or of more than 16, rare in a saved diagram, goes
// aside. (Computing the kind of code without any branch is slower: each code would then wait
// for the one before it to be read.)
size_t DecodeLineFast(const uint8_t* data, size_t at, uint8_t* out) {
  unsigned filled = 0;
  while (filled < unsigned(DiagramRowBytes)) {
    const unsigned code = data[at];
    const unsigned run = code >= 0xC0 ? 1u : 0u; // a run code, with its value after it
    const unsigned count = run != 0 ? code & 0x3Fu : 1u;
    const uint8_t* repeated = RunBytes.Of[data[at + run]];
    std::memcpy(out + filled, repeated, 16);
    if (count - 1u >= 16u) [[unlikely]] {
      if (count == 0) return 0;
      for (unsigned k = 16; k < count; k += 16)
        std::memcpy(out + filled + k, repeated, 16);
    }
    filled += count;
    at += 1 + run;
  }
  return filled == unsigned(DiagramRowBytes) ? at : 0;
}

// Decodes one scan line of length bytes into out from data[at..size). Returns the position after
// the line, or 0 on failure with error set; line counts from 0 for the message, of lines. Lines of
// 80 bytes take the fast way first where the file reaches far enough. Runs are stored in whole
// words, so out needs room for FastLineSpill bytes behind the line.
size_t DecodeLine(const uint8_t* data, size_t size, size_t at, uint8_t* out, int length, int line,
                  int lines, PositionError& error) {
  if (length == DiagramRowBytes && size - at >= FastLineReach)
    if (const size_t end = DecodeLineFast(data, at, out)) return end;
  int filled = 0;
  while (filled < length) {
    if (at >= size) {
      RefusePicture(error, "the file is cut short: it ends in scan line %d of %d", line + 1, lines);
      return 0;
    }
    const uint8_t code = data[at];
    if (code < 0xC0) {
      out[filled++] = code;
      ++at;
      continue;
    }
    const int count = code & 0x3F;
    if (at + 1 >= size) {
      RefusePicture(error, "the file is cut short: it ends inside a run in scan line %d of %d",
                    line + 1, lines);
      return 0;
    }
    if (filled + count > length) {
      RefusePicture(
          error,
          "a run of %d bytes at byte %zu reaches across the end of scan line %d (%d bytes "
          "left in it): the file is damaged or not a saved diagram",
          count, at, line + 1, length - filled);
      return 0;
    }
    uint64_t word;
    std::memset(&word, data[at + 1], sizeof word);
    for (int k = 0; k < count; k += 8)
      std::memcpy(out + filled + k, &word, sizeof word);
    filled += count;
    at += 2;
  }
  return at;
}

// The lightness of colour k of the header's palette, for telling the lighter of two colours.
int Lightness(const uint8_t* data, int k) {
  const uint8_t* c = data + 16 + 3 * k;
  return 299 * c[0] + 587 * c[1] + 114 * c[2];
}

// Whether the header's palette makes a 1-bit picture's 0 the lighter colour: then a bit 1 is
// black. Two colours of the same lightness say nothing (Pillow writes both black), and the bits
// are taken as the format's readers take them, 1 white.
bool InvertedPalette(const uint8_t* data) {
  return Lightness(data, 0) > Lightness(data, 1);
}

// What may follow the last scan line: nothing, or the 256-colour palette (the byte 12 and 768
// bytes of colours) that many writers append to any picture, and after either bytes 1Ah up to a
// multiple of 128 bytes, as old writers padded their files. palette is set to the palette's
// colours where there is one.
bool CheckTrailing(const uint8_t* data, size_t size, size_t at, const uint8_t*& palette,
                   PositionError& error) {
  palette = nullptr;
  size_t end = at;
  if (size - at >= 769 && data[at] == 0x0C) {
    palette = data + at + 1;
    end = at + 769;
  }
  bool padded = size == end || (size - end < 128 && size % 128 == 0);
  for (size_t i = end; padded && i < size; ++i)
    padded = data[i] == 0x1A;
  if (padded) return true;
  return RefusePicture(
      error, "%zu bytes follow the last scan line: the file is damaged or not a saved diagram",
      size - at);
}

// A 1-bit picture of 640 x 640 pixels, the saved diagram itself: decoded straight into pixels.
bool DecodeDiagramLines(const uint8_t* data, size_t size, int lineBytes, uint8_t* pixels,
                        PositionError& error) {
  size_t at = PcxHeaderSize;
  for (int line = 0; line < DiagramSize; ++line) {
    uint8_t* row = pixels + DiagramRowBytes * line;
    if (lineBytes == DiagramRowBytes && line < DiagramSize - 1) {
      // A run's last store may spill into the next line, which is decoded over it.
      at = DecodeLine(data, size, at, row, lineBytes, line, DiagramSize, error);
      if (at == 0) return false;
    } else {
      at = DecodeLine(data, size, at, LineBuffer, lineBytes, line, DiagramSize, error);
      if (at == 0) return false;
      std::memcpy(row, LineBuffer, DiagramRowBytes);
    }
  }
  const uint8_t* palette;
  if (!CheckTrailing(data, size, at, palette, error)) return false;
  if (InvertedPalette(data))
    for (int i = 0; i < DiagramPixelBytes; ++i)
      pixels[i] = uint8_t(~pixels[i]);
  return true;
}

uint32_t Colors[MaxPictureWidth];

// Any other picture taken: 1 bit in one plane enlarged, 8 bits in one plane (with the palette
// after the pixels) or in three (red, green and blue, one plane after the other in each line).
// The lines are decoded twice: first to find the end of the pixels and the palette there, then
// into colours for the picture's lines.
bool DecodeOtherLines(const uint8_t* data, size_t size, int bits, int planes, int lineBytes,
                      PictureLines& lines, PositionError& error) {
  const int length = lineBytes * planes;
  size_t at = PcxHeaderSize;
  for (int y = 0; y < lines.Height; ++y) {
    at = DecodeLine(data, size, at, LineBuffer, length, y, lines.Height, error);
    if (at == 0) return false;
  }
  const uint8_t* palette;
  if (!CheckTrailing(data, size, at, palette, error)) return false;
  uint32_t color[256];
  if (bits == 1) {
    const bool inverted = InvertedPalette(data);
    color[0] = inverted ? OpaqueWhite : OpaqueBlack;
    color[1] = inverted ? OpaqueBlack : OpaqueWhite;
  } else if (planes == 1) {
    if (palette == nullptr)
      return RefusePicture(error,
                           "the PCX picture of 8 bits has no palette after its pixels (the byte 12 "
                           "and 768 bytes of colours)");
    for (int i = 0; i < 256; ++i)
      color[i] = 0xFF000000u | uint32_t(palette[3 * i]) << 16 | uint32_t(palette[3 * i + 1]) << 8 |
                 palette[3 * i + 2];
  }
  at = PcxHeaderSize;
  for (int y = 0; y < lines.Height; ++y) {
    at = DecodeLine(data, size, at, LineBuffer, length, y, lines.Height, error);
    const uint8_t* line = LineBuffer;
    if (bits == 1)
      for (int x = 0; x < lines.Width; ++x)
        Colors[x] = color[(line[x >> 3] >> (7 - (x & 7))) & 1];
    else if (planes == 1)
      for (int x = 0; x < lines.Width; ++x)
        Colors[x] = color[line[x]];
    else
      for (int x = 0; x < lines.Width; ++x)
        Colors[x] = 0xFF000000u | uint32_t(line[x]) << 16 | uint32_t(line[lineBytes + x]) << 8 |
                    line[2 * lineBytes + x];
    if (!TakePictureLine(lines, y, Colors, error)) return false;
  }
  return true;
}

} // namespace

bool IsPcxHeader(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 10 && KnownVersion(data[1]);
}

bool DecodeDiagramPcx(const uint8_t* data, size_t size, uint8_t* pixels, PositionError& error) {
  if (size > 0 && data[0] != 10)
    return RefusePicture(error, "not a PCX picture: the file does not start with the byte 10");
  if (size < PcxHeaderSize)
    return RefusePicture(
        error, "the file is too short for a PCX picture: %zu bytes, the header alone has %d", size,
        PcxHeaderSize);
  if (!KnownVersion(data[1]))
    return RefusePicture(error, "not a PCX picture of a known version: version byte %d", data[1]);
  if (data[2] != 1)
    return RefusePicture(error, "the PCX picture is not run-length encoded (encoding byte %d)",
                         data[2]);
  const int bits = data[3], planes = data[65];
  if (!(bits == 1 && planes == 1) && !(bits == 8 && (planes == 1 || planes == 3)))
    return RefusePicture(
        error,
        "the picture has %d bit%s per pixel in %d plane%s; a saved diagram has 1 bit in 1 "
        "plane (or 8 bits in 1 or 3 planes, all pixels black or white)",
        bits, bits == 1 ? "" : "s", planes, planes == 1 ? "" : "s");
  const int xMin = Word(data, 4), yMin = Word(data, 6), xMax = Word(data, 8), yMax = Word(data, 10);
  if (xMax < xMin || yMax < yMin)
    return RefusePicture(error, "the PCX header gives no picture: x %d..%d, y %d..%d", xMin, xMax,
                         yMin, yMax);
  PictureLines lines;
  if (!BeginPictureLines(lines, "PCX", uint32_t(xMax - xMin + 1), uint32_t(yMax - yMin + 1), pixels,
                         error))
    return false;
  const int lineBytes = Word(data, 66), needed = (lines.Width * bits + 7) / 8;
  if (lineBytes < needed || lineBytes > needed + MaxLinePad)
    return RefusePicture(
        error,
        "the PCX header gives %d bytes per scan line; %d pixels of %d bit%s take %d (lines "
        "padded by at most %d bytes are accepted)",
        lineBytes, lines.Width, bits, bits == 1 ? "" : "s", needed, MaxLinePad);
  if (bits == 1 && lines.Scale == 1)
    return DecodeDiagramLines(data, size, lineBytes, pixels, error);
  return DecodeOtherLines(data, size, bits, planes, lineBytes, lines, error);
}
