// Helpers of the saved-diagram reader's tests: a scratch folder as the current folder with the
// data files in it, boards made at random or by rule, the real export into a file and into
// pixels, and Pillow (Debian's /usr/bin/python3 with python3-pil) as an independent writer of
// PCX files from the same pixels.
#pragma once
#include "board/board.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Runs each test in its own empty scratch folder as the current folder.
class ReaderTest : public testing::Test {
protected:
  void SetUp() override;
  // Copies the delivered pieces.bit and bigfont.fon into the current folder.
  void UseDeliveredData();
  std::string Dir;
};

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& data);

Board EmptyBoard();
// A board with a random square everywhere (pieces of every kind, characters of every code,
// empty squares) and no marks.
Board RandomContents(std::mt19937& random);
// Random marks in one of several shapes: scattered squares, a ring around an unmarked hole,
// rectangles touching the edges, the whole board, blobs grown from a seed.
void RandomMarks(std::mt19937& random, Board& board);

// The board as text, one square per entry, for failure messages.
std::string BoardText(const Board& board);
// The first square where two boards differ, or "" when equal.
std::string FirstBoardDifference(const Board& got, const Board& want);

// The picture of the board as the export composes it (640 lines of 80 bytes).
Bytes ComposedPixels(const Board& board);
// The PCX file the export writes for the board (saved under name and read back).
Bytes ExportedFile(const Board& board, const std::string& name = "saved.pcx");

// Runs /usr/bin/python3 with the script; true when it exits with 0.
bool RunPython(const std::string& script);
// Pillow's PCX file of the pixels (1 = white), after an optional conversion of the image by a
// Python expression over "im" (for example "im.convert('L')").
Bytes PillowPcx(const Bytes& pixels, const std::string& transform = "im");
// The same in another of Pillow's formats ("PNG", "PCX").
Bytes PillowFile(const Bytes& pixels, const std::string& transform, const std::string& format);
