// The PCX decoder of saved diagrams. Header checks first, each with its own message; then the
// scan lines, decoded straight into the picture when they are 80 bytes long (the usual case)
// and through a line buffer when the header declares padded lines. Lines of 80 bytes take a fast
// way with fewer checks where the file surely holds all of the line; a line it cannot decode is
// decoded again by the careful way, which alone gives the messages.
#include "position/pcx_decoder.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

uint16_t Word(const uint8_t* data, int at) {
  return uint16_t(data[at] | data[at + 1] << 8);
}

__attribute__((format(printf, 2, 3))) bool Fail(PositionError& error, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(error.Message, sizeof error.Message, format, args);
  va_end(args);
  return false;
}

bool KnownVersion(uint8_t version) {
  return version == 0 || version == 2 || version == 3 || version == 4 || version == 5;
}

// The longest scan line accepted: far more than any writer pads a 640-pixel line to, and small
// enough for the line buffer.
constexpr int MaxLineBytes = 1024;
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
// the line, or 0 on failure with error set; line counts from 0 for the message. Lines of 80 bytes
// take the fast way first where the file reaches far enough. Runs are stored in whole words, so
// out needs room for FastLineSpill bytes behind the line.
size_t DecodeLine(const uint8_t* data, size_t size, size_t at, uint8_t* out, int length, int line,
                  PositionError& error) {
  if (length == DiagramRowBytes && size - at >= FastLineReach)
    if (const size_t end = DecodeLineFast(data, at, out)) return end;
  int filled = 0;
  while (filled < length) {
    if (at >= size) {
      Fail(error, "the file is cut short: it ends in scan line %d of 640", line + 1);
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
      Fail(error, "the file is cut short: it ends inside a run in scan line %d of 640", line + 1);
      return 0;
    }
    if (filled + count > length) {
      Fail(error,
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

} // namespace

bool IsPcxHeader(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 10 && KnownVersion(data[1]) && data[2] == 1;
}

bool DecodeDiagramPcx(const uint8_t* data, size_t size, uint8_t* pixels, PositionError& error) {
  if (size > 0 && data[0] != 10)
    return Fail(error, "not a PCX picture: the file does not start with the byte 10");
  if (size < PcxHeaderSize)
    return Fail(error,
                "the file is too short for a PCX picture: %zu bytes, the header alone has %d", size,
                PcxHeaderSize);
  if (!KnownVersion(data[1]))
    return Fail(error, "not a PCX picture of a known version: version byte %d", data[1]);
  if (data[2] != 1)
    return Fail(error, "the PCX picture is not run-length encoded (encoding byte %d)", data[2]);
  const int bits = data[3], planes = data[65];
  if (bits != 1 || planes != 1)
    return Fail(error,
                "the picture has %d bit%s per pixel in %d plane%s; a saved diagram has 1 bit in 1 "
                "plane",
                bits, bits == 1 ? "" : "s", planes, planes == 1 ? "" : "s");
  const int xMin = Word(data, 4), yMin = Word(data, 6), xMax = Word(data, 8), yMax = Word(data, 10);
  if (xMax < xMin || yMax < yMin)
    return Fail(error, "the PCX header gives no picture: x %d..%d, y %d..%d", xMin, xMax, yMin,
                yMax);
  const int width = xMax - xMin + 1, height = yMax - yMin + 1;
  if (width != DiagramSize || height != DiagramSize)
    return Fail(error, "the picture is %d x %d pixels; a saved diagram is 640 x 640", width,
                height);
  const int lineBytes = Word(data, 66);
  if (lineBytes < DiagramRowBytes || lineBytes > MaxLineBytes)
    return Fail(error,
                "the PCX header gives %d bytes per scan line; 640 pixels take 80 (lines padded to "
                "at most %d are accepted)",
                lineBytes, MaxLineBytes);

  size_t at = PcxHeaderSize;
  for (int line = 0; line < DiagramSize; ++line) {
    uint8_t* row = pixels + DiagramRowBytes * line;
    if (lineBytes == DiagramRowBytes && line < DiagramSize - 1) {
      // A run's last store may spill into the next line, which is decoded over it.
      at = DecodeLine(data, size, at, row, lineBytes, line, error);
      if (at == 0) return false;
    } else {
      at = DecodeLine(data, size, at, LineBuffer, lineBytes, line, error);
      if (at == 0) return false;
      std::memcpy(row, LineBuffer, DiagramRowBytes);
    }
  }
  if (at != size)
    return Fail(error,
                "%zu bytes follow the last scan line: the file is damaged or not a saved "
                "diagram",
                size - at);
  return true;
}
