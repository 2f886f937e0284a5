// Reading a saved diagram: the PCX or PNG file decoded into pixels, every cell matched against the
// catalogue of what the export draws (contents and outline sides), the marking worked out from
// the outlines, and each square's content chosen for the sides its marking draws. The board
// is written only when all of this succeeded.
//
// Where two boards give the same picture the reading takes the canonical one: the marking of
// the mark solver (squares left unmarked where the picture allows, in reading order), and per
// square the first content in catalogue order: an empty square before a piece, a piece before a
// character, and among identical images or glyphs the lower image number or character code.
// So a blank character (a space) reads as an empty square, and a character always has rotation
// 0, which no picture shows.
#include "position/saved_diagram.h"

#include "export/images.h"
#include "position/cell_catalogue.h"
#include "position/mark_solver.h"
#include "position/message_catalogue.h"
#include "position/pcx_decoder.h"
#include "position/png_picture.h"

#include <cstdio>

namespace {

uint8_t Pixels[DiagramPixelBytes + 16]; // the cells' lines are read 16 bytes at a time

// The square of cell k in reading order, for messages: "a8", ...
void SquareName(int k, char name[3]) {
  name[0] = FileLetter(k % BoardSize);
  name[1] = RankDigit(BoardSize - 1 - k / BoardSize);
  name[2] = 0;
}

} // namespace

bool LooksLikePicture(const uint8_t* data, size_t size) {
  return IsPcxHeader(data, size) || IsPngSignature(data, size);
}

bool DecodeDiagramPicture(const uint8_t* data, size_t size, uint8_t* pixels, PositionError& error) {
  if (IsPngSignature(data, size)) return DecodeDiagramPng(data, size, pixels, error);
  if (size > 0 && data[0] != 10) {
    SetErrorMessage(error,
                    "not a PCX or PNG picture: the file starts with neither the byte 10 nor the "
                    "PNG signature");
    return false;
  }
  return DecodeDiagramPcx(data, size, pixels, error);
}

bool ReadSavedDiagram(const uint8_t* data, size_t size, Board& board, PositionError& error) {
  error = PositionError{};
  if (!DecodeDiagramPicture(data, size, Pixels, error)) return false;
  if (!PrepareCatalogue(error)) return false;

  MarkProblem problem;
  CellReading readings[SquareCount];
  for (int k = 0; k < SquareCount; ++k) {
    const int row = BoardSize - 1 - k / BoardSize, col = k % BoardSize;
    const uint8_t* cell = Pixels + DiagramRowBytes * 80 * (k / BoardSize) + 10 * col;
    readings[k] = ReadCell(cell, DiagramRowBytes, Shade(row, col));
    if (readings[k].Outline == 0) {
      char name[3];
      SquareName(k, name);
      SetErrorMessage(error,
                      "square %s (pixels %d..%d, lines %d..%d) matches none of the images of "
                      "pieces.bit and characters of bigfont.fon, with or without outlines: the "
                      "picture was not saved from a diagram with these data files",
                      name, 80 * col, 80 * col + 79, 80 * (k / BoardSize),
                      80 * (k / BoardSize) + 79);
      return false;
    }
    problem.Outline[k] = readings[k].Outline;
  }

  uint8_t marked[SquareCount];
  int failed = 0;
  if (!SolveMarks(problem, marked, failed)) {
    char name[3];
    SquareName(failed, name);
    SetErrorMessage(error,
                    "the outlines do not bound marked regions: at square %s they do not fit with "
                    "those of its neighbours",
                    name);
    return false;
  }

  Board read;
  for (int k = 0; k < SquareCount; ++k) {
    const int row = BoardSize - 1 - k / BoardSize, col = k % BoardSize;
    const uint8_t* cell = Pixels + DiagramRowBytes * 80 * (k / BoardSize) + 10 * col;
    Square& square = read[row][col];
    // The solver chose side sets that the cells allow, so some content draws each.
    ContentWithOutline(cell, DiagramRowBytes, Shade(row, col), readings[k], DrawnSides(marked, k),
                       square);
    square.Marked = marked[k];
  }
  board = read;
  return true;
}
