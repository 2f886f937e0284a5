// Stroked fonts: the ten font files in the font folder, the loader, the size table and the
// stroke interpreter that draws a character as pen moves and lines from its origin.
//
// File layout as read (n = CharCount, little-endian): 128 bytes not read, the 16-byte header at
// 128, n 16-bit stroke offsets at 144, n widths at 144 + 2n, the stroke data to the end of the
// file. A stroke record is two bytes: bits 0-6 of each are the x and y offsets (7-bit two's
// complement, y positive upward), bit 7 of the second byte selects line (set) or move (clear),
// and 00h 00h ends the character.
//
// The loader checks the whole file before it keeps anything: a file that cannot be read, is
// shorter than its header and tables, claims characters past code 255, or has a character whose
// stroke list leaves the stroke data before its end record, loads nothing. Nothing read from a
// file can therefore make the interpreter reach outside CharOffsets, CharWidths or StrokeData.
#include "graphics/stroked_font.h"

#include <cstring>
#include <string_view>

#include "graphics/lines.h"
#include "graphics/text.h"
#include "platform/files/dos_files.h"
#include "platform/machine/runtime.h"

namespace {
template <int Max, size_t N> constexpr ShortString<Max> Literal(const char (&text)[N]) {
  static_assert(N - 1 <= size_t(Max));
  ShortString<Max> s{};
  s.Bytes[0] = uint8_t(N - 1);
  for (size_t k = 0; k + 1 < N; ++k)
    s.Bytes[k + 1] = uint8_t(text[k]);
  return s;
}
} // namespace

ShortString<255> FontDirectory = Literal<255>("d:\\tp\\bgi\\");

const ShortString<8> FontFileNames[10] = {
    Literal<8>("TRIP.CHR"), Literal<8>("LITT.CHR"), Literal<8>("SANS.CHR"), Literal<8>("GOTH.CHR"),
    Literal<8>("SCRI.CHR"), Literal<8>("SIMP.CHR"), Literal<8>("TSCR.CHR"), Literal<8>("LCOM.CHR"),
    Literal<8>("EURO.CHR"), Literal<8>("A710.CHR"),
};

const SizeEntry SizeTable[11] = {
    {16, 16, 16, 16}, {9, 16, 9, 16},   {10, 16, 10, 16}, {12, 16, 12, 16},
    {16, 16, 16, 16}, {21, 16, 21, 16}, {26, 16, 26, 16}, {32, 16, 32, 16},
    {40, 16, 40, 16}, {48, 16, 48, 16}, {64, 16, 64, 16},
};

uint16_t CharOffsets[256];
uint8_t* StrokeData = nullptr;
uint16_t StrokeDataSize = 0;
bool FontLoaded = false;

constexpr uint32_t HeaderOffset = 128;
constexpr uint32_t TablesOffset = HeaderOffset + sizeof(FontHeaderRecord);

static void ReleaseStrokeData() {
  if (FontLoaded) HeapFree(StrokeData, StrokeDataSize);
  StrokeData = nullptr;
  StrokeDataSize = 0;
  FontLoaded = false;
}

// Reads exactly count bytes or reports failure.
static bool ReadExactly(DosFile& file, void* buffer, uint32_t count) {
  uint32_t got = 0;
  return FileRead(file, buffer, count, got) == DosOk && got == count;
}

// True when the stroke list starting at offset ends with its 00h 00h record inside the block.
static bool StrokeListEnds(const uint8_t* data, uint32_t size, uint32_t offset) {
  for (uint32_t p = offset; p + 1 < size; p += 2)
    if (data[p] == 0 && data[p + 1] == 0) return true;
  return false;
}

// The file checks and reads; on success header, offsets, widths and the block are kept.
static bool ReadFontFile(DosFile& file) {
  uint32_t size = 0;
  if (FileSize(file, size) != DosOk) return false;
  // Offsets and the block size are 16-bit: a longer file cannot be addressed.
  if (size < TablesOffset || size > 0xFFFF) return false;

  FontHeaderRecord header;
  if (FileSeek(file, HeaderOffset) != DosOk) return false;
  if (!ReadExactly(file, &header, sizeof header)) return false;
  const uint32_t first = header.FirstChar;
  const uint32_t count = header.CharCount;
  if (first + count > 256) return false;
  if (size < TablesOffset + 3 * count) return false;

  uint8_t offsetBytes[2 * 256];
  uint8_t widths[256];
  if (!ReadExactly(file, offsetBytes, 2 * count)) return false;
  if (!ReadExactly(file, widths, count)) return false;

  const uint32_t blockSize = size - TablesOffset - 3 * count;
  uint8_t* block = static_cast<uint8_t*>(HeapGet(blockSize));
  if (!ReadExactly(file, block, blockSize)) {
    HeapFree(block, blockSize);
    return false;
  }
  uint16_t offsets[256];
  for (uint32_t k = 0; k < count; ++k) {
    offsets[k] = uint16_t(offsetBytes[2 * k] | (offsetBytes[2 * k + 1] << 8));
    if (!StrokeListEnds(block, blockSize, offsets[k])) {
      HeapFree(block, blockSize);
      return false;
    }
  }

  FontHeader = header;
  for (uint32_t k = 0; k < count; ++k) {
    CharOffsets[first + k] = offsets[k];
    CharWidths[first + k] = widths[k];
  }
  StrokeData = block;
  StrokeDataSize = uint16_t(blockSize);
  FontLoaded = true;
  return true;
}

// The path of the font file being opened: the folder followed directly by the file name. A
// fixed buffer, so that the stroke block stays the only heap memory a load takes.
static char FontPath[255 + 8];

bool LoadStrokedFont(const ShortString<8>& name) {
  ReleaseStrokeData();
  const size_t folderLength = FontDirectory.Length();
  std::memcpy(FontPath, FontDirectory.Ptr() + 1, folderLength);
  std::memcpy(FontPath + folderLength, name.Ptr() + 1, name.Length());
  const std::string_view path(FontPath, folderLength + name.Length());

  bool loaded = false;
  DosFile file;
  if (FileOpenData(path, file) == DosOk) {
    loaded = ReadFontFile(file);
    FileClose(file);
  }
  if (!loaded) {
    // An unusable file leaves an empty font: nothing to draw, nothing to measure.
    std::memset(&FontHeader, 0, sizeof FontHeader);
    std::memset(CharWidths, 0, sizeof CharWidths);
  }
  return loaded;
}

void MovePen(int16_t x, int16_t y) {
  PenX = x;
  PenY = y;
}

void LineToPen(int16_t x, int16_t y) {
  DrawLine(PenX, PenY, x, y);
  PenX = x;
  PenY = y;
}

void RotateOffset(int16_t& dx, int16_t& dy) {
  const int16_t t = dx;
  dx = int16_t(-dy);
  dy = t;
}

// A 7-bit two's-complement offset: 0..63 as they are, 64..127 meaning -64..-1.
static int16_t SevenBitOffset(uint8_t b) {
  const int16_t v = int16_t(b & 0x7F);
  return v >= 64 ? int16_t(v - 128) : v;
}

void DrawStrokedChar(uint8_t c) {
  if (!FontLoaded) return;
  const unsigned first = FontHeader.FirstChar;
  if (c < first || c >= first + FontHeader.CharCount) return;
  const int16_t x0 = PenX;
  const int16_t y0 = PenY;
  // The loader made sure the list ends inside the block; the bound is kept all the same.
  for (uint32_t p = CharOffsets[c]; p + 1 < StrokeDataSize; p += 2) {
    const uint8_t b1 = StrokeData[p];
    const uint8_t b2 = StrokeData[p + 1];
    if (b1 == 0 && b2 == 0) break;
    // Scaled offsets are kept in 8 bits: at sizes 8 to 10 the largest offsets wrap around
    // (63 at size 10 gives 252, which becomes -4), as the 8-bit arithmetic implies.
    int16_t dx = int8_t(SevenBitOffset(b1) * MultX / DivX);
    int16_t dy = int8_t(SevenBitOffset(b2) * MultY / DivY);
    if ((TextDirection & 0xFF) != 0) RotateOffset(dx, dy);
    const int16_t x = int16_t(x0 + dx);
    const int16_t y = int16_t(y0 - dy);
    if (b2 & 0x80)
      LineToPen(x, y);
    else
      MovePen(x, y);
  }
}
