// The Fairy FEN writer: the canonical board field, and the extension in braces for marked
// squares and for the characters that a peer's reader would stumble over in the board field.
#include "position/notations.h"
#include "position/position_text.h"
#include "text/cp437.h"

#include <cstdio>

namespace {

// A character other than code 0, which is the empty square.
bool IsCharacter(const Square& s) {
  return IsCharacterSquare(s) && s.Symbol != 0;
}

// Characters that go into the extension instead of the board field: the blank and the
// no-break space (a peer splits the fields there), the apostrophe (its double begins a text of
// two characters) and the slash (a peer may split the ranks before it reads "'").
bool NeedsExtension(uint8_t character) {
  return character == ' ' || character == 0xFF || character == '\'' || character == '/';
}

// The marked squares as rectangles: from each marked square not yet covered, in the order
// a1, a2, .., h8, the run up the file, widened to the right while whole runs stay marked.
void AppendMarks(std::string& out, const Board& board) {
  bool covered[BoardSize][BoardSize] = {};
  bool first = true;
  for (int column = 0; column < BoardSize; ++column) {
    for (int row = 0; row < BoardSize; ++row) {
      if (!board[row][column].Marked || covered[row][column]) continue;
      int top = row;
      while (top + 1 < BoardSize && board[top + 1][column].Marked && !covered[top + 1][column])
        ++top;
      int right = column;
      for (;;) {
        int next = right + 1;
        bool whole = next < BoardSize;
        for (int r = row; whole && r <= top; ++r) {
          whole = board[r][next].Marked && !covered[r][next];
        }
        if (!whole) break;
        right = next;
      }
      for (int f = column; f <= right; ++f) {
        for (int r = row; r <= top; ++r)
          covered[r][f] = true;
      }
      out += first ? "" : ",";
      first = false;
      AppendSquareName(out, row, column);
      if (top != row || right != column) {
        out += '-';
        AppendSquareName(out, top, right);
      }
    }
  }
}

} // namespace

std::string WriteFairyFen(const Board& board) {
  std::string out;
  out.reserve(96);
  bool marks = false;
  bool extensionChars = false;
  for (int row = BoardSize - 1; row >= 0; --row) {
    int run = 0;
    for (int column = 0; column < BoardSize; ++column) {
      const Square& s = board[row][column];
      marks = marks || s.Marked;
      bool piece = IsKnownPiece(s);
      bool character = IsCharacter(s) && !NeedsExtension(s.Symbol);
      extensionChars = extensionChars || (IsCharacter(s) && NeedsExtension(s.Symbol));
      if (!piece && !character) {
        ++run;
        continue;
      }
      if (run > 0) out += char('0' + run);
      run = 0;
      if (piece) {
        if (s.Color == ColorNeutral) out += '-';
        if (s.Rotation % RotationCount) {
          out += '*';
          out += char('0' + s.Rotation % RotationCount);
        }
        out += char(FenLetters[s.Symbol] + (s.Color == ColorBlack ? 'a' - 'A' : 0));
      } else {
        out += '\'';
        AppendUtf8(out, Cp437ToUnicode[s.Symbol]);
      }
    }
    if (run > 0) out += char('0' + run);
    if (row > 0) out += '/';
  }
  if (!marks && !extensionChars) return out;

  out += " {";
  if (marks) {
    out += "marks=";
    AppendMarks(out, board);
  }
  if (extensionChars) {
    out += marks ? ";chars=" : "chars=";
    bool first = true;
    for (int column = 0; column < BoardSize; ++column) {
      for (int row = 0; row < BoardSize; ++row) {
        const Square& s = board[row][column];
        if (!IsCharacter(s) || !NeedsExtension(s.Symbol)) continue;
        out += first ? "" : ",";
        first = false;
        AppendSquareName(out, row, column);
        char code[12];
        snprintf(code, sizeof code, ":U+%04X", unsigned(Cp437ToUnicode[s.Symbol]));
        out += code;
      }
    }
  }
  out += '}';
  return out;
}
