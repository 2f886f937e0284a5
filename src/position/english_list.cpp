// Piece lists that name the colour once for a group, as books, magazines and web pages print
// them: "White: Ke1 Qd1 Rh1; Black: Ke8", "White Kg5 Rd3 Pd6 / Black Kb8", "Neutral: Bc5", and
// in German "Weiß: Ka1 Db2; Schwarz: Ke8" or "W: Ka1 Db2 S: Ke8". Each entry is a piece letter
// and one or more squares, a bare square a pawn. The letters are English (K Q R B N P, and S
// for the knight, as many problemists write it) or German (K D T L S B): the text's letters
// decide (Q R N P only English, D T L only German), and where they do not, the headings do
// (White, Black, B: English; Weiß, Schwarz, S: German). The piece count "(3+2)" may end it and
// must match it.
#include "position/notations.h"
#include "position/position_text.h"

#include <cstring>

namespace {

struct Heading {
  int Color;    // by Color: 0 white, 1 neutral, 2 black
  int Language; // 0 English, 1 German, -1 either
};

// The heading at the cursor, if there is one; the cursor then stands behind it and its colon.
bool ReadHeading(TextCursor& c, Heading& heading) {
  const std::string word = LowerWord(c);
  TextCursor end = c;
  for (size_t k = 0; k < word.size(); ++k) {
    const uint32_t ch = PeekChar(end);
    Advance(end);
    if (ch == 0xDF) ++k; // "ß" stands for two letters of word
  }
  const bool colon = PeekChar(end) == ':';
  struct Named {
    const char* Word;
    Heading Meaning;
    bool NeedsColon;
  };
  static constexpr Named Headings[] = {
      {"white", {0, 0}, false}, {"black", {2, 0}, false},   {"neutral", {1, -1}, false},
      {"weiss", {0, 1}, false}, {"schwarz", {2, 1}, false}, {"neutre", {1, -1}, false},
      {"w", {0, -1}, true},     {"s", {2, 1}, true},        {"b", {2, 0}, true},
      {"n", {1, -1}, true},
  };
  for (const Named& named : Headings) {
    if (word != named.Word || (named.NeedsColon && !colon)) continue;
    const uint32_t after = colon ? ':' : PeekChar(end);
    if (!colon && after != EndOfText && !IsSpace(after)) return false;
    heading = named.Meaning;
    c = end;
    if (colon) Advance(c);
    return true;
  }
  return false;
}

// Which letters the text uses: 0 English, 1 German, from the first letter that only one of
// them has; -1 when none tells.
int LettersOf(TextCursor c) {
  for (int before = ' '; !AtEnd(c); Advance(c)) {
    const uint32_t ch = PeekChar(c);
    const int pos = c.Pos;
    const bool start = before == ' ' || before == ',' || before == ':' || before == ';';
    before = IsSpace(ch) ? ' ' : int(ch);
    // A piece letter begins an entry and stands before a square.
    if (!start || pos + 2 >= c.Length) continue;
    const char file = c.Text[pos + 1], rank = c.Text[pos + 2];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') continue;
    if (ch == 'Q' || ch == 'R' || ch == 'N' || ch == 'P') return 0;
    if (ch == 'D' || ch == 'T' || ch == 'L') return 1;
  }
  return -1;
}

bool IsSeparator(uint32_t ch) {
  return IsSpace(ch) || ch == ',' || ch == ';' || ch == '/' || ch == '.';
}

} // namespace

bool ReadEnglishListText(TextCursor& c, Board& board, PositionError& error) {
  char what[128];
  TextCursor given[BoardSize][BoardSize] = {};
  int language = LettersOf(c);
  int color = -1;
  for (;;) {
    while (IsSeparator(PeekChar(c)))
      Advance(c);
    if (AtEnd(c)) return true;
    if (PeekChar(c) == '(') {
      if (!ReadPieceCountOnly(c, board, error)) return false;
      while (IsSeparator(PeekChar(c)))
        Advance(c);
      if (AtEnd(c)) return true;
      DescribeWord(c, what, sizeof what);
      return Fail(error, c, "found %s after the piece count, expected the end of the text", what);
    }
    Heading heading;
    if (ReadHeading(c, heading)) {
      color = heading.Color;
      if (language < 0) language = heading.Language;
      continue;
    }
    if (color < 0) {
      DescribeWord(c, what, sizeof what);
      return Fail(error, c, "found %s, expected a colour such as White: or Black:", what);
    }
    const char* letters = language == 1 ? PieceLetters : FenLetters;
    int type = TypePawn; // a bare square is a pawn
    const uint32_t letter = PeekChar(c);
    const char* at = letter < 0x80 && letter != 0 ? strchr(letters, int(letter)) : nullptr;
    if (at != nullptr) {
      type = int(at - letters);
      Advance(c);
    } else if (letter == 'S' && language != 1) {
      type = TypeKnight; // the knight as Springer
      Advance(c);
    } else if (!(letter >= 'a' && letter <= 'h')) {
      DescribeNotSquare(c, what, sizeof what);
      return Fail(error, c, "found %s, expected a piece letter (%s) or a square", what,
                  language == 1 ? "K, D, T, L, S or B" : "K, Q, R, B, N or P");
    }
    int squares = 0;
    for (;;) {
      TextCursor start = c;
      int row, column;
      if (!ReadSquareName(c, row, column)) break;
      if (given[row][column].Line != 0) {
        return Fail(error, start, "square %c%c is given twice, first at line %d, column %d",
                    FileLetter(column), RankDigit(row), given[row][column].Line,
                    given[row][column].Column);
      }
      given[row][column] = start;
      board[row][column] = PieceSquare(uint8_t(color), uint8_t(type));
      ++squares;
    }
    if (squares == 0 || (!AtEnd(c) && !IsSeparator(PeekChar(c)) && PeekChar(c) != '(')) {
      DescribeNotSquare(c, what, sizeof what);
      return Fail(error, c, "found %s, expected a square (a1 to h8)", what);
    }
  }
}

std::string WriteEnglishList(const Board& board, WrittenGaps& gaps) {
  static constexpr uint8_t ColorOrder[PieceColorCount] = {ColorWhite, ColorBlack, ColorNeutral};
  static constexpr const char* Names[PieceColorCount] = {"White:", "Neutral:", "Black:"};
  std::string out;
  FindWrittenGaps(
      board, [](const Square&) { return false; }, gaps);
  for (uint8_t color : ColorOrder) {
    std::string group;
    for (uint8_t type = 0; type < PieceTypeCount; ++type) {
      for (int column = 0; column < BoardSize; ++column) {
        for (int row = 0; row < BoardSize; ++row) {
          const Square& s = board[row][column];
          if (s.Color != color || s.Symbol != type) continue;
          group += ' ';
          group += FenLetters[type];
          AppendSquareName(group, row, column);
        }
      }
    }
    if (group.empty()) continue;
    out += (out.empty() ? "" : "; ") + std::string(Names[color]) + group;
  }
  return out;
}
