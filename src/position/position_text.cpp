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
  if (c.Pos + 1 < c.Length && strchr("wsnb", c.Text[c.Pos]) != nullptr && c.Text[c.Pos] != 0 &&
      IsAsciiLetter(uint8_t(c.Text[c.Pos + 1]))) {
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

// The words that begin a Popeye input, in English, German and French, and its other commands:
// a first word that abbreviates one of them (to three letters at least) makes the text a Popeye
// input.
constexpr std::string_view PopeyeOpeners[] = {
    "beginproblem", "anfangproblem", "debutprobleme", "pieces",       "steine", "stipulation",
    "forderung",    "enonce",        "author",        "autor",        "auteur", "origin",
    "quelle",       "remark",        "bemerkung",     "remarque",     "title",  "titel",
    "titre",        "condition",     "bedingung",     "forsyth",      "twin",   "zwilling",
    "jumeau",       "protocol",      "protokoll",     "sstipulation",
};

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

// Forms of text that hold no position we read, named so that the message says what the text
// looks like instead of complaining about its first character. Null when none.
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

// Tells the notation from the text at c, which stands on its first character that is not a
// blank.
PositionNotation DetectForm(const TextCursor& c) {
  const uint32_t first = PeekChar(c);
  if (first == '[') {
    // The FEN tag alone stays a Fairy FEN; a game's tags ([Name "value"]) are a PGN game.
    const std::string_view rest(c.Text + c.Pos, size_t(c.Length - c.Pos));
    const size_t last = rest.find_last_not_of(" \t\r\n");
    if (rest.starts_with("[FEN \"") && rest.find('[', 1) == std::string_view::npos &&
        (rest[last] == ']' || rest.find('\n') == std::string_view::npos))
      return notationFairyFen;
    size_t name = 1;
    while (name < rest.size() && IsTagNameChar(uint8_t(rest[name])))
      ++name;
    const size_t quote = rest.find_first_not_of(" \t", name);
    if (name > 1 && quote != std::string_view::npos && quote > name && rest[quote] == '"')
      return notationPgn;
    return notationFairyFen;
  }
  if (first == '\\' || first == '%') return notationLatex;
  if (first == EndOfText) return Detect(c);
  if ((first | 0x20) == 'w' || (first | 0x20) == 'b' || (first | 0x20) == 's' ||
      (first | 0x20) == 'n') {
    if (ListHeading(c)) return notationEnglishList;
  }
  // A Popeye keyword is a word of letters alone, followed by a blank or the end.
  int letters = c.Pos;
  while (letters < c.Length && IsAsciiLetter(uint8_t(c.Text[letters])))
    ++letters;
  if (letters - c.Pos >= 3 && letters - c.Pos <= 16 &&
      (letters == c.Length || IsSpace(uint8_t(c.Text[letters])) ||
       uint8_t(c.Text[letters]) == 0xC2)) { // a no-break space
    const std::string word = LowerWord(c);
    for (std::string_view opener : PopeyeOpeners)
      if (WordPrefixOf(word, opener, 3)) return notationPopeye;
  }
  return Detect(c);
}

} // namespace

bool ReadsAsPopeye(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  TextCursor c = StartCursor(text);
  SkipSpace(c);
  return !AtEnd(c) && DetectForm(c) == notationPopeye;
}

bool ReadPositionNoted(std::string_view text, PositionNotation notation, Board& board,
                       PositionNotes& notes, PositionError& error) {
  error = PositionError{};
  notes.Author.clear(); // cheaper than a new record when, as mostly, all are empty
  notes.Source.clear();
  notes.Stipulation.clear();
  notes.Lines.clear();
  notes.Warnings.clear();
  if (text.size() > size_t(MaxTextLength)) {
    error.Line = error.Column = 1;
    snprintf(error.Message, sizeof error.Message, "the text has %zu bytes, expected at most %d",
             text.size(), MaxTextLength);
    return false;
  }
  ReadContext context{notes, notation == notationFenKnightS};
  if (notation == notationFenKnightS) notation = notationFairyFen;
  TextCursor cursor = StartCursor(text);
  SkipByteOrderMark(cursor);
  TextCursor probe = cursor; // the first character that is not a blank
  SkipSpace(probe);
  if (notation == notationAuto || notation == notationFairyFen) {
    // The label that pages print before a FEN: "FEN: rnbqkbnr/...".
    const std::string_view rest(probe.Text + probe.Pos, size_t(probe.Length - probe.Pos));
    if (rest.size() > 4 && (rest[0] | 0x20) == 'f' && (rest[1] | 0x20) == 'e' &&
        (rest[2] | 0x20) == 'n' && rest[3] == ':') {
      for (int k = 0; k < 4; ++k)
        Advance(probe);
      cursor = probe;
      SkipSpace(probe);
      notation = notationFairyFen;
    }
  }
  if (notation == notationAuto) {
    if (AtEnd(probe)) {
      return Fail(error, probe, "the text is empty, expected a Fairy FEN or a piece list");
    }
    notation = DetectForm(probe);
    if (notation == notationFairyFen) {
      if (const char* form = UnreadForm(probe))
        return Fail(error, probe, "the text looks like %s, which is not read", form);
    }
  }
  bool tagged = false;
  if (notation == notationFairyFen && !EnterFenTag(cursor, tagged, error)) return false;
  Board read;
  for (auto& row : read.Squares) {
    for (Square& square : row)
      square = EmptySquare;
  }
  bool ok;
  switch (notation) {
  case notationPieceList: ok = ReadPieceListText(cursor, read, error); break;
  case notationPopeye: ok = ReadPopeyeText(cursor, read, context, error); break;
  case notationLatex: ok = ReadLatexText(cursor, read, context, error); break;
  case notationPgn: ok = ReadPgnText(cursor, read, context, error); break;
  case notationEnglishList: ok = ReadEnglishListText(cursor, read, error); break;
  default:
    SkipSpace(cursor);
    if (AtEnd(cursor)) return Fail(error, cursor, "the text is empty, expected a Fairy FEN");
    ok = ReadFairyFenText(cursor, read, context, error);
    break;
  }
  if (ok) board = read;
  return ok;
}

bool NotationNamed(std::string_view name, PositionNotation& notation) {
  static constexpr std::string_view Names[] = {"auto",   "fen",   "list", "fen-s",
                                               "popeye", "latex", "pgn",  "english"};
  for (size_t k = 0; k < sizeof Names / sizeof Names[0]; ++k) {
    if (Names[k] != name) continue;
    notation = PositionNotation(k); // in the order of PositionNotation
    return true;
  }
  return false;
}

namespace {
// The notes of ReadPosition, which nobody reads: one record for all calls, emptied by each.
PositionNotes UnreadNotes;
} // namespace

bool ReadPosition(std::string_view text, PositionNotation notation, Board& board,
                  PositionError& error) {
  return ReadPositionNoted(text, notation, board, UnreadNotes, error);
}

std::string LeftOutText(const PositionNotes& notes) {
  std::string parts;
  int count = 0;
  auto add = [&](const std::string& part) {
    parts += count++ == 0 ? "" : "; ";
    parts += part;
  };
  if (!notes.Author.empty()) add("the author " + notes.Author);
  if (!notes.Source.empty()) add("the source " + notes.Source);
  if (!notes.Stipulation.empty()) add("the stipulation " + notes.Stipulation);
  for (const std::string& line : notes.Lines)
    add(line.size() > 60 ? line.substr(0, 57) + "..." : line);
  if (count == 0) return "";
  return "the diagram leaves out " + PrintableText(parts);
}

std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from <= names.size()) {
    size_t end = names.find(';', from);
    if (end == std::string::npos) end = names.size();
    size_t first = from, last = end;
    while (first < last && names[first] == ' ')
      ++first;
    while (last > first && names[last - 1] == ' ')
      --last;
    if (last > first) out.push_back(names.substr(first, last - first));
    from = end + 1;
  }
  return out;
}

bool WordPrefixOf(std::string_view typed, std::string_view word, size_t minimum) {
  if (typed.empty() || typed.size() > word.size()) return false;
  return word.substr(0, typed.size()) == typed && (typed.size() >= minimum || typed == word);
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
  return out;
}

std::string LowerWord(const TextCursor& cursor) {
  std::string word;
  TextCursor c = cursor;
  while (word.size() < 40) {
    const uint32_t ch = PeekChar(c);
    if (ch >= 'A' && ch <= 'Z') {
      word += char(ch + 32);
    } else if ((ch >= 'a' && ch <= 'z') || ch == '&') {
      word += char(ch);
    } else if (ch == 0xDF) { // ß
      word += "ss";
    } else if (ch == 0xE4 || ch == 0xC4 || ch == 0xF6 || ch == 0xD6 || ch == 0xFC || ch == 0xDC) {
      word += ch == 0xE4 || ch == 0xC4 ? "ae" : ch == 0xF6 || ch == 0xD6 ? "oe" : "ue";
    } else if (ch == 0xE9 || ch == 0xC9 || ch == 0xE8) { // é, É, è (énoncé)
      word += 'e';
    } else {
      break;
    }
    Advance(c);
  }
  return word;
}
