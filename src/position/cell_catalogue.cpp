// The cell catalogue: composed through the export (ComposeDiagram over a few boards that hold
// every content on both shades), indexed by a hash of each cell's interior, and matched cell by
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
#include "platform/file_identity.h"

#include <cstdio>
#include <cstring>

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

uint64_t InteriorHash(const uint8_t* cell, int stride) {
  uint64_t a = 0, b = 0;
  for (int y = 2; y < CellLines - 2; ++y) {
    const uint8_t* line = cell + stride * y;
    a += (First(line) & InnerFirst) * Keys.First[y];
    b += uint64_t(Second(line) & InnerSecond) * Keys.Second[y];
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

struct Catalogue {
  bool Ready;
  FileIdentity Pieces, Glyphs;
  uint8_t Cells[2][CatalogueSize][CellSize]; // [shade][entry], 80 lines of 10 bytes
  int16_t Next[2][CatalogueSize]; // next entry with the same interior hash; -1 at the end
  Slot Table[2][TableSlots];
};
Catalogue Cat;

// The square that catalogue entry n stands for.
Square EntrySquare(int n) {
  if (n == 0) return EmptySquare;
  if (n <= 72) {
    const int p = n - 1; // image number within the shade's block, less the 3 of empty squares
    return Square{uint8_t(p % 3), uint8_t(p / 18), uint8_t(p / 3 % 6), 0};
  }
  return Square{3, 0, uint8_t(n - 72), 0};
}

// Entry n is placed on board n / 32, row (n % 32) / 4, in columns 2k and 2k + 1 (k = n % 4),
// which are of opposite shades.
constexpr int EntriesPerBoard = 32;
constexpr int CatalogueBoards = (CatalogueSize + EntriesPerBoard - 1) / EntriesPerBoard;
uint8_t Picture[DiagramLines * DiagramLineBytes];

bool Fail(PositionError& error, const char* text) {
  std::snprintf(error.Message, sizeof error.Message, "%s", text);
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

bool Compose(PositionError& error) {
  Board board;
  for (int b = 0; b < CatalogueBoards; ++b) {
    for (auto& row : board.Squares)
      for (auto& s : row)
        s = EmptySquare;
    for (int k = 0; k < EntriesPerBoard && b * EntriesPerBoard + k < CatalogueSize; ++k)
      for (int c = 2 * (k % 4); c < 2 * (k % 4) + 2; ++c)
        board[k / 4][c] = EntrySquare(b * EntriesPerBoard + k);
    if (!ComposeDiagram(board, Picture))
      return Fail(error, "pieces.bit cannot be read completely (it must hold 150 images of 80 x "
                         "80 pixels, 120,000 bytes)");
    for (int k = 0; k < EntriesPerBoard && b * EntriesPerBoard + k < CatalogueSize; ++k)
      for (int c = 2 * (k % 4); c < 2 * (k % 4) + 2; ++c) {
        const int row = k / 4;
        const uint8_t* cell = Picture + DiagramLineBytes * CellLines * (7 - row) + CellBytes * c;
        uint8_t* to = Cat.Cells[Shade(row, c)][b * EntriesPerBoard + k];
        for (int y = 0; y < CellLines; ++y)
          std::memcpy(to + CellBytes * y, cell + DiagramLineBytes * y, CellBytes);
      }
  }
  for (int shade = 0; shade < 2; ++shade) {
    for (Slot& slot : Cat.Table[shade])
      slot.First = -1;
    for (int n = 0; n < CatalogueSize; ++n)
      Insert(shade, n);
  }
  return true;
}

// The outline side sets (bit m for side set m) that turn content into the picture's cell, or 0
// when none does. blackSides: the sides whose whole 2-pixel strip is black in the picture.
uint16_t OutlinesFor(const uint8_t* cell, int stride, const uint8_t* content, uint8_t blackSides) {
  uint8_t required = 0;
  uint8_t corners = 0; // bit 0 top left, 1 top right, 2 bottom left, 3 bottom right
  for (int y = 0; y < CellLines; ++y) {
    const uint8_t* p = cell + stride * y;
    const uint8_t* c = content + CellBytes * y;
    const uint64_t pa = First(p), ca = First(c);
    const uint16_t pb = Second(p), cb = Second(c);
    // A pixel white in the picture and black in the content: no outline makes it white again.
    if ((pa & ~ca) != 0 || (pb & ~cb) != 0) return 0;
    const uint64_t wa = ca & ~pa; // blackened pixels
    const uint16_t wb = uint16_t(cb & ~pb);
    if ((wa | wb) == 0) continue;
    if (y < 2 || y >= CellLines - 2) {
      const int bottom = y < 2 ? 0 : 1;
      if ((wa & InnerFirst) != 0 || (wb & InnerSecond) != 0)
        required |= bottom ? SideBottom : SideTop;
      if ((wa & LeftEdge) != 0) corners |= uint8_t(1 << (2 * bottom));
      if ((wb & RightEdge) != 0) corners |= uint8_t(2 << (2 * bottom));
    } else {
      if ((wa & InnerFirst) != 0 || (wb & InnerSecond) != 0) return 0; // the interior differs
      if ((wa & LeftEdge) != 0) required |= SideLeft;
      if ((wb & RightEdge) != 0) required |= SideRight;
    }
  }
  uint16_t sets = 0;
  for (int m = 0; m < 16; ++m) {
    if ((m & ~blackSides) != 0 || (m & required) != required) continue;
    if ((corners & 1) && !(m & (SideTop | SideLeft))) continue;
    if ((corners & 2) && !(m & (SideTop | SideRight))) continue;
    if ((corners & 4) && !(m & (SideBottom | SideLeft))) continue;
    if ((corners & 8) && !(m & (SideBottom | SideRight))) continue;
    sets = uint16_t(sets | 1u << m);
  }
  return sets;
}

// The sides whose 2-pixel strip is wholly black in the cell.
uint8_t BlackSides(const uint8_t* cell, int stride) {
  uint64_t left = 0, top = 0, bottom = 0;
  uint16_t right = 0;
  for (int y = 0; y < CellLines; ++y) {
    const uint8_t* p = cell + stride * y;
    left |= First(p) & LeftEdge;
    right = uint16_t(right | (Second(p) & RightEdge));
  }
  for (int y = 0; y < 2; ++y) {
    top |= First(cell + stride * y) | Second(cell + stride * y);
    bottom |=
        First(cell + stride * (CellLines - 1 - y)) | Second(cell + stride * (CellLines - 1 - y));
  }
  return uint8_t((top == 0 ? SideTop : 0) | (bottom == 0 ? SideBottom : 0) |
                 (left == 0 ? SideLeft : 0) | (right == 0 ? SideRight : 0));
}

} // namespace

bool PrepareCatalogue(PositionError& error) {
  FileIdentity pieces, glyphs;
  if (!FileIdentityOf("pieces.bit", pieces))
    return Fail(error, "pieces.bit is missing: the reader needs the data files that made the "
                       "picture in the current folder");
  if (!FileIdentityOf("bigfont.fon", glyphs))
    return Fail(error, "bigfont.fon is missing: the reader needs the data files that made the "
                       "picture in the current folder");
  if (Cat.Ready && SameSettledFile(pieces, Cat.Pieces) && SameSettledFile(glyphs, Cat.Glyphs))
    return true;
  Cat.Ready = false;
  if (pieces.Size < 150 * CellSize)
    return Fail(error, "pieces.bit is too short: it must hold 150 images of 80 x 80 pixels "
                       "(120,000 bytes)");
  if (glyphs.Size < sizeof GlyphTable)
    return Fail(error, "bigfont.fon is too short: it must hold 256 glyphs of 16 x 32 pixels "
                       "(16,384 bytes)");
  LoadGlyphs(); // the glyphs the export prints with, from the same file
  if (!Compose(error)) return false;
  Cat.Pieces = pieces;
  Cat.Glyphs = glyphs;
  Cat.Ready = true;
  return true;
}

CellReading ReadCell(const uint8_t* cell, int stride, uint8_t shade) {
  CellReading reading = {-1, 0};
  const uint64_t key = InteriorHash(cell, stride);
  for (int s = int(key % TableSlots);; s = (s + 1) % TableSlots) {
    const Slot& slot = Cat.Table[shade][s];
    if (slot.First < 0) return reading;
    if (slot.Key != key) continue;
    const uint8_t black = BlackSides(cell, stride);
    for (int n = slot.First; n >= 0; n = Cat.Next[shade][n]) {
      const uint16_t sets = OutlinesFor(cell, stride, Cat.Cells[shade][n], black);
      if (sets != 0 && reading.First < 0) reading.First = int16_t(n);
      reading.Outline = uint16_t(reading.Outline | sets);
    }
    return reading;
  }
}

bool ContentWithOutline(const uint8_t* cell, int stride, uint8_t shade, const CellReading& reading,
                        uint8_t sides, Square& square) {
  const uint8_t black = BlackSides(cell, stride);
  for (int n = reading.First; n >= 0; n = Cat.Next[shade][n])
    if ((OutlinesFor(cell, stride, Cat.Cells[shade][n], black) >> sides) & 1) {
      square = EntrySquare(n);
      return true;
    }
  return false;
}
