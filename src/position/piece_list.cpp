// Piece lists as the problem databases and the LaTeX problem-diagram package write them:
// colour (w s n), German piece letter (K D T L S B), optional rotation (R one quarter turn
// clockwise, U two, L three), then one or more squares: "wKe1 sDe8 nTLf8 wTa1h1". Entries
// are separated by blanks, line breaks or commas.
#include "position/notations.h"
#include "position/position_text.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char ColorLetters[4] = "wns";    // by Color: white, neutral, black
constexpr char RotationLetters[4] = "RUL"; // one, two, three quarter turns

int IndexIn(const char* letters, uint32_t c) {
  const char* at = c < 0x80 && c != 0 ? strchr(letters, int(c)) : nullptr;
  return at != nullptr ? int(at - letters) : -1;
}

// What a piece letter that is not German, or not upper case, was probably meant to be, or why
// the letter of a fairy piece that the databases write is not read.
const char* LetterHint(uint32_t c) {
  switch (c) {
  case 'C': return ": the imitator (C) has no symbol on this board";
  case 'E': return ": the equihopper (E) has no symbol on this board";
  case 'X': return ": the turned equihopper (X) has no symbol on this board";
  case 'Q': return ": the German letter of the queen is D";
  case 'R': return ": the German letter of the rook is T";
  case 'N': return ": the German letter of the knight is S";
  case 'P': return ": the German letter of the pawn is B";
  default: return IndexIn("kdtlsb", c) >= 0 ? ": piece letters are upper case" : "";
  }
}

// Whether the cursor stands on an entry without its colour, as magazines print a group of one
// colour ("wKe1 Dd1 Tf1"): a German piece letter, an optional rotation and a square.
bool GroupedEntry(const TextCursor& c) {
  const char* at = c.Text + c.Pos;
  const int left = c.Length - c.Pos;
  if (left < 3 || IndexIn(PieceLetters, uint8_t(at[0])) < 0) return false;
  const int square = left >= 4 && IndexIn(RotationLetters, uint8_t(at[1])) >= 0 ? 2 : 1;
  return left >= square + 2 && ColumnOfFile(uint8_t(at[square])) >= 0 &&
         RowOfRank(uint8_t(at[square + 1])) >= 0;
}

bool ReadEntry(TextCursor& c, Board& board, TextCursor (&given)[BoardSize][BoardSize],
               int& lastColor, PositionError& error) {
  char what[128];
  int color = IndexIn(ColorLetters, PeekChar(c));
  const bool grouped = color < 0 && lastColor >= 0 && GroupedEntry(c);
  if (grouped) color = lastColor;
  if (color < 0) {
    DescribeChar(PeekChar(c), what, sizeof what);
    if (IsQuoteMark(PeekChar(c))) return Fail(error, c, QuoteMessage, what);
    const uint32_t found = PeekChar(c);
    return Fail(error, c, "found %s, expected a colour (w, s or n)%s", what,
                found == 'b' || found == 'B' ? ": black is s"
                : found == 'W' || found == 'S' || found == 'N'
                    ? ": colours are written in lower case"
                    : "");
  }
  if (!grouped) Advance(c);
  lastColor = color;
  int type = IndexIn(PieceLetters, PeekChar(c));
  if (type < 0) {
    DescribeChar(PeekChar(c), what, sizeof what);
    return Fail(error, c,
                "found %s after the colour, expected a piece letter (K, D, T, L, S or B)%s", what,
                LetterHint(PeekChar(c)));
  }
  Advance(c);
  int rotation = IndexIn(RotationLetters, PeekChar(c)) + 1;
  if (rotation > 0) Advance(c);
  int squares = 0;
  for (;;) {
    TextCursor start = c;
    int row, column;
    if (!ReadSquareName(c, row, column)) {
      if (squares > 0) return true;
      DescribeNotSquare(c, what, sizeof what);
      return Fail(error, c, "found %s, expected a square (a1 to h8)%s", what,
                  rotation > 0 ? "" : " or a rotation (R, U or L)");
    }
    const TextCursor& first = given[row][column];
    if (first.Line != 0) {
      if (first.Line == start.Line) {
        return Fail(error, start, "square %c%c is given twice, first at column %d",
                    FileLetter(column), RankDigit(row), first.Column);
      }
      return Fail(error, start, "square %c%c is given twice, first at line %d, column %d",
                  FileLetter(column), RankDigit(row), first.Line, first.Column);
    }
    given[row][column] = start;
    board[row][column] = PieceSquare(uint8_t(color), uint8_t(type), uint8_t(rotation));
    ++squares;
  }
}

void FormatCount(char* out, size_t size, const int (&count)[3], bool neutral) {
  if (neutral) {
    snprintf(out, size, "%d+%d+%d", count[0], count[1], count[2]);
  } else {
    snprintf(out, size, "%d+%d", count[0], count[1]);
  }
}

// The piece count that databases print after the list, "(3+2)" or with neutral pieces
// "(3+2+1)": checked against the pieces read, and the last thing in the text.
bool ReadPieceCount(TextCursor& c, const Board& board, PositionError& error) {
  char what[128];
  if (!ReadPieceCountOnly(c, board, error)) return false;
  SkipSpace(c);
  if (AtEnd(c)) return true;
  DescribeWord(c, what, sizeof what);
  return Fail(error, c, "found %s after the piece count, expected the end of the text", what);
}

} // namespace

bool ReadPieceCountOnly(TextCursor& c, const Board& board, PositionError& error) {
  char what[128];
  TextCursor start = c;
  const uint32_t close = PeekChar(c) == '[' ? ']' : ')'; // "[3+2]" in diagram.sty's \pieces
  Advance(c);                                            // "(" or "["
  int given[3] = {};
  int numbers = 0;
  for (;;) {
    int digits = 0;
    for (uint32_t d = PeekChar(c); d >= '0' && d <= '9' && digits < 3; d = PeekChar(c)) {
      given[numbers] = given[numbers] * 10 + int(d - '0');
      ++digits;
      Advance(c);
    }
    uint32_t next = PeekChar(c);
    if (digits == 0 || (next != '+' && next != close) || (next == '+' && numbers == 2) ||
        (next == close && numbers == 0)) {
      DescribeChar(next, what, sizeof what);
      return Fail(error, c, "found %s in the piece count, expected %s", what,
                  digits == 0    ? "a number"
                  : numbers == 0 ? "'+'"
                  : numbers == 1 ? "'+' or ')'"
                  : close == ')' ? "')'"
                                 : "']'");
    }
    ++numbers;
    Advance(c);
    if (next == close) break;
  }
  int counted[3] = {}; // white, black, neutral
  for (const auto& row : board.Squares) {
    for (const Square& s : row) {
      if (s.Color == ColorWhite) ++counted[0];
      if (s.Color == ColorBlack) ++counted[1];
      if (s.Color == ColorNeutral) ++counted[2];
    }
  }
  if (given[0] != counted[0] || given[1] != counted[1] || given[2] != counted[2]) {
    char said[48], list[48];
    FormatCount(said, sizeof said, given, numbers == 3);
    FormatCount(list, sizeof list, counted, numbers == 3 || counted[2] > 0);
    return Fail(error, start, "the piece count says %s, but the list has %s", said, list);
  }
  return true;
}

bool ReadPieceListText(TextCursor& c, Board& board, PositionError& error) {
  char what[128];
  TextCursor given[BoardSize][BoardSize] = {}; // where each square was named; Line 0 = not yet
  int lastColor = -1; // the colour of the entry before, for a group of one colour
  SkipSpace(c);
  while (!AtEnd(c)) {
    if (PeekChar(c) == '(') return ReadPieceCount(c, board, error);
    if (!ReadEntry(c, board, given, lastColor, error)) return false;
    uint32_t next = PeekChar(c);
    if (next != EndOfText && next != ',' && !IsSpace(next)) {
      DescribeNotSquare(c, what, sizeof what);
      if (IsQuoteMark(next)) return Fail(error, c, QuoteMessage, what);
      return Fail(error, c, "found %s, expected a square, or a blank or ',' before the next entry",
                  what);
    }
    SkipSpace(c);
    if (PeekChar(c) == ',') {
      Advance(c);
      SkipSpace(c);
      if (AtEnd(c) || PeekChar(c) == ',') {
        DescribeChar(PeekChar(c), what, sizeof what);
        return Fail(error, c, "found %s after ',', expected an entry such as wKe1", what);
      }
    }
  }
  return true;
}

std::string WritePieceList(const Board& board, bool& complete) {
  static constexpr uint8_t ColorOrder[PieceColorCount] = {ColorWhite, ColorBlack, ColorNeutral};
  std::string out;
  complete = true;
  for (int row = 0; row < BoardSize; ++row) {
    for (int column = 0; column < BoardSize; ++column) {
      const Square& s = board[row][column];
      if (s.Marked || (!IsKnownPiece(s) && !IsBlankSquare(s))) complete = false;
    }
  }
  for (uint8_t color : ColorOrder) {
    for (uint8_t type = 0; type < PieceTypeCount; ++type) {
      for (uint8_t rotation = 0; rotation < RotationCount; ++rotation) {
        bool any = false;
        for (int column = 0; column < BoardSize; ++column) {
          for (int row = 0; row < BoardSize; ++row) {
            const Square& s = board[row][column];
            if (s.Color != color || s.Symbol != type || s.Rotation % RotationCount != rotation)
              continue;
            if (!any) {
              if (!out.empty()) out += ' ';
              out += ColorLetters[color];
              out += PieceLetters[type];
              if (rotation > 0) out += RotationLetters[rotation - 1];
              any = true;
            }
            AppendSquareName(out, row, column);
          }
        }
      }
    }
  }
  return out;
}
