// How a text that names no notation is told to be in one: the tests of the notation table, and
// RecogniseNotation, which asks them. The Popeye test reads the reader's own keywords and lives
// beside them (popeye_reader.cpp).
#include "position/notation_table.h"

#include <cstring>

namespace {

// Whether the word at the cursor is a whole entry of a piece list but for an upper-case colour,
// as "WKe1" or "SDRd8": colour, piece letter (German or English), optional rotation, squares.
// No Fairy FEN begins so, as its first word has a "/", even though S is one of its markers.
bool UpperCaseColorEntry(TextCursor c) {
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

// The headings of the lists that name the colour once for its pieces: "White:", "Schwarz:".
constexpr std::string_view ListHeadings[] = {"white", "black",   "neutral", "weiss",
                                             "weiß",  "schwarz", "neutre"};

// Whether the word at the cursor is a heading of a colour group: one of ListHeadings, with or
// without a colon, or W, S, N or B with a colon ("W: Ka1 Db2 S: Ke8").
bool ListHeading(const TextCursor& c) {
  TextCursor end = c;
  while (!AtEnd(end) && !IsSpace(PeekChar(end)) && end.Pos - c.Pos < 12)
    Advance(end); // a heading is short: "Schwarz:" is the longest
  std::string_view word(c.Text + c.Pos, size_t(end.Pos - c.Pos));
  if (word.size() == 2 && word[1] == ':' && strchr("WSNBwsnb", word[0]) != nullptr && word[0])
    return true;
  if (word.ends_with(':')) word.remove_suffix(1);
  if (word.size() < 5 || word.size() > 8) return false;
  const std::string folded = AsciiLower(word);
  for (std::string_view heading : ListHeadings)
    if (folded == heading) return true;
  return false;
}

} // namespace

// A piece list begins with a colour and a piece letter and has no "/" or "'" in its first
// word; a Fairy FEN always has "/" there, or a character after "'" before it. The colour may
// be the English b and the letter English or in lower case, or the colour upper case in an
// entry that is whole otherwise: the piece list reader then names the mistake. Anything else
// goes to the Fairy FEN reader, whose messages about ranks fit a text that was meant as a
// board better.
bool BeginsLikePieceList(const TextCursor& text) {
  TextCursor c = text;
  SkipSpace(c);
  if (UpperCaseColorEntry(c)) return true;
  if (c.Pos + 1 < c.Length && strchr("wsnb", c.Text[c.Pos]) != nullptr && c.Text[c.Pos] != 0 &&
      IsAsciiLetter(uint8_t(c.Text[c.Pos + 1]))) {
    while (!AtEnd(c) && !IsSpace(PeekChar(c))) {
      // A piece list has no "'": the character after it (a blank, say) is a square's.
      if (PeekChar(c) == '/' || PeekChar(c) == '\'') return false;
      Advance(c);
    }
    return true;
  }
  return false;
}

// A game's tags ([Name "value"]); the FEN tag alone stays a Fairy FEN.
bool BeginsLikePgnGame(const TextCursor& c) {
  if (PeekChar(c) != '[') return false;
  const std::string_view rest(c.Text + c.Pos, size_t(c.Length - c.Pos));
  const size_t last = rest.find_last_not_of(" \t\r\n");
  if (rest.starts_with("[FEN \"") && rest.find('[', 1) == std::string_view::npos &&
      (rest[last] == ']' || rest.find('\n') == std::string_view::npos))
    return false;
  size_t name = 1;
  while (name < rest.size() && IsTagNameChar(uint8_t(rest[name])))
    ++name;
  const size_t quote = rest.find_first_not_of(" \t", name);
  return name > 1 && quote != std::string_view::npos && quote > name && rest[quote] == '"';
}

bool BeginsLikeLatex(const TextCursor& c) {
  const uint32_t first = PeekChar(c);
  return first == '\\' || first == '%';
}

bool BeginsLikeEnglishList(const TextCursor& c) {
  const uint32_t first = PeekChar(c) | 0x20;
  return (first == 'w' || first == 'b' || first == 's' || first == 'n') && ListHeading(c);
}

PositionNotation RecogniseNotation(const TextCursor& c) {
  for (Recognition pass : {RecognisedByMark, RecognisedByShape}) {
    for (const NotationEntry& entry : Notations)
      if (entry.Recognised == pass && entry.Recognises(c)) return entry.Notation;
  }
  for (const NotationEntry& entry : Notations)
    if (entry.Recognised == RecognisedOtherwise) return entry.Notation;
  return NotationFairyFen;
}

const char* UnreadForm(const TextCursor& c) {
  const uint32_t first = PeekChar(c);
  if (first == '<') return "HTML or XML";
  if (first == '{') return "JSON or a FEN extension without its board";
  std::string_view rest(c.Text + c.Pos, size_t(c.Length - c.Pos));
  if (rest.size() >= 3 && rest[0] == '1' && rest[1] == '.' &&
      (rest[2] == ' ' || rest[2] == '.' || (rest[2] >= 'a' && rest[2] <= 'h') ||
       (rest[2] != 0 && strchr("KQRBNSDTL", rest[2]) != nullptr)))
    return "the moves of a game without its position (a PGN game has its position in the tag "
           "[FEN \"...\"])";
  return nullptr;
}
