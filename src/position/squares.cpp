// Square names and the Fairy FEN marker table, shared by the position notations.
#include "position/notations.h"

#include <cstdio>
#include <cstring>

const FenMarker FenMarkers[6] = {
    {'C', 0x09, "circle"},   // white circle
    {'X', 'X', "cross"},     // the letter X
    {'S', 0xFE, "square"},   // black square
    {'T', 0x1E, "triangle"}, // black up-pointing triangle
    {'D', 0x07, "dot"},      // bullet
    {'A', 0, "arrow"},       // an arrow joins squares; one square cannot show it
};

int FenLetterType(uint32_t upper) {
  const char* at = upper < 0x80 ? strchr(FenLetters, int(upper)) : nullptr;
  return at != nullptr && upper != 0 ? int(at - FenLetters) : -1;
}

bool ReadSquareName(TextCursor& cursor, int& row, int& column) {
  if (cursor.Pos + 2 > cursor.Length) return false;
  const int file = ColumnOfFile(uint8_t(cursor.Text[cursor.Pos]));
  const int rank = RowOfRank(uint8_t(cursor.Text[cursor.Pos + 1]));
  if (file < 0 || rank < 0) return false;
  column = file;
  row = rank;
  Advance(cursor);
  Advance(cursor);
  return true;
}

void AppendSquareName(std::string& out, int row, int column) {
  out += FileLetter(column);
  out += RankDigit(row);
}

void DescribeNotSquare(const TextCursor& cursor, char* out, int size) {
  const char* at = cursor.Text + cursor.Pos;
  if (cursor.Pos + 2 <= cursor.Length && IsAsciiLetter(uint8_t(at[0])) && at[1] >= '0' &&
      at[1] <= '9') {
    snprintf(out, size_t(size), "'%c%c'", at[0], at[1]);
  } else {
    DescribeChar(PeekChar(cursor), out, size);
  }
}

void FindWrittenGaps(const Board& board, bool (*carried)(const Square&), WrittenGaps& gaps) {
  gaps = WrittenGaps{};
  for (int column = 0; column < BoardSize; ++column) {
    for (int row = 0; row < BoardSize; ++row) {
      const Square& s = board[row][column];
      const bool piece = IsKnownPiece(s);
      if (s.Marked || (!piece && !IsBlankSquare(s))) gaps.Marks = true;
      if (!piece || s.Rotation % RotationCount == 0 || carried(s)) continue;
      gaps.Turned += gaps.Turned.empty() ? "" : ", ";
      AppendSquareName(gaps.Turned, row, column);
    }
  }
}
