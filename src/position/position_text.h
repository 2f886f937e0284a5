// Positions as text, in the notations that problem databases, web diagrammers and LaTeX
// problem sheets use: Fairy FEN (with a small extension for what it cannot say, such as marked
// squares) and the piece lists of the problem databases ("wKe1 sDe8 nTLf8"), described below;
// also Popeye input, LaTeX (diagram.sty, chessboard.sty), PGN games and the lists that name the
// colour once for a group ("White: Ke1 Qd1; Black: Ke8"), described in their readers'
// files (popeye_reader.cpp, latex_reader.cpp, pgn_reader.cpp, english_list.cpp). Reading never
// changes the board when the text has an error; the error names the place and what was
// expected there. Text is UTF-8; characters on squares are code page 437 bytes in the board.
//
// Fairy FEN, as read (blanks, tabs and line breaks separate the fields):
//   text      = board { chess-field } [ extension ]
//   board     = rank "/" rank "/" ... "/" rank      eight ranks, 8 down to 1, each of 8 squares
//   rank item = digit 1..8                          that many empty squares
//             | [ "-" | "~" ] [ "*" 1..3 ] letter   piece: neutral sign, quarter turns clockwise,
//                                                   K Q R B N P white, k q r b n p black (any
//                                                   case when neutral): "-*3b"
//             | "'" c                               the character c on the square, any character
//                                                   of code page 437 in UTF-8, blank included;
//                                                   "''" begins a text of two and is refused
//             | marker                              C X S T D (either case) become the characters
//                                                   U+25CB, X, U+25A0, U+25B2, U+2022; A (an
//                                                   arrow) is refused
//   chess-field: the fields of a chess FEN after the board, in their order and checked for
//     their form, then ignored: side to move (w b), castling (- or up to 4 of KQkq and the
//     rook files A-H a-h), en passant (- or a square on rank 3 or 6), halfmove clock, move
//     number (digits).
//   extension = "{" section { ";" section } "}"     one field without blanks, last in the text
//   section   = "marks=" region { "," region }      region: a square or two corners "a1-c3"
//             | "chars=" square ":U+" hex { "," square ":U+" hex }
//                                                   the character (its Unicode code point) on a
//                                                   square that the board field leaves empty
// The writer gives the board field with digits for runs of empty squares, pieces as above (a
// neutral piece with an upper-case letter), characters after "'", and the extension only when
// there are marks or characters that a peer would misread in the board field (blank, no-break
// space, "'" and "/"): such squares are empty in the board field. A peer that drops the last
// field keeps every piece and every other character. A byte order mark before the text is
// skipped; each section of the extension comes at most once. The FEN tag of a PGN game,
// [FEN "..."], is read as the Fairy FEN between its quotes.
//
// Piece lists: entries separated by blanks, line breaks or commas; an entry is a colour (w
// white, s black, n neutral), a German piece letter (K D T L S B), an optional rotation (R one
// quarter turn clockwise, U two, L three) and one or more squares: "wKe1 sDe8 nTLf8 wTa1h1".
// A square named twice is an error. The piece count that databases print after the list,
// "(3+2)" (white+black) or "(3+2+1)" (and neutral), may end the text and must match the list. The
// writer lists white, black, neutral, each by piece type in the order K D T L S B and by rotation,
// the squares of one kind in the order a1, a2, .., h8.
#pragma once
#include "board/board.h"
#include "position/position_error.h"
#include "position/position_notation.h"
#include "position/position_notes.h"
#include "position/position_writers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The most bytes that a program reads for one position text or saved diagram, and what it says
// of a file that holds more: far more than any of them needs (a saved diagram has at most
// about 100 KB), so that a file named by mistake (a film, a device) is not read on and on.
constexpr size_t PositionReadLimit = 4u << 20;
constexpr const char* TooLargeText = "too large for a position or a saved diagram";

// The notation of a name as the programs' --format option gives it (a name of the table of
// notations, notation_table.h: "auto", "fen", ...); false for another name.
bool NotationNamed(std::string_view name, PositionNotation& notation);

// Reads a position as ReadPosition does, and fills notes (emptied first) with what the text
// holds beside the board.
bool ReadPositionNoted(std::string_view text, PositionNotation notation, Board& board,
                       PositionNotes& notes, PositionError& error);

// The names of an author field, separated by ";" (as the LaTeX package and the notes join
// them), each without the blanks around it; empty ones are dropped.
std::vector<std::string> SplitNames(const std::string& names);

// One line that says what the notes hold that a diagram leaves out ("the diagram leaves out
// the author, the stipulation and 2 other lines: twin, condition"), or empty when nothing.
std::string LeftOutText(const PositionNotes& notes);
// The same in German, for the editor.
std::string LeftOutTextGerman(const PositionNotes& notes);

// The games of a PGN file, each with the number of its first line (from 1): a game begins at a
// tag line ("[Name ...") that follows a line that is not one. Empty when text does not begin,
// after blanks and a byte order mark, with a tag line.
struct PgnGameText {
  int Line;
  std::string_view Text;
};
std::vector<PgnGameText> SplitPgnGames(std::string_view text);

// One problem of a file that holds several: its text is Begin .. End of the file, which begins
// on line Line (from 1) at byte LineStart of the file; ProblemSource gives the text to read, with
// what stands before Begin on its first line blanked, so that the reader's columns are the
// file's and its line numbers are counted from Line.
struct ProblemText {
  int Line = 1;
  size_t LineStart = 0;
  size_t Begin = 0;
  size_t End = 0;
};
std::string ProblemSource(std::string_view file, const ProblemText& problem);
// The problems of a Popeye input of several: each ends before a nextproblem (in any of its
// languages and abbreviations) or after an endproblem that more text follows. Empty when the
// text does not begin as a Popeye input (ReadsAsPopeye); one problem for a text of one.
std::vector<ProblemText> SplitPopeyeProblems(std::string_view text);
// Whether the first word of text (after blanks) is a Popeye command that opens an input.
bool ReadsAsPopeye(std::string_view text);
// The diagram environments of a LaTeX document (\begin{diagram} .. \end{diagram}, comments
// skipped), each with its \pieces, caption macros and \sol. Empty when there is none.
std::vector<ProblemText> SplitLatexDiagrams(std::string_view text);

// Reads a position. On success the board holds exactly the position (every square not named
// is empty and unmarked) and the result is true; on failure the board is unchanged, error says
// where and why, and the result is false.
bool ReadPosition(std::string_view text, PositionNotation notation, Board& board,
                  PositionError& error);

// Whether text is all UTF-8, as a file of position text must be (a byte order mark at its start
// included). False when not, with error naming the first byte that is not part of UTF-8: its
// line and column (the column counted in characters, as the readers count them, without the
// byte order mark) and its value.
bool CheckUtf8(std::string_view text, PositionError& error);

// The text with every control character but the tab, every C1 control and every malformed
// byte as U+FFFD, one character for each that the readers count: a text from the user, quoted
// in a message, then cannot steer the terminal that shows it.
std::string PrintableText(std::string_view text);
// The line that error names and under it a "^" below the character of its column, each
// indented by two blanks and ended by a line feed, made printable by PrintableText; empty for
// an error without a column or on a blank line.
std::string ErrorPlace(std::string_view text, const PositionError& error);

// Whether text begins with a whole first rank of a Fairy FEN board (eight squares) and its "/":
// how a command line tells a board that begins with a neutral piece ("-Q6/8/...") from an
// option.
bool BeginsWithFenRank(std::string_view text);

// Whether text has a "/" and before the first one only what a rank of a Fairy FEN board may hold,
// right or wrong: digits, letters of either case (German piece letters included), the neutral
// signs "-" and "~", "*", and "'" with the character after it. A word of the command line that
// begins with
// "-" and looks so is a board with an error in its first rank ("-C7/8/...", "--Q7/8/...")
// rather than an option ("--out-dir=/tmp/x").
bool BeginsLikeFenBoard(std::string_view text);
