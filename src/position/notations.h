// What the readers and writers of the position notations share: square names, the Fairy FEN
// markers and the characters they become, and the two readers themselves, which ReadPosition
// (position_text.cpp) calls after choosing the notation.
#pragma once
#include "position/text_cursor.h"

#include <cstdint>
#include <string>

// The English piece letters of Fairy FEN, in the order of the piece types (K D T L S B).
constexpr char FenLetters[7] = "KQRBNP";

// Reads a square name "a1".."h8" at the cursor; on success moves past it. Row 0..7 is rank 1..8,
// column 0..7 file a..h.
bool ReadSquareName(TextCursor& cursor, int& row, int& column);
void AppendSquareName(std::string& out, int row, int column);
// Describes for a message what stands where a square was expected: a letter with a digit
// after it together ("'e9'", "'E8'"), since the mistake is seen in the pair, otherwise the
// character alone (as DescribeChar).
void DescribeNotSquare(const TextCursor& cursor, char* out, int size);

// A marker of the web diagrammers' Fairy FEN (a letter standing on a square, upper or lower
// case) and the code page 437 character it becomes on our board; Character 0 refuses the
// marker.
struct FenMarker {
  char Letter;
  uint8_t Character;
  const char* Meaning;
};
extern const FenMarker FenMarkers[6];

// The readers, from the first character of the text to its end, into a board that starts
// empty. They may leave the board half filled when they fail; ReadPosition throws it away.
bool ReadFairyFenText(TextCursor& cursor, Board& board, PositionError& error);
bool ReadPieceListText(TextCursor& cursor, Board& board, PositionError& error);
