// Fuzz target for the loader of the outline files (pieces.vec, chars.vec, caption.vec) and for
// the drawing of what it accepts. Byte 0 of the input picks the file it stands for (modulo 3)
// and, with bit 2, whether the target appends the right checksum, so that the fields behind
// the checksum are reached; the rest is the file. An accepted file replaces the real one and
// a board with every piece, characters, marks, coordinates and a caption is drawn with it, in
// place and from recorded shapes. The seeds (tools/make_fuzz_seeds.py) are the data files, which
// hold every kind of operation, the cubic curves among them.
#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/board.h"
#include "platform/files/dos_files.h"
#include "vector/vector_data.h"
#include "vector/vector_diagram.h"

namespace {

VectorSet Real[3];
VectorSet* const Sets[3] = {&VectorPieces, &VectorChars, &VectorCaption};
const uint8_t Kinds[3] = {VectorKindPieces, VectorKindGlyphs, VectorKindGlyphs};

Board Sample() {
  Board board;
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) {
      const int n = row * 8 + column;
      board[row][column] = n % 5 == 4 ? Square{3, 0, uint8_t(n * 7), uint8_t(n & 1)}
                                      : Square{uint8_t(n % 3), uint8_t(n / 3 % 4), uint8_t(n % 6),
                                               uint8_t(n / 7 & 1)};
    }
  return board;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  DataFolderOverride = DIAG_SOURCE_DIR "/data/";
  std::string why;
  if (!LoadVectorData(why)) {
    std::fprintf(stderr, "fuzz_vector_data: %s\n", why.c_str());
    std::abort();
  }
  for (int i = 0; i < 3; ++i)
    Real[i] = *Sets[i];
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int which = data[0] % 3;
  std::vector<uint8_t> file(data + 1, data + size);
  if (data[0] & 4) {
    const uint32_t sum = Adler32(file.data(), file.size());
    for (int k = 0; k < 4; ++k)
      file.push_back(uint8_t(sum >> (8 * k)));
  }
  VectorSet& set = *Sets[which];
  if (ParseVectorSet(file.data(), file.size(), Kinds[which], set)) {
    VectorStyle style;
    style.BoardMm = 8;
    style.Frame = style.Coordinates = style.Count = true;
    style.Authors.push_back("Ab\xC3\xA9");
    style.Stipulation = "#2";
    const Board board = Sample();
    VectorLayout layout;
    std::string why;
    // In place, and from the recorded shapes, which are made again from the replaced set.
    for (const DrawMode mode : {DrawInPlace, DrawForms}) {
      if (!LayOutDiagram(board, style, layout, why)) break;
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 48, 64);
      cairo_t* cr = cairo_create(surface);
      cairo_scale(cr, 4, 4);
      DrawDiagram(cr, mode, board, style, layout);
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
  }
  set = Real[which];
  return 0;
}
