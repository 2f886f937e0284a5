// Helpers of the export tests: a fixture that works in a scratch folder of its own (the export
// reads its data files from the current folder), file helpers, synthetic image sets with a
// recognisable pattern per image, an independent reference renderer of the diagram, a small
// PCX decoder and a reader of the PNM files that the external PCX readers produce.
#pragma once
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "board/board.h"

using Bytes = std::vector<uint8_t>;

// Runs each test in its own empty scratch folder as the current folder.
class ExportTest : public testing::Test {
protected:
  void SetUp() override;
  std::string Dir; // the scratch folder, also the current folder
};

Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& data);
bool Exists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> ListDir(const std::string& folder);

// Synthetic data of the real layout: every byte depends on the image (glyph) number and the
// position, so a wrong image or a wrong row shows. Glyph 0 is deliberately not blank.
Bytes SyntheticPieces();
Bytes SyntheticGlyphs();
Bytes SyntheticSmall();

// A board with pieces of every colour, type and rotation, letters on both shades, an empty
// marked square and marked regions in corners, along edges and touching only at a corner.
Board SampleBoard();
Board EmptyBoard();

// The expected 640 x 640 image, one byte per pixel (1 white, 0 black), built pixel by pixel
// from the image set, the glyphs and the composition rules.
Bytes ReferenceImage(const Board& board, const Bytes& pieces, const Bytes& glyphs);

// A decoded PCX file. Ok is false (and Error says why) when the file breaks the format: bad
// header, a run across a scan line, data missing or left over after the last line.
struct DecodedPcx {
  bool Ok = false;
  std::string Error;
  int Width = 0, Height = 0;
  Bytes Pixels; // one byte per pixel, 1 white, 0 black
};
DecodedPcx DecodePcx(const Bytes& file);

// Reads a PBM (P4), PGM (P5) or PPM (P6) file into pixels 1 white, 0 black; empty when the file
// is not one of these or holds a pixel that is neither black nor white.
Bytes ReadPnm(const std::string& path, int& width, int& height);

// The first pixel where two images differ, as text, or "" when equal.
std::string FirstDifference(const Bytes& got, const Bytes& want, int width);
