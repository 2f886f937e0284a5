// The cell catalogue: composed through the export (ComposeDiagram over a few boards that hold
// every content on both shades; for the earlier design's pieces with its image set in memory
// in place of pieces.bit), indexed by a hash of each cell's interior, and matched cell by
// cell with the outline rules.
//
// The interior (lines 2..77, pixels 2..77) is what no outline ever touches, so a picture's cell
// shows its content's interior unchanged: the hash of the interior finds the candidates, and an
// exact comparison of all 80 lines decides. On the 2-pixel border a pixel may differ from the
// content only where an outline blackened it; each such pixel requires its side (a corner pixel
// one of its two sides), and a side can only carry an outline where the whole strip is black.
#include "position/cell_catalogue.h"

#include "export/diagram_export.h"
#include "export/images.h"
#include "platform/files/dos_files.h"
#include "platform/files/file_identity.h"
#include "position/earlier_pieces.h"
#include "position/message_catalogue.h"

#include <bit>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(std::endian::native == std::endian::little,
              "a cell's lines are taken as little-endian words");

namespace {

constexpr int CellLines = 80;
constexpr int CellBytes = 10;
constexpr int CellSize = CellLines * CellBytes;

// A line of a cell as two little-endian words: bytes 0..7 and bytes 8..9. Byte 0 holds pixels
// 0..7 (pixel 0 in bit 7), byte 9 pixels 72..79.
constexpr uint64_t LeftEdge = 0xC0;    // pixels 0 and 1, in the first word
constexpr uint16_t RightEdge = 0x0300; // pixels 78 and 79, in the second word
constexpr uint64_t InnerFirst = ~LeftEdge;
constexpr uint16_t InnerSecond = uint16_t(~RightEdge);

inline uint64_t First(const uint8_t* line) {
  uint64_t w;
  std::memcpy(&w, line, sizeof w);
  return w;
}
inline uint16_t Second(const uint8_t* line) {
  uint16_t w;
  std::memcpy(&w, line + 8, sizeof w);
  return w;
}

// Odd multipliers per line: the hash adds one product per word, so the lines are independent
// and the sum takes a few cycles a line.
struct HashKeys {
  uint64_t First[CellLines];
  uint64_t Second[CellLines];
};
constexpr HashKeys MakeKeys() {
  HashKeys keys{};
  uint64_t x = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < CellLines; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    keys.First[i] = x | 1;
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    keys.Second[i] = x | 1;
  }
  return keys;
}
constexpr HashKeys Keys = MakeKeys();

// The hash of a cell's interior, for finding candidates; the exact comparison decides. It takes
// every fifth line and, where characters are printed (bytes 4 and 5 of lines 24..55), every
// line: a character differs from the empty square only there.
uint64_t InteriorHash(const uint8_t* cell, int stride) {
  uint64_t a = 0, b = 0;
  for (int y = 2; y < CellLines - 2; y += 5) {
    const uint8_t* line = cell + stride * y;
    a += (First(line) & InnerFirst) * Keys.First[y];
    b += uint64_t(Second(line) & InnerSecond) * Keys.Second[y];
  }
  for (int y = 24; y < 56; ++y) {
    uint16_t glyph;
    std::memcpy(&glyph, cell + stride * y + 4, sizeof glyph);
    b += uint64_t(glyph) * Keys.First[y];
  }
  uint64_t h = a ^ (b + 0x632BE59BD9B4E019u);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDu;
  h ^= h >> 33;
  return h;
}

constexpr int TableSlots = 1024; // more than twice the entries of a shade
struct Slot {
  uint64_t Key;
  int16_t First; // -1: empty slot
};

constexpr uint32_t PiecesBytes = 150 * CellSize, GlyphsBytes = sizeof GlyphTable;

struct Catalogue {
  bool Ready;
  FileIdentity Pieces, Glyphs;
  // The bytes of the data files that the catalogue was composed from, read before it was.
  uint8_t PiecesCopy[PiecesBytes];
  uint8_t GlyphsCopy[GlyphsBytes];
  uint8_t Cells[2][CatalogueSize][CellSize]; // [shade][entry], 80 lines of 10 bytes
  uint8_t Behind[16]; // room for reading the last line of the last entry 16 bytes at a time
  int16_t Next[2][CatalogueSize]; // next entry with the same interior hash; -1 at the end
  Slot Table[2][TableSlots];
};
Catalogue Cat;

// The piece of image number p within a shade's block, less the 3 of empty squares.
Square PieceOfImage(int p) {
  return PieceSquare(uint8_t(p % PieceColorCount), uint8_t(p / PieceColorCount % PieceTypeCount),
                     uint8_t(p / (PieceColorCount * PieceTypeCount)));
}

// The first entry of the earlier design's pieces.
constexpr int EarlierFirst = 1 + CataloguePieces + 255;
static_assert(CataloguePieces == PieceImageCount);

// The square that catalogue entry n stands for.
Square EntrySquare(int n) {
  if (n == 0) return EmptySquare;
  if (n <= PieceImageCount) return PieceOfImage(n - 1);
  if (n < EarlierFirst) return CharacterSquare(uint8_t(n - PieceImageCount));
  return PieceOfImage(n - EarlierFirst);
}

// Entries are composed 32 to a board: entry first + k on row k / 4, in columns 2j and 2j + 1
// (j = k % 4), which are of opposite shades.
constexpr int EntriesPerBoard = 32;
uint8_t Picture[DiagramLines * DiagramLineBytes];

bool Fail(PositionError& error, const char* text) {
  SetErrorMessage(error, "%s", text);
  return false;
}

void Insert(int shade, int n) {
  const uint8_t* cell = Cat.Cells[shade][n];
  const uint64_t key = InteriorHash(cell, CellBytes);
  Cat.Next[shade][n] = -1;
  for (int s = int(key % TableSlots);; s = (s + 1) % TableSlots) {
    Slot& slot = Cat.Table[shade][s];
    if (slot.First < 0) {
      slot.Key = key;
      slot.First = int16_t(n);
      return;
    }
    if (slot.Key != key) continue;
    // The same interior hash: append in canonical order, unless an earlier entry draws the
    // very same cell (then it stands for this one).
    int16_t* link = &slot.First;
    while (*link >= 0) {
      if (std::memcmp(Cat.Cells[shade][*link], cell, CellSize) == 0) return;
      link = &Cat.Next[shade][*link];
    }
    *link = int16_t(n);
    return;
  }
}

// Composes the entries first .. end - 1 into the catalogue's cells with the export's images.
bool ComposeEntries(int first, int end) {
  Board board;
  for (int b = first; b < end; b += EntriesPerBoard) {
    for (auto& row : board.Squares)
      for (auto& s : row)
        s = EmptySquare;
    for (int k = 0; k < EntriesPerBoard && b + k < end; ++k)
      for (int c = 2 * (k % 4); c < 2 * (k % 4) + 2; ++c)
        board[k / 4][c] = EntrySquare(b + k);
    if (!ComposeDiagram(board, Picture)) return false;
    for (int k = 0; k < EntriesPerBoard && b + k < end; ++k)
      for (int c = 2 * (k % 4); c < 2 * (k % 4) + 2; ++c) {
        const int row = k / 4;
        const uint8_t* cell =
            Picture + DiagramLineBytes * CellLines * (BoardSize - 1 - row) + CellBytes * c;
        uint8_t* to = Cat.Cells[Shade(row, c)][b + k];
        for (int y = 0; y < CellLines; ++y)
          std::memcpy(to + CellBytes * y, cell + DiagramLineBytes * y, CellBytes);
      }
  }
  return true;
}

// The earlier design's image set, which the export reads in place of pieces.bit while its
// pieces are composed.
uint8_t EarlierImages[EarlierImageSetBytes];

bool Compose(PositionError& error) {
  if (!ComposeEntries(0, EarlierFirst))
    return Fail(error, "pieces.bit cannot be read completely (it must hold 150 images of 80 x "
                       "80 pixels, 120,000 bytes)");
  const CellImageMemory delivered = CellImagesInMemory;
  ComposeEarlierPieces(EarlierImages);
  CellImagesInMemory = CellImageMemory{EarlierImages, EarlierImageSetBytes};
  const bool earlier = ComposeEntries(EarlierFirst, CatalogueSize);
  CellImagesInMemory = delivered;
  if (!earlier) return Fail(error, "the pieces of the earlier design cannot be composed");
  for (int shade = 0; shade < 2; ++shade) {
    for (Slot& slot : Cat.Table[shade])
      slot.First = -1;
    for (int n = 0; n < CatalogueSize; ++n)
      Insert(shade, n);
  }
  return true;
}

// How a picture's cell differs from a content, gathered over its lines: the pixels white in the
// picture but black in the content (which no outline explains), and the pixels blackened, for
// the top two lines, the bottom two and the 76 lines between. Each line is taken as its 10
// bytes in the first word (bytes 0..7) and the second (bytes 8..9).
struct Difference {
  uint64_t WhiteA, BlackTopA, BlackBottomA, BlackMiddleA;
  uint16_t WhiteB, BlackTopB, BlackBottomB, BlackMiddleB;
};

#if defined(__SSE2__)
// The same 16 bytes at a time: both the picture and the catalogue hold more bytes behind
// every line, which the mask leaves out.
Difference Compare(const uint8_t* cell, int stride, const uint8_t* content) {
  const __m128i ten = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0);
  __m128i white = _mm_setzero_si128();
  __m128i black[3] = {white, white, white}; // top, bottom, middle
  auto take = [&](int y, __m128i& part) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell + stride * y));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(content + CellBytes * y));
    white = _mm_or_si128(white, _mm_andnot_si128(c, p));
    part = _mm_or_si128(part, _mm_andnot_si128(p, c));
  };
  take(0, black[0]);
  take(1, black[0]);
  for (int y = 2; y < CellLines - 2; ++y)
    take(y, black[2]);
  take(CellLines - 2, black[1]);
  take(CellLines - 1, black[1]);
  alignas(16) uint8_t bytes[4][16];
  _mm_store_si128(reinterpret_cast<__m128i*>(bytes[0]), _mm_and_si128(white, ten));
  for (int k = 0; k < 3; ++k)
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes[k + 1]), _mm_and_si128(black[k], ten));
  Difference d;
  d.WhiteA = First(bytes[0]), d.WhiteB = Second(bytes[0]);
  d.BlackTopA = First(bytes[1]), d.BlackTopB = Second(bytes[1]);
  d.BlackBottomA = First(bytes[2]), d.BlackBottomB = Second(bytes[2]);
  d.BlackMiddleA = First(bytes[3]), d.BlackMiddleB = Second(bytes[3]);
  return d;
}
#else
Difference Compare(const uint8_t* cell, int stride, const uint8_t* content) {
  Difference d = {};
  for (int y = 0; y < CellLines; ++y) {
    const uint8_t* p = cell + stride * y;
    const uint8_t* c = content + CellBytes * y;
    const uint64_t pa = First(p), ca = First(c);
    const uint16_t pb = Second(p), cb = Second(c);
    d.WhiteA |= pa & ~ca;
    d.WhiteB = uint16_t(d.WhiteB | (pb & ~cb));
    uint64_t& a = y < 2 ? d.BlackTopA : y >= CellLines - 2 ? d.BlackBottomA : d.BlackMiddleA;
    uint16_t& b = y < 2 ? d.BlackTopB : y >= CellLines - 2 ? d.BlackBottomB : d.BlackMiddleB;
    a |= ca & ~pa;
    b = uint16_t(b | (cb & ~pb));
  }
  return d;
}
#endif

// The outline side sets (bit m for side set m) that turn content into the picture's cell, or 0
// when none does. blackSides: the sides whose whole 2-pixel strip is black in the picture.
uint16_t OutlinesFor(const uint8_t* cell, int stride, const uint8_t* content, uint8_t blackSides) {
  const Difference d = Compare(cell, stride, content);
  // A pixel white in the picture and black in the content: no outline makes it white again;
  // a blackened pixel of the interior: no outline reaches there.
  if ((d.WhiteA | d.WhiteB) != 0) return 0;
  if ((d.BlackMiddleA & InnerFirst) != 0 || (d.BlackMiddleB & InnerSecond) != 0) return 0;
  // Each blackened pixel of the border requires its side; one in a corner, either side there.
  uint8_t required = 0;
  if ((d.BlackMiddleA & LeftEdge) != 0) required |= SideLeft;
  if ((d.BlackMiddleB & RightEdge) != 0) required |= SideRight;
  if ((d.BlackTopA & InnerFirst) != 0 || (d.BlackTopB & InnerSecond) != 0) required |= SideTop;
  if ((d.BlackBottomA & InnerFirst) != 0 || (d.BlackBottomB & InnerSecond) != 0)
    required |= SideBottom;
  const bool topLeft = (d.BlackTopA & LeftEdge) != 0, topRight = (d.BlackTopB & RightEdge) != 0;
  const bool bottomLeft = (d.BlackBottomA & LeftEdge) != 0;
  const bool bottomRight = (d.BlackBottomB & RightEdge) != 0;
  if ((required & ~blackSides) != 0) return 0;
  uint16_t sets = 0;
  for (int m = 0; m < 16; ++m) {
    if ((m & ~blackSides) != 0 || (m & required) != required) continue;
    if (topLeft && !(m & (SideTop | SideLeft))) continue;
    if (topRight && !(m & (SideTop | SideRight))) continue;
    if (bottomLeft && !(m & (SideBottom | SideLeft))) continue;
    if (bottomRight && !(m & (SideBottom | SideRight))) continue;
    sets = uint16_t(sets | 1u << m);
  }
  return sets;
}

// The sides whose 2-pixel strip is wholly black in the cell. The first white pixel found ends
// the look at a side, which for most cells is in its first line.
uint8_t BlackSides(const uint8_t* cell, int stride) {
  uint8_t sides = 0;
  const uint8_t* last = cell + stride * (CellLines - 2);
  if ((First(cell) | Second(cell) | First(cell + stride) | Second(cell + stride)) == 0)
    sides |= SideTop;
  if ((First(last) | Second(last) | First(last + stride) | Second(last + stride)) == 0)
    sides |= SideBottom;
  bool left = true, right = true;
  for (int y = 0; y < CellLines && (left || right); ++y) {
    const uint8_t* p = cell + stride * y;
    left = left && (First(p) & LeftEdge) == 0;
    right = right && (Second(p) & RightEdge) == 0;
  }
  return uint8_t(sides | (left ? SideLeft : 0) | (right ? SideRight : 0));
}

} // namespace

// Reads the first count bytes of the file; false when it cannot be read that far.
bool ReadStart(const char* name, uint8_t* bytes, uint32_t count) {
  DosFile file;
  if (FileOpenData(name, file) != DosOk) return false;
  uint32_t got = 0;
  const uint16_t result = FileRead(file, bytes, count, got);
  FileClose(file);
  return result == DosOk && got == count;
}

// Whether the data files still hold the bytes the catalogue was composed from: for files
// written so lately that their identity cannot tell (a folder just filled with them).
bool SameContent() {
  static uint8_t pieces[PiecesBytes], glyphs[GlyphsBytes];
  return ReadStart("pieces.bit", pieces, PiecesBytes) &&
         std::memcmp(pieces, Cat.PiecesCopy, PiecesBytes) == 0 &&
         ReadStart("bigfont.fon", glyphs, GlyphsBytes) &&
         std::memcmp(glyphs, Cat.GlyphsCopy, GlyphsBytes) == 0;
}

bool PrepareCatalogue(PositionError& error) {
  FileIdentity pieces, glyphs;
  if (!DataFileIdentityOf("pieces.bit", pieces))
    return Fail(error, "pieces.bit is missing: the reader needs the data files that made the "
                       "picture in the current folder or among the installed data files");
  if (!DataFileIdentityOf("bigfont.fon", glyphs))
    return Fail(error, "bigfont.fon is missing: the reader needs the data files that made the "
                       "picture in the current folder or among the installed data files");
  if (Cat.Ready && SameSettledFile(pieces, Cat.Pieces) && SameSettledFile(glyphs, Cat.Glyphs))
    return true;
  if (Cat.Ready && pieces.Size >= PiecesBytes && glyphs.Size >= GlyphsBytes && SameContent()) {
    Cat.Pieces = pieces;
    Cat.Glyphs = glyphs;
    return true;
  }
  Cat.Ready = false;
  if (pieces.Size < PiecesBytes)
    return Fail(error, "pieces.bit is too short: it must hold 150 images of 80 x 80 pixels "
                       "(120,000 bytes)");
  if (glyphs.Size < GlyphsBytes)
    return Fail(error, "bigfont.fon is too short: it must hold 256 glyphs of 16 x 32 pixels "
                       "(16,384 bytes)");
  if (!ReadStart("pieces.bit", Cat.PiecesCopy, PiecesBytes) ||
      !ReadStart("bigfont.fon", Cat.GlyphsCopy, GlyphsBytes))
    return Fail(error, "the data files pieces.bit and bigfont.fon cannot be read");
  LoadGlyphs(); // the glyphs the export prints with, from the same file
  if (!Compose(error)) return false;
  Cat.Pieces = pieces;
  Cat.Glyphs = glyphs;
  Cat.Ready = true;
  return true;
}

CellReading ReadCell(const uint8_t* cell, int stride, uint8_t shade) {
  CellReading reading = {};
  reading.First = -1;
  const uint64_t key = InteriorHash(cell, stride);
  for (int s = int(key % TableSlots);; s = (s + 1) % TableSlots) {
    const Slot& slot = Cat.Table[shade][s];
    if (slot.First < 0) return reading;
    if (slot.Key != key) continue;
    const uint8_t black = BlackSides(cell, stride);
    for (int n = slot.First; n >= 0; n = Cat.Next[shade][n]) {
      const uint16_t sets = OutlinesFor(cell, stride, Cat.Cells[shade][n], black);
      if (sets == 0) continue;
      if (reading.First < 0) reading.First = int16_t(n);
      if (reading.Fitting < CellReading::KeptFits) {
        reading.Fits[reading.Fitting] = int16_t(n);
        reading.FitOutlines[reading.Fitting] = sets;
      }
      if (reading.Fitting < 255) ++reading.Fitting;
      reading.Outline = uint16_t(reading.Outline | sets);
    }
    return reading;
  }
}

bool ContentWithOutline(const uint8_t* cell, int stride, uint8_t shade, const CellReading& reading,
                        uint8_t sides, Square& square) {
  for (int i = 0; i < reading.Fitting && i < CellReading::KeptFits; ++i)
    if ((reading.FitOutlines[i] >> sides) & 1) {
      square = EntrySquare(reading.Fits[i]);
      return true;
    }
  if (reading.Fitting <= CellReading::KeptFits) return false;
  const uint8_t black = BlackSides(cell, stride);
  for (int n = reading.First; n >= 0; n = Cat.Next[shade][n])
    if ((OutlinesFor(cell, stride, Cat.Cells[shade][n], black) >> sides) & 1) {
      square = EntrySquare(n);
      return true;
    }
  return false;
}
