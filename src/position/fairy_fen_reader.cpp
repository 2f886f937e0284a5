// The Fairy FEN reader: the board field (ranks 8 to 1, pieces with neutral sign and rotation,
// characters after "'", the web diagrammers' markers), then optionally the fields of a chess
// FEN, which are checked for their form and ignored, and last our extension in braces with the
// marked squares and the characters that the board field does not carry.
#include "position/message_catalogue.h"
#include "position/notations.h"
#include "position/position_text.h"
#include "text/cp437.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const FenMarker* FindMarker(uint32_t upper) {
  for (const FenMarker& marker : FenMarkers) {
    if (uint32_t(marker.Letter) == upper) return &marker;
  }
  return nullptr;
}

int HexDigit(uint32_t h) {
  return h >= '0' && h <= '9'   ? int(h - '0')
         : h >= 'A' && h <= 'F' ? int(h - 'A' + 10)
         : h >= 'a' && h <= 'f' ? int(h - 'a' + 10)
                                : -1;
}

uint32_t Upper(uint32_t c) {
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// How many squares the rest of a rank would give, from the cursor to its "/" or its end: the
// message about a rank that is too long tells the whole count.
int CountRestOfRank(TextCursor c) {
  int count = 0;
  for (;;) {
    uint32_t ch = PeekChar(c);
    if (ch == EndOfText || ch == '/' || IsSpace(ch)) return count;
    if (ch >= '0' && ch <= '9') {
      count += int(ch - '0');
    } else if (ch == '*' || ch == '\'') {
      count += ch == '\'' ? 1 : 0;
      Advance(c); // the rotation digit or the square's character belongs to this item
    } else if (ch != '-' && ch != '~') {
      ++count;
    }
    Advance(c);
  }
}

// One item of a rank at the cursor: a run of empty squares, a piece, a character or a marker.
// Gives the squares it stands for in square and their number in width.
// With knightS, S and s are the knight (the German Forsyth's Springer), not the marker.
bool ReadRankItem(TextCursor& c, Square& square, int& width, bool knightS, PositionError& error) {
  char what[128];
  uint32_t ch = PeekChar(c);
  width = 1;
  square = EmptySquare;
  if (ch >= '0' && ch <= '9') {
    if (ch == '0') return Fail(error, c, "found '0', expected a run of 1 to 8 empty squares");
    width = int(ch - '0');
    Advance(c);
    return true;
  }
  bool neutral = false;
  int rotation = 0;
  TextCursor prefix = c;
  if (ch == '-' || ch == '~') {
    neutral = true;
    Advance(c);
    ch = PeekChar(c);
  }
  if (ch == '*') {
    TextCursor star = c;
    Advance(c);
    uint32_t turns = PeekChar(c);
    if (turns >= '0' && turns <= '9' && (turns < '1' || turns > '3')) {
      return Fail(error, star, "rotation *%c, expected *1, *2 or *3", char(turns));
    }
    if (turns < '1' || turns > '3') {
      DescribeChar(turns, what, sizeof what);
      return Fail(error, c, "found %s after '*', expected the quarter turns 1, 2 or 3", what);
    }
    rotation = int(turns - '0');
    Advance(c);
    ch = PeekChar(c);
  }
  bool prefixed = prefix.Pos != c.Pos;

  if (ch == '\'') {
    if (prefixed) {
      return Fail(error, prefix,
                  "a character cannot be neutral or turned, expected a piece letter");
    }
    TextCursor quote = c;
    Advance(c);
    uint32_t cp = PeekChar(c);
    if (cp == '\'') {
      return Fail(error, quote,
                  "'' begins a text of two characters, which does not fit on a square "
                  "(one character is written 'c)");
    }
    uint8_t byte = 0;
    if (cp == EndOfText || cp == 0 || !UnicodeToCp437(cp, byte)) {
      DescribeChar(cp, what, sizeof what);
      return Fail(error, c, "found %s after ', expected a character of code page 437", what);
    }
    Advance(c);
    square = CharacterSquare(byte);
    return true;
  }

  int type = knightS && Upper(ch) == 'S' ? TypeKnight : FenLetterType(Upper(ch));
  if (type >= 0) {
    uint8_t color = neutral ? ColorNeutral : (ch == Upper(ch) ? ColorWhite : ColorBlack);
    square = PieceSquare(color, uint8_t(type), uint8_t(rotation));
    Advance(c);
    return true;
  }
  if (const FenMarker* found = FindMarker(Upper(ch))) {
    if (prefixed) {
      return Fail(error, prefix, "the marker '%c' cannot be neutral or turned", char(ch));
    }
    if (found->Character == 0) {
      return Fail(error, c,
                  "the marker '%c' (%s) has no counterpart on this board, expected a piece, "
                  "or a character written 'c",
                  char(ch), found->Meaning);
    }
    square = CharacterSquare(found->Character);
    Advance(c);
    return true;
  }
  DescribeChar(ch, what, sizeof what);
  if (IsQuoteMark(ch)) return Fail(error, c, QuoteMessage, what);
  if (ch == '[' || ch == ']') {
    return Fail(error, c, "found %s, expected the position without brackets around it", what);
  }
  if (Upper(ch) == 'L') { // the German bishop (Läufer): a board written in German letters
    return Fail(error, c,
                "found %s, expected a piece in English letters (K Q R B N P or k q r b n p): the "
                "bishop is B, and D, S and T are markers here, not German pieces",
                what);
  }
  if (prefixed) {
    return Fail(error, c, "found %s, expected a piece letter (K Q R B N P or k q r b n p)", what);
  }
  return Fail(error, c,
              "found %s, expected a piece (K Q R B N P or k q r b n p), a digit 1 to 8 for empty "
              "squares, 'c for a character, or '/'",
              what);
}

// Sets of squares are kept as one bit a square, row * BoardSize + column.
static_assert(SquareCount <= 64, "a set of squares fits into a uint64_t");

// The squares where S or s was read as the marker, in the order of the text: the German
// Forsyth writes the knight so, and a knight must not become a character unsaid.
void WarnSquareMarkers(uint64_t squares, PositionNotes& notes) {
  if (squares == 0) return;
  std::string names;
  int count = 0;
  for (int row = BoardSize - 1; row >= 0; --row) {
    for (int column = 0; column < BoardSize; ++column) {
      if (!(squares >> (row * BoardSize + column) & 1)) continue;
      names += count++ == 0 ? "" : ", ";
      AppendSquareName(names, row, column);
    }
  }
  if (count == 1)
    AddWarning(notes,
               "'S' on %s is read as the square marker, the character \u25A0; the German Forsyth "
               "writes the knight so: for knights give --format fen-s",
               names.c_str());
  else
    AddWarning(notes,
               "'S' on %s are read as the square marker, the character \u25A0; the German "
               "Forsyth writes the knight so: for knights give --format fen-s",
               names.c_str());
}

bool ReadBoardField(TextCursor& c, Board& board, ReadContext& context, PositionError& error) {
  int row = BoardSize - 1;
  int column = 0;
  uint64_t squareMarkers = 0; // where S or s became the square marker
  const bool knightS = context.KnightS;
  for (;;) {
    uint32_t ch = PeekChar(c);
    if (ch == EndOfText || IsSpace(ch) || ch == '/') {
      if (column != BoardSize) {
        return Fail(error, c, "rank %d has %d squares, expected 8", row + 1, column);
      }
      if (ch != '/') {
        if (row != 0) return Fail(error, c, "found %d ranks, expected 8", BoardSize - row);
        WarnSquareMarkers(squareMarkers, context.Notes);
        return true;
      }
      if (row == 0) return Fail(error, c, "found a ninth rank, expected 8 ranks");
      --row;
      column = 0;
      Advance(c);
      continue;
    }
    TextCursor start = c;
    Square square;
    int width;
    if (!ReadRankItem(c, square, width, knightS, error)) return false;
    if ((ch == 'S' || ch == 's') && !knightS &&
        column < BoardSize) // the marker: no prefix before it
      squareMarkers |= uint64_t(1) << (row * BoardSize + column);
    if (column + width > BoardSize) {
      return Fail(error, start, "rank %d has %d squares, expected 8", row + 1,
                  column + CountRestOfRank(start));
    }
    for (int k = 0; k < width; ++k)
      board[row][column++] = square;
  }
}

// The fields of a chess FEN after the board, in their order; each is recognised by its form.
bool IsChessField(int index, std::string_view word) {
  auto all = [&](const char* allowed) {
    for (char ch : word) {
      if (strchr(allowed, ch) == nullptr || ch == 0) return false;
    }
    return true;
  };
  switch (index) {
  case 0: return word == "w" || word == "b";
  case 1: // KQkq, or the files of the rooks as Shredder-FEN and X-FEN write them
    return word == "-" || (word.size() <= 4 && all("KQkqABCDEFGHabcdefgh"));
  case 2:
    return word == "-" || (word.size() == 2 && ColumnOfFile(uint8_t(word[0])) >= 0 &&
                           (word[1] == '3' || word[1] == '6'));
  default: // the clocks; "-" where a program that does not count them leaves them out
    return word == "-" || (word.size() <= 6 && all("0123456789"));
  }
}

const char* const ChessFieldNames[6] = {
    "the side to move (w or b)",
    "the castling rights (- or letters of KQkq)",
    "the en passant square (- or a square on rank 3 or 6)",
    "the halfmove clock",
    "the move number",
    "the end of the text",
};

bool ReadExtensionSquares(TextCursor& c, Board& board, bool chars, uint64_t& charSquares,
                          PositionError& error) {
  char what[128];
  for (;;) {
    TextCursor start = c;
    int row, column;
    if (!ReadSquareName(c, row, column)) {
      DescribeNotSquare(c, what, sizeof what);
      return Fail(error, c, "found %s, expected a square (a1 to h8)", what);
    }
    if (!chars) {
      int row2 = row, column2 = column;
      if (PeekChar(c) == '-') {
        Advance(c);
        if (!ReadSquareName(c, row2, column2)) {
          DescribeNotSquare(c, what, sizeof what);
          return Fail(error, c, "found %s after '-', expected the far corner of the region", what);
        }
      }
      for (int r = std::min(row, row2); r <= std::max(row, row2); ++r) {
        for (int f = std::min(column, column2); f <= std::max(column, column2); ++f) {
          board[r][f].Marked = 1;
        }
      }
    } else {
      uint64_t bit = uint64_t(1) << (row * BoardSize + column);
      if (charSquares & bit) {
        return Fail(error, start, "square %c%c is given twice in chars=", FileLetter(column),
                    RankDigit(row));
      }
      charSquares |= bit;
      if (!IsBlankSquare(board[row][column])) {
        return Fail(error, start,
                    "square %c%c is not empty in the board field, expected chars= only for "
                    "empty squares",
                    FileLetter(column), RankDigit(row));
      }
      if (PeekChar(c) != ':') {
        DescribeChar(PeekChar(c), what, sizeof what);
        return Fail(error, c, "found %s after the square, expected ':' and the character", what);
      }
      Advance(c);
      TextCursor code = c;
      uint32_t cp = 0;
      int digits = 0;
      if (PeekChar(c) == 'U') {
        Advance(c);
        if (PeekChar(c) == '+') {
          Advance(c);
          for (int value; digits < 6 && (value = HexDigit(PeekChar(c))) >= 0; ++digits) {
            cp = cp * 16 + uint32_t(value);
            Advance(c);
          }
        }
      }
      if (digits == 0) {
        DescribeWord(code, what, sizeof what);
        return Fail(error, code, "found %s, expected the character as U+ and its hex code", what);
      }
      uint8_t byte = 0;
      if (cp == 0 || !UnicodeToCp437(cp, byte)) {
        return Fail(error, code, "U+%04X is not a character of code page 437", unsigned(cp));
      }
      board[row][column].Symbol = byte;
    }
    if (PeekChar(c) != ',') return true;
    Advance(c);
  }
}

bool ReadExtension(TextCursor& c, Board& board, PositionError& error) {
  char what[128];
  Advance(c); // "{"
  bool seen[2] = {false, false};
  uint64_t charSquares = 0;
  for (;;) {
    TextCursor start = c;
    std::string name;
    while (PeekChar(c) >= 'a' && PeekChar(c) <= 'z' && name.size() < 20) {
      name += char(PeekChar(c));
      Advance(c);
    }
    int section = name == "marks" ? 0 : name == "chars" ? 1 : -1;
    if (section < 0 || PeekChar(c) != '=') {
      if (section < 0 && !name.empty()) {
        snprintf(what, sizeof what, "'%s'", name.c_str());
      } else {
        DescribeChar(PeekChar(c), what, sizeof what);
      }
      return Fail(error, section < 0 ? start : c,
                  "found %s in the extension, expected marks= or chars=", what);
    }
    if (seen[section]) {
      return Fail(error, start, "%s= is given twice in the extension", name.c_str());
    }
    seen[section] = true;
    Advance(c); // "="
    if (!ReadExtensionSquares(c, board, section == 1, charSquares, error)) return false;
    uint32_t next = PeekChar(c);
    if (next == '}') {
      Advance(c);
      return true;
    }
    if (next != ';') {
      DescribeChar(next, what, sizeof what);
      return Fail(error, c, "found %s in the extension, expected ',', ';' or '}'", what);
    }
    Advance(c);
  }
}

} // namespace

bool ReadFairyFenText(TextCursor& c, Board& board, ReadContext& context, PositionError& error) {
  char what[128];
  if (!ReadBoardField(c, board, context, error)) return false;
  for (int field = 0;; ++field) {
    SkipSpace(c);
    if (AtEnd(c)) return true;
    if (PeekChar(c) == '{') {
      if (!ReadExtension(c, board, error)) return false;
      SkipSpace(c);
      if (AtEnd(c)) return true;
      DescribeWord(c, what, sizeof what);
      return Fail(error, c, "found %s after the extension, expected the end of the text", what);
    }
    TextCursor start = c;
    SkipWord(c);
    std::string_view word(start.Text + start.Pos, size_t(c.Pos - start.Pos));
    if (field < 5 && IsChessField(field, word)) continue;
    DescribeWord(start, what, sizeof what);
    return Fail(error, start, "found %s after the board, expected %s or the extension {...}", what,
                ChessFieldNames[field < 5 ? field : 5]);
  }
}

bool BeginsWithFenRank(std::string_view text) {
  if (text.size() > 64) text = text.substr(0, 64); // a rank is far shorter
  TextCursor c = StartCursor(text);
  PositionError error;
  int squares = 0;
  while (squares < BoardSize && PeekChar(c) != '/' && !IsSpace(PeekChar(c)) && !AtEnd(c)) {
    Square square;
    int width;
    if (!ReadRankItem(c, square, width, false, error)) return false;
    squares += width;
  }
  return squares == 8 && PeekChar(c) == '/';
}

bool BeginsLikeFenBoard(std::string_view text) {
  if (text.size() > 4096) text = text.substr(0, 4096); // a rank, even a wrong one, is far shorter
  TextCursor c = StartCursor(text);
  while (!AtEnd(c) && PeekChar(c) != '/') {
    const uint32_t ch = PeekChar(c);
    if (ch == '\'') {
      Advance(c); // the square's character, whichever it is
    } else if (!(ch >= '0' && ch <= '9') && ch != '-' && ch != '~' && ch != '*' &&
               !IsAsciiLetter(ch)) {
      return false;
    }
    Advance(c);
  }
  return c.Pos > 0 && PeekChar(c) == '/';
}
