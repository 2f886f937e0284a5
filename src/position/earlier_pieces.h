// The 80 x 80 image set of the earlier piece design (DejaVu Sans's chess symbols), which the
// reader of saved pictures keeps in its catalogue so that pictures saved with that design still
// read back. The drawings come from tools/make_data.py (earlier_pieces.cpp, generated); the set
// is composed from them here as the generator composes every image set.
#pragma once
#include <cstdint>

// The drawings, run-length coded (generated): per piece type K D T L S B the white piece, the
// black piece and the area kept clear of hatching, 800 bytes each.
extern const uint8_t EarlierPieceRuns[];
extern const uint32_t EarlierPieceRunBytes;

constexpr uint32_t EarlierImageSetBytes = 150 * 800;

// Writes the 150 images of the earlier design into images (EarlierImageSetBytes), in the order
// and layout of pieces.bit: 1 = paper, bit 7 the leftmost pixel.
void ComposeEarlierPieces(uint8_t* images);
