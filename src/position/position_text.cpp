// ReadPosition: chooses the notation (or tells it from the text), runs its reader on a board of
// its own and hands the board over only when the whole text was read.
#include "position/position_text.h"

#include "position/notations.h"

#include <cstdio>
#include <cstring>

namespace {

// Byte offsets, lines and columns are int; no position text comes near this.
constexpr int MaxTextLength = 1 << 30;

// Whether the word at the cursor is a whole entry of a piece list but for an upper-case colour,
// as "WKe1" or "SDRd8": colour, piece letter (German or English), optional rotation, squares.
// No Fairy FEN begins so, as its first word has a "/", even though S is one of its markers.
bool UpperCaseColourEntry(TextCursor c) {
  std::string_view word(c.Text + c.Pos, size_t(c.Length - c.Pos));
  if (word.size() < 4 || strchr("WSN", word[0]) == nullptr || word[0] == 0 ||
      strchr("KDTLSBQRNP", word[1]) == nullptr || word[1] == 0)
    return false;
  word = word.substr(0, word.find_first_of(" \t\r\n,"));
  word.remove_prefix(2);
  if (word.size() % 2 == 1 && strchr("RUL", word[0]) != nullptr) word.remove_prefix(1);
  for (size_t i = 0; i < word.size(); i += 2) {
    if (word[i] < 'a' || word[i] > 'h' || i + 1 == word.size() || word[i + 1] < '1' ||
        word[i + 1] > '8')
      return false;
  }
  return !word.empty();
}

// A piece list begins with a colour and a piece letter and has no "/" or "'" in its first
// word; a Fairy FEN always has "/" there, or a character after "'" before it. The colour may
// be the English b and the letter English or in lower case, or the colour upper case in an
// entry that is whole otherwise: the piece list reader then names the mistake. Anything else
// goes to the Fairy FEN reader, whose messages about ranks fit a text that was meant as a
// board better.
PositionNotation Detect(TextCursor c) {
  SkipSpace(c);
  if (UpperCaseColourEntry(c)) return notationPieceList;
  auto letter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
  if (c.Pos + 1 < c.Length && strchr("wsnb", c.Text[c.Pos]) != nullptr && c.Text[c.Pos] != 0 &&
      letter(c.Text[c.Pos + 1])) {
    while (!AtEnd(c) && !IsSpace(PeekChar(c))) {
      // A piece list has no "'": the character after it (a blank, say) is a square's.
      if (PeekChar(c) == '/' || PeekChar(c) == '\'') return notationFairyFen;
      Advance(c);
    }
    return notationPieceList;
  }
  return notationFairyFen;
}

// The tag pair of a PGN game that holds its position, [FEN "..."], as chess programs and
// databases export one: when the text is such a tag, the cursor is narrowed to the FEN between
// its quotes (places still count in the whole text) and tagged is set. False, with the error,
// for a tag that does not end in "].
bool EnterFenTag(TextCursor& c, bool& tagged, PositionError& error) {
  constexpr std::string_view Tag = "[FEN \"";
  TextCursor probe = c;
  SkipSpace(probe);
  const std::string_view rest(probe.Text + probe.Pos, size_t(probe.Length - probe.Pos));
  tagged = rest.starts_with(Tag);
  if (!tagged) return true;
  const size_t last = rest.find_last_not_of(" \t\r\n"); // the "]"
  if (last < Tag.size() || rest.substr(last - 1, 2) != "\"]") {
    TextCursor end = probe;
    while (end.Pos < probe.Pos + int(last))
      Advance(end);
    char what[128];
    DescribeChar(PeekChar(end), what, sizeof what);
    return Fail(error, end, "found %s at the end of the FEN tag, expected '\"]'", what);
  }
  for (size_t k = 0; k < Tag.size(); ++k)
    Advance(probe);
  probe.Length = probe.Pos - int(Tag.size()) + int(last) - 1; // up to the closing quote
  c = probe;
  return true;
}

} // namespace

bool ReadPosition(std::string_view text, PositionNotation notation, Board& board,
                  PositionError& error) {
  error = PositionError{};
  if (text.size() > size_t(MaxTextLength)) {
    error.Line = error.Column = 1;
    snprintf(error.Message, sizeof error.Message, "the text has %zu bytes, expected at most %d",
             text.size(), MaxTextLength);
    return false;
  }
  TextCursor cursor = StartCursor(text);
  SkipByteOrderMark(cursor);
  bool tagged = false;
  if (!EnterFenTag(cursor, tagged, error)) return false;
  if (tagged && notation == notationAuto) notation = notationFairyFen;
  if (notation == notationAuto) {
    TextCursor probe = cursor;
    SkipSpace(probe);
    if (AtEnd(probe)) {
      return Fail(error, probe, "the text is empty, expected a Fairy FEN or a piece list");
    }
    notation = Detect(cursor);
  }
  Board read;
  for (auto& row : read.Squares) {
    for (Square& square : row)
      square = EmptySquare;
  }
  bool ok;
  if (notation == notationPieceList) {
    ok = ReadPieceListText(cursor, read, error);
  } else {
    SkipSpace(cursor);
    if (AtEnd(cursor)) return Fail(error, cursor, "the text is empty, expected a Fairy FEN");
    ok = ReadFairyFenText(cursor, read, error);
  }
  if (ok) board = read;
  return ok;
}
