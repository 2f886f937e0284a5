// Reading a saved diagram back: a 640 x 640 1-bit PCX picture as the export writes it (or the
// same picture as another program saved it again, PCX or PNG, see pcx_decoder.h) is decoded and
// every cell matched against the images of pieces.bit, the glyphs of bigfont.fon and the outlines
// of marked regions, which gives the board that made it. Anything that this composition with these
// data files cannot have made is refused, naming the first cell (or header field) that matches
// nothing; a guessed board is never returned.
#pragma once
#include "board/board.h"
#include "position/position_text.h"

#include <cstddef>
#include <cstdint>

// Reads the diagram from the bytes of a PCX or PNG file, with pieces.bit and bigfont.fon of the
// current folder (the glyphs are loaded into GlyphTable, as the editor's start does). On failure
// the board is unchanged and error.Message says what went wrong (Line and Column stay 0).
bool ReadSavedDiagram(const uint8_t* data, size_t size, Board& board, PositionError& error);

// True when the bytes start like a PCX or a PNG file (so that a caller can tell a picture from
// text).
bool LooksLikePicture(const uint8_t* data, size_t size);

// Decodes a PCX or PNG file into the diagram's pixels (640 lines of 80 bytes, 1 = white, bit 7
// the leftmost pixel), the first step of ReadSavedDiagram. False with the message otherwise.
bool DecodeDiagramPicture(const uint8_t* data, size_t size, uint8_t* pixels, PositionError& error);
