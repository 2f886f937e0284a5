// Reading positions from the texts that the notations' own documentation shows, the messages
// for bad texts, and the writers' canonical forms.
#include "position/position_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::literals;

struct Placed {
  const char* Where; // square name
  Square What;
};

constexpr Square White(uint8_t type, uint8_t rotation = 0) {
  return {0, rotation, type, 0};
}
constexpr Square Neutral(uint8_t type, uint8_t rotation = 0) {
  return {1, rotation, type, 0};
}
constexpr Square Black(uint8_t type, uint8_t rotation = 0) {
  return {2, rotation, type, 0};
}
constexpr Square Char(uint8_t code) {
  return {3, 0, code, 0};
}
constexpr Square Mark = {3, 0, 0, 1};
enum : uint8_t { K, D, T, L, S, B };

Board EmptyBoard() {
  Board board;
  for (auto& row : board.Squares) {
    for (Square& s : row)
      s = EmptySquare;
  }
  return board;
}

Board BoardOf(const std::vector<Placed>& placed) {
  Board board = EmptyBoard();
  for (const Placed& p : placed)
    board[p.Where[1] - '1'][p.Where[0] - 'a'] = p.What;
  return board;
}

// Boards as text for failure messages: one line per rank, "cCrRsS.m" per square.
std::string Show(const Board& board) {
  std::string out;
  for (int row = 7; row >= 0; --row) {
    for (int column = 0; column < 8; ++column) {
      const Square& s = board[row][column];
      char cell[24];
      snprintf(cell, sizeof cell, " %u%u%3u%c", s.Color, s.Rotation, s.Symbol,
               s.Marked ? 'm' : '.');
      out += cell;
    }
    out += '\n';
  }
  return out;
}

bool Same(const Board& a, const Board& b) {
  return memcmp(&a, &b, sizeof a) == 0;
}

const Board StartPosition = BoardOf({
    {"a1", White(T)}, {"b1", White(S)}, {"c1", White(L)}, {"d1", White(D)}, {"e1", White(K)},
    {"f1", White(L)}, {"g1", White(S)}, {"h1", White(T)}, {"a2", White(B)}, {"b2", White(B)},
    {"c2", White(B)}, {"d2", White(B)}, {"e2", White(B)}, {"f2", White(B)}, {"g2", White(B)},
    {"h2", White(B)}, {"a7", Black(B)}, {"b7", Black(B)}, {"c7", Black(B)}, {"d7", Black(B)},
    {"e7", Black(B)}, {"f7", Black(B)}, {"g7", Black(B)}, {"h7", Black(B)}, {"a8", Black(T)},
    {"b8", Black(S)}, {"c8", Black(L)}, {"d8", Black(D)}, {"e8", Black(K)}, {"f8", Black(L)},
    {"g8", Black(S)}, {"h8", Black(T)},
});

struct GoodText {
  const char* Text;
  PositionNotation Notation;
  Board Expected;
};

TEST(ReadPosition, ReadsTheNotationsExamples) {
  const GoodText cases[] = {
      // Black queens turned 0 to 3 times, then neutral queens.
      {"q*1q*2q*3q4/-Q-*1Q-*2Q-*3Q4/8/8/8/8/8/8", NotationFairyFen,
       BoardOf({{"a8", Black(D)},
                {"b8", Black(D, 1)},
                {"c8", Black(D, 2)},
                {"d8", Black(D, 3)},
                {"a7", Neutral(D)},
                {"b7", Neutral(D, 1)},
                {"c7", Neutral(D, 2)},
                {"d7", Neutral(D, 3)}})},
      {"8/8/8/8/8/8/8/-*3b7", NotationFairyFen, BoardOf({{"a1", Neutral(L, 3)}})},
      // The FEN tag of a PGN game, as chess programs export a position.
      {"[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\"]\n", NotationAuto,
       StartPosition},
      {"  [FEN \"8/8/8/8/8/8/8/-*3b7\"]", NotationFairyFen, BoardOf({{"a1", Neutral(L, 3)}})},
      // A first rank that begins like a piece list and holds a blank character is a board.
      {"bK' 5/8/8/8/8/8/8/8", NotationAuto,
       BoardOf({{"a8", Black(L)}, {"b8", White(K)}, {"c8", Char(' ')}})},
      {"sT' 5/8/8/8/8/8/8/8", NotationAuto,
       BoardOf({{"a8", Char(0xFE)}, {"b8", Char(0x1E)}, {"c8", Char(' ')}})},
      {"8/8/8/8/8/8/8/~N6~*2p", NotationAuto, BoardOf({{"a1", Neutral(S)}, {"h1", Neutral(B, 2)}})},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", NotationAuto, StartPosition},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b - e3 12 40\n", NotationFairyFen,
       StartPosition},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha -", NotationFairyFen, StartPosition},
      // One character per square after "'", any character of code page 437, written in UTF-8.
      {"'A7/8/8/8/8/8/8/6'1'/", NotationFairyFen,
       BoardOf({{"a8", Char('A')}, {"g1", Char('1')}, {"h1", Char('/')}})},
      {"8/8/8/3' 4/8/8/8/'\xc3\xa9'\xe2\x99\xa5'\xc3\x9f"
       "5",
       NotationAuto,
       BoardOf({{"d5", Char(' ')}, {"a1", Char(0x82)}, {"b1", Char(0x03)}, {"c1", Char(0xE1)}})},
      // The web diagrammers' markers become characters.
      {"CXST4/dc6/8/8/8/8/8/8", NotationFairyFen,
       BoardOf({{"a8", Char(0x09)},
                {"b8", Char('X')},
                {"c8", Char(0xFE)},
                {"d8", Char(0x1E)},
                {"a7", Char(0x07)},
                {"b7", Char(0x09)}})},
      // Our extension: marked regions and characters.
      {"8/8/8/8/8/8/8/K7 {marks=a1-b2,h8}", NotationFairyFen,
       BoardOf(
           {{"a1", Square{0, 0, K, 1}}, {"b1", Mark}, {"a2", Mark}, {"b2", Mark}, {"h8", Mark}})},
      {"8/8/8/8/8/8/8/8 w - - 0 1 {chars=e4:U+0027,d5:U+0020;marks=c3-c1}", NotationAuto,
       BoardOf({{"e4", Char('\'')}, {"d5", Char(' ')}, {"c1", Mark}, {"c2", Mark}, {"c3", Mark}})},
      // Piece lists of the databases and of the LaTeX problem-diagram package.
      {"wKe1 sDe8 nTLf8 wTa1h1", NotationAuto,
       BoardOf({{"e1", White(K)},
                {"e8", Black(D)},
                {"f8", Neutral(T, 3)},
                {"a1", White(T)},
                {"h1", White(T)}})},
      {"wKe1, sDe8, nTLf8, wTa1h1", NotationPieceList,
       BoardOf({{"e1", White(K)},
                {"e8", Black(D)},
                {"f8", Neutral(T, 3)},
                {"a1", White(T)},
                {"h1", White(T)}})},
      {"wKa1,wSRb1c1,sLLh8\n  nBUd4 sKUd5\n", NotationAuto,
       BoardOf({{"a1", White(K)},
                {"b1", White(S, 1)},
                {"c1", White(S, 1)},
                {"h8", Black(L, 3)},
                {"d4", Neutral(B, 2)},
                {"d5", Black(K, 2)}})},
      {"", NotationPieceList, EmptyBoard()},
      // The piece count that databases print after the list.
      {"wKe1 wTa1h1 sKe8 (3+1)", NotationAuto,
       BoardOf({{"e1", White(K)}, {"a1", White(T)}, {"h1", White(T)}, {"e8", Black(K)}})},
      {"wKe1, sKe8, nLd4 (1+1+1)\n", NotationAuto,
       BoardOf({{"e1", White(K)}, {"e8", Black(K)}, {"d4", Neutral(L)}})},
      // Texts as files and clipboards hold them: a byte order mark, blanks around, line breaks
      // of either kind, tabs between the fields.
      {"\xef\xbb\xbf  8/8/8/8/8/8/8/K7\r\n", NotationAuto, BoardOf({{"a1", White(K)}})},
      {"8/8/8/8/8/8/8/K7\tw\t-\t-\t0\t1", NotationAuto, BoardOf({{"a1", White(K)}})},
      {"8/8/8/8/8/8/8/K7\n{marks=a1}\n", NotationAuto, BoardOf({{"a1", Square{0, 0, K, 1}}})},
      {"\xef\xbb\xbfwKa1\r\nsKh8\r\n", NotationAuto, BoardOf({{"a1", White(K)}, {"h8", Black(K)}})},
      {"wKa1\t,\n sKh8", NotationPieceList, BoardOf({{"a1", White(K)}, {"h8", Black(K)}})},
      // A first word like a piece list but with "/" is a Fairy FEN: a black knight, a white king.
      {"nK6/8/8/8/8/8/8/8", NotationAuto, BoardOf({{"a8", Black(S)}, {"b8", White(K)}})},
  };
  for (const GoodText& c : cases) {
    SCOPED_TRACE(c.Text);
    Board board = BoardOf({{"h4", White(K)}});
    PositionError error;
    ASSERT_TRUE(ReadPosition(c.Text, c.Notation, board, error))
        << "line " << error.Line << ", column " << error.Column << ": " << error.Message;
    EXPECT_TRUE(Same(board, c.Expected)) << Show(board) << "expected\n" << Show(c.Expected);
  }
}

struct BadText {
  std::string_view Text;
  PositionNotation Notation;
  int Line, Column;
  const char* Message;
};

TEST(ReadPosition, RefusesBadTextsSayingWhereAndWhy) {
  const BadText cases[] = {
      {"8/8/8/8/8/8/8/9", NotationAuto, 1, 15, "rank 1 has 9 squares, expected 8"},
      {"8/8/rnbqkbnrp/8/8/8/8/8", NotationAuto, 1, 13, "rank 6 has 9 squares, expected 8"},
      {"8/8/7/8/8/8/8/8", NotationAuto, 1, 6, "rank 6 has 7 squares, expected 8"},
      {"8/8/8/8/8/8/8/7", NotationAuto, 1, 16, "rank 1 has 7 squares, expected 8"},
      {"8/8/8/8/8/8/8", NotationAuto, 1, 14, "found 7 ranks, expected 8"},
      {"8/8/8/8/8/8/8/8/8", NotationAuto, 1, 16, "found a ninth rank, expected 8 ranks"},
      {"8/8/8/8/8/8/8/E7", NotationAuto, 1, 15,
       "found 'E', expected a piece (K Q R B N P or k q r b n p), a digit 1 to 8 for empty "
       "squares, 'c for a character, or '/'"},
      {"8/8/8/8/8/8/8/-G7", NotationAuto, 1, 16,
       "found 'G', expected a piece letter (K Q R B N P or k q r b n p)"},
      // A board in German letters: the bishop L is named, and what D, S and T mean here.
      {"4k3/8/8/8/8/8/8/2LDK3", NotationAuto, 1, 18,
       "found 'L', expected a piece in English letters (K Q R B N P or k q r b n p): the bishop "
       "is B, and D, S and T are markers here, not German pieces"},
      {"4k3/8/8/8/8/8/8/-l7", NotationAuto, 1, 18,
       "found 'l', expected a piece in English letters (K Q R B N P or k q r b n p): the bishop "
       "is B, and D, S and T are markers here, not German pieces"},
      {"8/8/8/8/8/8/8/*4Q7", NotationAuto, 1, 15, "rotation *4, expected *1, *2 or *3"},
      {"8/8/8/8/8/8/8/*Q7", NotationAuto, 1, 16,
       "found 'Q' after '*', expected the quarter turns 1, 2 or 3"},
      {"8/8/8/8/8/8/8/''127", NotationAuto, 1, 15,
       "'' begins a text of two characters, which does not fit on a square (one character is "
       "written 'c)"},
      {"8/8/8/8/8/8/8/7'", NotationAuto, 1, 17,
       "found the end of the text after ', expected a character of code page 437"},
      {"8/8/8/8/8/8/8/7-'a", NotationAuto, 1, 16,
       "a character cannot be neutral or turned, expected a piece letter"},
      {"8/8/8/8/8/8/8/A7", NotationAuto, 1, 15,
       "the marker 'A' (arrow) has no counterpart on this board, expected a piece, or a "
       "character written 'c"},
      {"8/8/8/8/8/8/8/8 x", NotationAuto, 1, 17,
       "found 'x' after the board, expected the side to move (w or b) or the extension {...}"},
      {"8/8/8/8/8/8/8/8 w KQkq e4", NotationAuto, 1, 24,
       "found 'e4' after the board, expected the en passant square (- or a square on rank 3 or "
       "6) or the extension {...}"},
      {"8/8/8/8/8/8/8/8 w - - 0 1 bm", NotationAuto, 1, 27,
       "found 'bm' after the board, expected the end of the text or the extension {...}"},
      {"8/8/8/8/8/8/8/8 {marks=a1} w", NotationAuto, 1, 28,
       "found 'w' after the extension, expected the end of the text"},
      {"8/8/8/8/8/8/8/8 {mark=a1}", NotationAuto, 1, 18,
       "found 'mark' in the extension, expected marks= or chars="},
      {"8/8/8/8/8/8/8/8 {marks=a9}", NotationAuto, 1, 24,
       "found 'a9', expected a square (a1 to h8)"},
      {"8/8/8/8/8/8/8/8 {marks=c3-i6}", NotationAuto, 1, 27,
       "found 'i6' after '-', expected the far corner of the region"},
      {"8/8/8/8/8/8/8/8 {marks=x}", NotationAuto, 1, 24, "found 'x', expected a square (a1 to h8)"},
      {"8/8/8/8/8/8/8/8 {marks=a1", NotationAuto, 1, 26,
       "found the end of the text in the extension, expected ',', ';' or '}'"},
      {"8/8/8/8/8/8/8/K7 {chars=a1:U+0041}", NotationAuto, 1, 25,
       "square a1 is not empty in the board field, expected chars= only for empty squares"},
      {"8/8/8/8/8/8/8/8 {chars=a1:U+00D7}", NotationAuto, 1, 27,
       "U+00D7 is not a character of code page 437"},
      {"", NotationAuto, 1, 1, "the text is empty, expected a Fairy FEN or a piece list"},
      {" \n", NotationFairyFen, 2, 1, "the text is empty, expected a Fairy FEN"},
      // Columns count characters, not bytes.
      {"8/8/8/8/8/8/8/'\xc3\xa9'\xc3\xa9G5", NotationAuto, 1, 19,
       "found 'G', expected a piece (K Q R B N P or k q r b n p), a digit 1 to 8 for empty "
       "squares, 'c for a character, or '/'"},
      {"wKe1 sDe8 wTa1e1", NotationAuto, 1, 15, "square e1 is given twice, first at column 3"},
      {"wKe1\nsDe8\nwTe1", NotationAuto, 3, 3,
       "square e1 is given twice, first at line 1, column 3"},
      {"wKe1 xDe8", NotationAuto, 1, 6, "found 'x', expected a colour (w, s or n)"},
      {"wKe1 sGe8", NotationAuto, 1, 7,
       "found 'G' after the colour, expected a piece letter (K, D, T, L, S or B)"},
      {"wKe1 sQe8", NotationAuto, 1, 7,
       "found 'Q' after the colour, expected a piece letter (K, D, T, L, S or B): the German "
       "letter of the queen is D"},
      {"wKe9", NotationAuto, 1, 3,
       "found 'e9', expected a square (a1 to h8) or a rotation (R, U or L)"},
      {"wKRe9", NotationAuto, 1, 4, "found 'e9', expected a square (a1 to h8)"},
      {"wKe1 sKE8", NotationAuto, 1, 8,
       "found 'E8', expected a square (a1 to h8) or a rotation (R, U or L)"},
      {"wTa1e0", NotationAuto, 1, 5,
       "found 'e0', expected a square, or a blank or ',' before the next entry"},
      // English letters, read as the piece list that was meant, are named.
      {"wQd1 sKe8", NotationAuto, 1, 2,
       "found 'Q' after the colour, expected a piece letter (K, D, T, L, S or B): the German "
       "letter of the queen is D"},
      {"wKe1 wRa1", NotationAuto, 1, 7,
       "found 'R' after the colour, expected a piece letter (K, D, T, L, S or B): the German "
       "letter of the rook is T"},
      {"wKe1 sNb8", NotationAuto, 1, 7,
       "found 'N' after the colour, expected a piece letter (K, D, T, L, S or B): the German "
       "letter of the knight is S"},
      {"wPe2", NotationAuto, 1, 2,
       "found 'P' after the colour, expected a piece letter (K, D, T, L, S or B): the German "
       "letter of the pawn is B"},
      {"wke1", NotationAuto, 1, 2,
       "found 'k' after the colour, expected a piece letter (K, D, T, L, S or B): piece letters "
       "are upper case"},
      {"bKe8 wKe1", NotationAuto, 1, 1, "found 'b', expected a colour (w, s or n): black is s"},
      {"wKe1 bKe8", NotationAuto, 1, 6, "found 'b', expected a colour (w, s or n): black is s"},
      // An upper-case colour, where the rest of the first word is a whole entry, makes a piece
      // list; a first word with "/" stays a Fairy FEN (S is a marker there).
      {"WKe1 SKe8", NotationAuto, 1, 1,
       "found 'W', expected a colour (w, s or n): colours are written in lower case"},
      {"SDRd8h8 wKe1", NotationAuto, 1, 1,
       "found 'S', expected a colour (w, s or n): colours are written in lower case"},
      {"NQd4", NotationAuto, 1, 1,
       "found 'N', expected a colour (w, s or n): colours are written in lower case"},
      {"wKe1 SKe8", NotationAuto, 1, 6,
       "found 'S', expected a colour (w, s or n): colours are written in lower case"},
      {"wKe1 BKe8", NotationAuto, 1, 6, "found 'B', expected a colour (w, s or n): black is s"},
      {"SKe1/8/8/8/8/8/8/8", NotationAuto, 1, 3,
       "found 'e', expected a piece (K Q R B N P or k q r b n p), a digit 1 to 8 for empty "
       "squares, 'c for a character, or '/'"},
      {"SK6/8/8/8/8/8/8/8 x", NotationAuto, 1, 19,
       "found 'x' after the board, expected the side to move (w or b) or the extension {...}"},
      {"WKe9 sKe8", NotationAuto, 1, 1,
       "found 'W', expected a piece (K Q R B N P or k q r b n p), a digit 1 to 8 for empty "
       "squares, 'c for a character, or '/'"},
      // In a FEN tag the places are those of the whole text.
      {"[FEN \"4k3/8/8/8/8/8/8/4K2\"]", NotationAuto, 1, 26, "rank 1 has 7 squares, expected 8"},
      {"[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1", NotationAuto, 1, 35,
       "found '1' at the end of the FEN tag, expected '\"]'"},
      {"[FEN \"\"]", NotationAuto, 1, 7, "the text is empty, expected a Fairy FEN"},
      // Quotes copied with the position are named as such.
      {"\"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"", NotationAuto, 1, 1,
       "found '\"', expected the position without the quotes around it"},
      {"4k3/8/8/8/8/8/8/4K3\"", NotationAuto, 1, 20,
       "found '\"', expected the position without the quotes around it"},
      {"\xE2\x80\x9EwKe1 sKe8\xE2\x80\x9C", NotationAuto, 1, 1,
       "found '\xE2\x80\x9E', expected the position without the quotes around it"},
      {"wKe1 sKe8\"", NotationAuto, 1, 10,
       "found '\"', expected the position without the quotes around it"},
      {"wKe1x", NotationAuto, 1, 5,
       "found 'x', expected a square, or a blank or ',' before the next entry"},
      {"8/8/8/8/8/8/8/8 {marks=a1;marks=b2}", NotationAuto, 1, 27,
       "marks= is given twice in the extension"},
      {"8/8/8/8/8/8/8/8 {chars=a1:U+0041,a1:U+0042}", NotationAuto, 1, 34,
       "square a1 is given twice in chars="},
      {"8/8/8/8/8/8/8/8 {chars=a1=U+0041}", NotationAuto, 1, 26,
       "found '=' after the square, expected ':' and the character"},
      {"8/8/8/8/8/8/8/8 {chars=a1:41}", NotationAuto, 1, 27,
       "found '41}', expected the character as U+ and its hex code"},
      {"8/8/8/8/8/8/8/8\n{marks=a1-}", NotationAuto, 2, 11,
       "found '}' after '-', expected the far corner of the region"},
      {"8/8/8/8/8/8/8/7'\t", NotationAuto, 1, 17,
       "found a tab after ', expected a character of code page 437"},
      {"8/8/8/8/8/8/8/7\x00"sv, NotationAuto, 1, 16,
       "found U+0000, expected a piece (K Q R B N P or k q r b n p), a digit 1 to 8 for empty "
       "squares, 'c for a character, or '/'"},
      {"8/8/8/8/8/8/8/7'\xff", NotationAuto, 1, 17,
       "found U+FFFD after ', expected a character of code page 437"},
      {"8/8/8/8/8/8/8/0", NotationAuto, 1, 15, "found '0', expected a run of 1 to 8 empty squares"},
      {"8/8/8/8/8/8/8/8 8/8/8/8/8/8/8/8", NotationAuto, 1, 17,
       "found '8/8/8/8/8/8/8/8' after the board, expected the side to move (w or b) or the "
       "extension {...}"},
      {"wKe1 sKe8 (2+1)", NotationAuto, 1, 11, "the piece count says 2+1, but the list has 1+1"},
      {"wKe1 sKe8 nLd4 (1+1)", NotationAuto, 1, 16,
       "the piece count says 1+1, but the list has 1+1+1"},
      {"wKe1 sKe8 (1+1+1)", NotationAuto, 1, 11,
       "the piece count says 1+1+1, but the list has 1+1+0"},
      {"wKe1 sKe8 (1+1", NotationAuto, 1, 15,
       "found the end of the text in the piece count, expected '+' or ')'"},
      {"wKe1 sKe8 (1+1) wDd1", NotationAuto, 1, 17,
       "found 'wDd1' after the piece count, expected the end of the text"},
      {"wKe1, ", NotationAuto, 1, 7,
       "found the end of the text after ',', expected an entry such as wKe1"},
      // Control characters of a quoted word, C1 ones (CSI U+009B) too, show as U+FFFD.
      {"8/8/8/8/8/8/8/8 w - - 0 1 \x1B[2J\xC2\x9B"
       "2J",
       NotationAuto, 1, 27,
       "found '\xEF\xBF\xBD[2J\xEF\xBF\xBD"
       "2J' after the board, expected the end of the text or the "
       "extension {...}"},
  };
  for (const BadText& c : cases) {
    SCOPED_TRACE(c.Text);
    const Board before = BoardOf({{"h4", White(K)}, {"c3", Mark}});
    Board board = before;
    PositionError error;
    ASSERT_FALSE(ReadPosition(c.Text, c.Notation, board, error));
    EXPECT_EQ(error.Line, c.Line);
    EXPECT_EQ(error.Column, c.Column);
    EXPECT_STREQ(error.Message, c.Message);
    EXPECT_TRUE(Same(board, before)) << "a bad text changed the board";
  }
}

// The first byte that is not UTF-8, at the line and column that the readers would name.
TEST(CheckUtf8, NamesTheFirstByteThatIsNotUtf8) {
  struct Case {
    std::string_view Text;
    int Line, Column; // 0: the text is UTF-8
    const char* Message;
  };
  const Case cases[] = {
      {"", 0, 0, ""},
      {"wKe1 sKe8\n", 0, 0, ""},
      {"\xEF\xBB\xBF"
       "8/8/8/8/8/8/8/'\xC3\xA9'\xE2\x96\xB2'\xF0\x9F\x98\x80",
       0, 0, ""},
      {"\0\x7F\xC2\x80\xDF\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF"sv, 0, 0, ""},
      {"'\xEF\xBF\xBD", 0, 0, ""}, // the replacement character itself is UTF-8
      {"wKe1 sKe8 ch8 \xE9", 1, 15, "byte 0xE9 is not UTF-8 text (the file must be UTF-8)"},
      {"wKe1\r\n\tsK\xC3\xA9\xE9"
       "8",
       2, 5, "byte 0xE9 is not UTF-8 text (the file must be UTF-8)"},
      // A byte order mark takes no column, nor do the bytes of a character beyond its first.
      {"\xEF\xBB\xBF\xC3\xA9\xE2\x96\xB2\xFF", 1, 3,
       "byte 0xFF is not UTF-8 text (the file must be UTF-8)"},
      {"\xEF\xBB", 1, 1, "byte 0xEF is not UTF-8 text (the file must be UTF-8)"},
      {"x\xC3", 1, 2, "byte 0xC3 is not UTF-8 text (the file must be UTF-8)"},    // cut short
      {"x\xC3(", 1, 2, "byte 0xC3 is not UTF-8 text (the file must be UTF-8)"},   // no follower
      {"\x80", 1, 1, "byte 0x80 is not UTF-8 text (the file must be UTF-8)"},     // a follower
      {"\xC0\x80", 1, 1, "byte 0xC0 is not UTF-8 text (the file must be UTF-8)"}, // overlong
      {"\xE0\x9F\xBF", 1, 1, "byte 0xE0 is not UTF-8 text (the file must be UTF-8)"},
      {"\xED\xA0\x80", 1, 1, "byte 0xED is not UTF-8 text (the file must be UTF-8)"}, // surrogate
      {"\xF4\x90\x80\x80", 1, 1, "byte 0xF4 is not UTF-8 text (the file must be UTF-8)"},
      {"\xF5\x80\x80\x80", 1, 1, "byte 0xF5 is not UTF-8 text (the file must be UTF-8)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Text));
    PositionError error;
    EXPECT_EQ(CheckUtf8(c.Text, error), c.Line == 0);
    if (c.Line == 0) continue;
    EXPECT_EQ(error.Line, c.Line);
    EXPECT_EQ(error.Column, c.Column);
    EXPECT_STREQ(error.Message, c.Message);
  }
}

TEST(BeginsWithFenRank, TellsABoardFromAnOption) {
  struct Case {
    const char* Text;
    bool Board;     // BeginsWithFenRank: a whole first rank and its "/"
    bool LikeBoard; // BeginsLikeFenBoard: before the first "/" only what a rank may hold
  };
  const Case cases[] = {
      {"-Q6k/8/8/8/8/8/8/8", true, true},
      {"-*1b7/8", true, true},
      {"~Q7/", true, true},
      {"8/8/8/8/8/8/8/8", true, true},
      {"-'x-B6/", false, true},
      {"-Q6k", false, false},
      {"-Q6/8/8/8/8/8/8/8", false, true},
      {"-o", false, false},
      {"-b/tmp/list.txt", false, true}, // the command line knows -b for an option
      {"--format=fen", false, false},
      {"-", false, false},
      {"", false, false},
      {"-Q7 /8/8/8/8/8/8/8", false, false},
      {"'\xC3\xA9'1'/5/", true, true},
      // Boards whose first rank is wrong, and options that must stay options.
      {"-C7/8/8/8/8/8/8/8", false, true},
      {"-x7/8/8/8/8/8/8/8", false, true},
      {"-*1C7/8/8/8/8/8/8/8", false, true},
      {"--Q7/8/8/8/8/8/8/8", false, true},
      {"-9/8", false, true},
      {"-a'\xC3\xA9'\xE2\x96\xB2/8", false, true},
      {"-'/", false, false}, // the "/" after "'" is the square's character
      {"-'//8", false, true},
      {"/8/8/8/8/8/8/8", false, false},
      {"--out-dir=/tmp/x", false, false},
      {"--scale=2", false, false},
      {"-j4", false, false},
      {"-G7/8/8/8/8/8/8/8", false, true}, // any letters: a German board ("-L7/...") too
      {"-L7/8/8/8/8/8/8/8", false, true},
      {"-d/tmp/out", false, true}, // the command line knows -d for an option
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BeginsWithFenRank(c.Text), c.Board) << c.Text;
    EXPECT_EQ(BeginsLikeFenBoard(c.Text), c.LikeBoard) << c.Text;
  }
}

TEST(WriteFairyFen, WritesTheCanonicalForm) {
  EXPECT_EQ(WriteFairyFen(StartPosition), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
  Board board = BoardOf({{"a8", Black(D)},
                         {"b8", Black(D, 1)},
                         {"c8", Black(D, 2)},
                         {"d8", Black(D, 3)},
                         {"a7", Neutral(D)},
                         {"b7", Neutral(D, 1)},
                         {"c7", Neutral(D, 2)},
                         {"d7", Neutral(D, 3)},
                         {"a1", Neutral(L, 3)}});
  EXPECT_EQ(WriteFairyFen(board), "q*1q*2q*3q4/-Q-*1Q-*2Q-*3Q4/8/8/8/8/8/-*3B7");
  Board marked = BoardOf({{"a1", Square{0, 0, K, 1}},
                          {"b1", Mark},
                          {"a2", Mark},
                          {"b2", Mark},
                          {"h8", Mark},
                          {"e4", Char('\'')},
                          {"d5", Char(' ')},
                          {"c3", Char(0x82)}});
  EXPECT_EQ(WriteFairyFen(marked), "8/8/8/8/8/2'\xc3\xa9"
                                   "5/8/K7 {marks=a1-b2,h8;chars=d5:U+0020,e4:U+0027}");
}

TEST(WriteFairyFen, PutsOnlyMarksAndAwkwardCharactersIntoTheExtension) {
  struct Case {
    Board Position;
    const char* Text;
  };
  const Case cases[] = {
      {BoardOf({{"a1", Char('x')}, {"b1", Char('1')}, {"c1", Char('-')}, {"d1", Char('{')}}),
       "8/8/8/8/8/8/8/'x'1'-'{4"},
      {BoardOf({{"a1", Char(0xFF)}, {"h8", Char('/')}}),
       "8/8/8/8/8/8/8/8 {chars=a1:U+00A0,h8:U+002F}"},
      {BoardOf({{"a1", Mark}, {"a2", Mark}, {"b2", Mark}, {"h1", Mark}, {"h2", Mark}}),
       "8/8/8/8/8/8/8/8 {marks=a1-a2,b2,h1-h2}"},
      // Values that no editor stores: a colour above 3 or a type above 5 is an empty square, a
      // rotation counts its quarter turns modulo 4.
      {BoardOf({{"a1", Square{4, 0, 0, 0}}, {"b1", Square{0, 0, 6, 0}}, {"c1", White(K, 5)}}),
       "8/8/8/8/8/8/8/2*1K5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WriteFairyFen(c.Position), c.Text);
}

TEST(WritePieceList, ListsWhiteBlackNeutralInTypeOrder) {
  Board board = BoardOf({{"e8", Black(D)},
                         {"f8", Neutral(T, 3)},
                         {"h1", White(T)},
                         {"e1", White(K)},
                         {"a1", White(T)},
                         {"b1", White(S, 1)}});
  bool complete = false;
  EXPECT_EQ(WritePieceList(board, complete), "wKe1 wTa1h1 wSRb1 sDe8 nTLf8");
  EXPECT_TRUE(complete);
  board[3][3] = Char('x');
  WritePieceList(board, complete);
  EXPECT_FALSE(complete);
  board[3][3] = Mark;
  WritePieceList(board, complete);
  EXPECT_FALSE(complete);
}

} // namespace
