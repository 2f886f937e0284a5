// Square names and the Fairy FEN marker table, shared by the position notations.
#include "position/notations.h"

const FenMarker FenMarkers[6] = {
    {'C', 0x09, "circle"},   // white circle
    {'X', 'X', "cross"},     // the letter X
    {'S', 0xFE, "square"},   // black square
    {'T', 0x1E, "triangle"}, // black up-pointing triangle
    {'D', 0x07, "dot"},      // bullet
    {'A', 0, "arrow"},       // an arrow joins squares; one square cannot show it
};

bool ReadSquareName(TextCursor& cursor, int& row, int& column) {
  if (cursor.Pos + 2 > cursor.Length) return false;
  char file = cursor.Text[cursor.Pos];
  char rank = cursor.Text[cursor.Pos + 1];
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return false;
  column = file - 'a';
  row = rank - '1';
  Advance(cursor);
  Advance(cursor);
  return true;
}

void AppendSquareName(std::string& out, int row, int column) {
  out += char('a' + column);
  out += char('1' + row);
}
