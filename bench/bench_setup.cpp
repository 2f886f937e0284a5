// The benchmark set-up: the quiet host, the start-up screen, the full board, the reference
// image decoded from the export's own file, and the count of heap blocks.
//
// Heap blocks are counted by replacing malloc, calloc and realloc (and operator new, which
// goes through malloc here) with counting front ends to the C library's allocator, so that
// every block taken by our code, by the C++ library or by the C library shows up.
#include "bench_setup.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "editor/board_view.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/main_loop.h"
#include "editor/menu_view.h"
#include "export/diagram_export.h"
#include "export/images.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "input/cursor.h"
#include "input/events.h"
#include "platform/hosts/host.h"

// ---- heap block count

namespace {
std::atomic<uint64_t> BlocksTaken{0};
} // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) {
  BlocksTaken.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  BlocksTaken.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
  BlocksTaken.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(block, size);
}
}

void* operator new(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) std::abort(); // the program has no way on without memory
  return block;
}

void* operator new[](size_t size) {
  return operator new(size);
}

void operator delete(void* block) noexcept {
  std::free(block);
}

void operator delete[](void* block) noexcept {
  std::free(block);
}

void operator delete(void* block, size_t) noexcept {
  std::free(block);
}

void operator delete[](void* block, size_t) noexcept {
  std::free(block);
}

uint64_t HeapBlocksTaken() {
  return BlocksTaken.load(std::memory_order_relaxed);
}

// ---- the board

Board BenchBoard;
Board ProblemBoard;
uint8_t DiagramImage[DiagramImageSize];
uint8_t ProblemImage[DiagramImageSize];

namespace {

// The quiet host: no window, no input ever, a tick count that stands still.
void NoDisplay() {}
void NoPoll() {}
uint32_t StillTicks() {
  return 1000;
}

// Every square occupied: the 72 pieces (3 colours x 6 types x 4 rotations) cycle over the
// board, every fifth square holds a letter instead, and two regions are marked, a 3 x 3 block
// on b3..d5 and the whole h file.
void FillBenchBoard() {
  for (int r = 0; r < BoardSize; ++r)
    for (int c = 0; c < BoardSize; ++c) {
      const int k = BoardSize * r + c;
      Square s;
      if (k % 5 == 4) {
        s = CharacterSquare(uint8_t('A' + k % 26));
      } else {
        s = PieceSquare(uint8_t(k % PieceColorCount), uint8_t(k % PieceTypeCount),
                        uint8_t((k / PieceTypeCount) % RotationCount));
      }
      const bool inBlock = r >= 2 && r <= 4 && c >= 1 && c <= 3;
      s.Marked = (inBlock || c == BoardSize - 1) ? 1 : 0;
      BenchBoard[r][c] = s;
    }
}

// White Kb1 Qd4 Ra1 Rh7 Bf3 Sc5 Pe2 Pg2 and a queen turned a quarter on f6, black Ke8 Ra6 Bg7
// Pd7 Pe5, a neutral knight on g4, the letter x on c3, and e5..f6 marked.
void FillProblemBoard() {
  for (auto& row : ProblemBoard.Squares)
    for (Square& s : row)
      s = EmptySquare;
  struct Placed {
    int Row, Column;
    Square What;
  };
  const Placed pieces[] = {
      {0, 1, PieceSquare(ColorWhite, TypeKing)},     {3, 3, PieceSquare(ColorWhite, TypeQueen)},
      {0, 0, PieceSquare(ColorWhite, TypeRook)},     {6, 7, PieceSquare(ColorWhite, TypeRook)},
      {2, 5, PieceSquare(ColorWhite, TypeBishop)},   {4, 2, PieceSquare(ColorWhite, TypeKnight)},
      {1, 4, PieceSquare(ColorWhite, TypePawn)},     {1, 6, PieceSquare(ColorWhite, TypePawn)},
      {5, 5, PieceSquare(ColorWhite, TypeQueen, 1)}, {7, 4, PieceSquare(ColorBlack, TypeKing)},
      {5, 0, PieceSquare(ColorBlack, TypeRook)},     {6, 6, PieceSquare(ColorBlack, TypeBishop)},
      {6, 3, PieceSquare(ColorBlack, TypePawn)},     {4, 4, PieceSquare(ColorBlack, TypePawn)},
      {3, 6, PieceSquare(ColorNeutral, TypeKnight)}, {2, 2, CharacterSquare('x')},
  };
  for (const Placed& p : pieces)
    ProblemBoard[p.Row][p.Column] = p.What;
  for (int r = 4; r <= 5; ++r)
    for (int c = 4; c <= 5; ++c)
      ProblemBoard[r][c].Marked = 1;
}

// Reads a whole small file; false when it is missing or longer than the buffer.
bool ReadFile(const char* name, uint8_t* buffer, size_t capacity, size_t& size) {
  FILE* f = std::fopen(name, "rb");
  if (f == nullptr) return false;
  size = std::fread(buffer, 1, capacity, f);
  const bool whole = std::fgetc(f) == EOF;
  std::fclose(f);
  return whole;
}

// Unpacks the run-length data of a PCX file of 640 lines of 80 bytes into image.
bool DecodeDiagram(const uint8_t* file, size_t size, uint8_t* image) {
  if (size < 128 || file[0] != 10 || file[2] != 1) return false;
  size_t in = 128;
  uint32_t out = 0;
  while (out < DiagramImageSize && in < size) {
    uint8_t b = file[in++];
    uint32_t count = 1;
    if (b >= 0xC0) {
      count = b - 0xC0u;
      if (in == size) return false;
      b = file[in++];
    }
    if (out + count > DiagramImageSize) return false;
    std::memset(image + out, b, count);
    out += count;
  }
  return out == DiagramImageSize && in == size;
}

uint8_t FileBytes[128 + 2 * DiagramImageSize];

// Exports board as name.pcx, decodes the file into image and writes that to name.raw.
bool ExportAndDecode(const Board& board, const char* name, uint8_t* image) {
  char pcx[64], raw[64];
  std::snprintf(pcx, sizeof pcx, "%s.pcx", name);
  std::snprintf(raw, sizeof raw, "%s.raw", name);
  if (!ExportDiagram(Str(pcx).Ptr(), board)) {
    std::fprintf(stderr, "diag_bench: the export of %s failed (data files here?)\n", pcx);
    return false;
  }
  size_t size = 0;
  if (!ReadFile(pcx, FileBytes, sizeof FileBytes, size) || !DecodeDiagram(FileBytes, size, image)) {
    std::fprintf(stderr, "diag_bench: %s does not hold a 640 x 640 image\n", pcx);
    return false;
  }
  FILE* out = std::fopen(raw, "wb");
  const bool written =
      out != nullptr && std::fwrite(image, 1, DiagramImageSize, out) == DiagramImageSize;
  if (out != nullptr && std::fclose(out) != 0) return false;
  if (!written) std::fprintf(stderr, "diag_bench: cannot write %s\n", raw);
  return written;
}

} // namespace

bool PrepareBench() {
  Host = {NoDisplay, NoDisplay, NoPoll, StillTicks};
  StartEditor(); // the editor's start-up up to the main loop

  FillBenchBoard();
  Diagram = BenchBoard;
  Editor.RedrawRow = -1;
  Editor.RedrawCol = -1;
  DrawBoard();

  FillProblemBoard();
  return ExportAndDecode(BenchBoard, "board", DiagramImage) &&
         ExportAndDecode(ProblemBoard, "problem", ProblemImage);
}
