// What the readers and writers of the position notations share: square names, the Fairy FEN
// markers and the characters they become, the keyword helpers, and the readers themselves
// (Fairy FEN, piece lists, Popeye input, LaTeX, PGN, colour-group lists, each in a file of its
// own), which ReadPosition (position_text.cpp) calls after choosing the notation.
#pragma once
#include "board/board.h"
#include "position/position_notes.h"
#include "position/text_cursor.h"

#include <cstdint>
#include <string>
#include <vector>

// The English piece letters of Fairy FEN, in the order of the piece types (K D T L S B):
// Fairy FEN, LaTeX and the English lists read and write them.
constexpr char FenLetters[PieceTypeCount + 1] = "KQRBNP";
// The piece type of an upper-case English letter, or -1.
int FenLetterType(uint32_t upper);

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

// What a reader is given besides the text: where to note what the text holds beside the board,
// and whether S is the knight (the German Forsyth) rather than a marker.
struct ReadContext {
  PositionNotes& Notes;
  bool KnightS;
};

// The readers, from the first character of the text to its end, into a board that starts
// empty. They may leave the board half filled when they fail; ReadPosition throws it away.
bool ReadFairyFenText(TextCursor& cursor, Board& board, ReadContext& context, PositionError& error);
bool ReadPieceListText(TextCursor& cursor, Board& board, PositionError& error);
bool ReadPopeyeText(TextCursor& cursor, Board& board, ReadContext& context, PositionError& error);
bool ReadLatexText(TextCursor& cursor, Board& board, ReadContext& context, PositionError& error);
bool ReadPgnText(TextCursor& cursor, Board& board, ReadContext& context, PositionError& error);
bool ReadEnglishListText(TextCursor& cursor, Board& board, PositionError& error);
// The tests by which a text that names no notation is told to be in one (RecogniseNotation),
// each given the text at its first character that is not a blank: a game's PGN tags, a LaTeX
// command, a colour heading ("White:"), a Popeye command that may begin an input (in the
// reader's own keywords), a piece list's first entry.
bool BeginsLikePgnGame(const TextCursor& text);
bool BeginsLikeLatex(const TextCursor& text);
bool BeginsLikeEnglishList(const TextCursor& text);
bool BeginsLikePopeye(const TextCursor& text);
bool BeginsLikePieceList(const TextCursor& text);
// The piece count "(3+2)" or "(3+2+1)" at the cursor, checked against the board; on success the
// cursor stands behind the ")".
bool ReadPieceCountOnly(TextCursor& cursor, const Board& board, PositionError& error);

// Whether the word at the cursor (letters only, any case) is a prefix of at least minimum
// letters of word, or word itself: how Popeye's and the lists' keywords may be abbreviated.
bool WordPrefixOf(std::string_view typed, std::string_view word, size_t minimum);
// The text with its ASCII letters in lower case; every other byte stays.
std::string AsciiLower(std::string_view text);
// A character of the name of a PGN tag ([FEN "..."], [SetUp "1"]): a letter, a digit or "_".
inline bool IsTagNameChar(uint32_t c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}
// The letters (ASCII, lower-cased; "ß" as "ss") of the word at the cursor, up to 40.
std::string LowerWord(const TextCursor& cursor);

// Fills gaps (emptied first) for a writer: Marks when the board has characters or marked
// squares, Turned with the squares of rotated pieces that carried does not accept, in the
// order a1, a2, .., h8.
void FindWrittenGaps(const Board& board, bool (*carried)(const Square&), WrittenGaps& gaps);
