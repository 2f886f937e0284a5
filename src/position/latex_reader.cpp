// Positions in LaTeX problem sheets: the diagram package (chess-problem-diagrams, diagram.sty)
// with \pieces[3+2]{wKe1, sDe8, nTLf8} or \fen{...} inside \begin{diagram} .. \end{diagram},
// and the chessboard package with \chessboard[setpieces={Ke1,qd8}] (also addpieces, setwhite,
// setblack, addwhite, addblack) or setfen=... . The board comes from the one position given;
// \author, \source and \stip go into the notes, and every other macro with its argument is
// noted as left out. Comments (from "%" to the line end) and plain text are skipped.
#include "position/notations.h"
#include "position/position_text.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The macros that frame a sheet and say nothing of the problem: skipped without a note.
constexpr std::string_view Frame[] = {"begin",      "end",      "documentclass", "usepackage",
                                      "setboolean", "hfill",    "noindent",      "par",
                                      "putsol",     "centering"};

// Skips blanks and comments.
void SkipTex(TextCursor& c) {
  for (;;) {
    SkipSpace(c);
    if (PeekChar(c) != '%') return;
    while (!AtEnd(c) && PeekChar(c) != '\n')
      Advance(c);
  }
}

// The group at the cursor, "{...}" or "[...]" with nested braces: inner is narrowed to its
// contents; the cursor moves behind it. False when the group does not close.
bool ReadGroup(TextCursor& c, TextCursor& inner, PositionError& error) {
  const uint32_t open = PeekChar(c);
  const uint32_t close = open == '{' ? '}' : ']';
  TextCursor start = c;
  Advance(c);
  inner = c;
  int depth = 0;
  while (!AtEnd(c)) {
    const uint32_t ch = PeekChar(c);
    if (ch == '\\') { // "\{", "\}" and "\]" are characters, not brackets
      Advance(c);
      Advance(c);
      continue;
    }
    if (ch == '{') ++depth;
    if (ch == '}' && depth > 0 && close == ']') --depth;
    if (ch == close && depth == 0) {
      inner.Length = c.Pos;
      Advance(c);
      return true;
    }
    if (ch == '}' && close == '}') --depth;
    Advance(c);
  }
  return Fail(error, start, "'%c' is not closed, expected '%c'", char(open), char(close));
}

std::string Trimmed(const TextCursor& inner) {
  std::string_view text(inner.Text + inner.Pos, size_t(inner.Length - inner.Pos));
  while (!text.empty() && IsSpace(uint8_t(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && IsSpace(uint8_t(text.back())))
    text.remove_suffix(1);
  return std::string(text);
}

// The names of an \author argument as they are read: the package takes "Surname, Given" each,
// separated by ";"; a surname of one word is put after the given names ("Loyd, Sam" is Sam
// Loyd, as a caption or Popeye prints it, and the LaTeX writer turns it back), a longer one
// ("van der Berg, Jan") stays as written, and a name of one word loses its empty given name.
std::vector<std::string> AuthorNames(const std::string& value) {
  std::vector<std::string> names;
  for (std::string name : SplitNames(value)) {
    if (name.ends_with(", {}")) name.resize(name.size() - 4);
    const size_t comma = name.find(", ");
    if (comma != std::string::npos && name.find(',', comma + 1) == std::string::npos &&
        name.find(' ') == comma + 1 && comma + 2 < name.size())
      name = name.substr(comma + 2) + " " + name.substr(0, comma);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// The text of an author, source or stipulation as it reads, without the escapes that LaTeX
// needs for its special characters (\#2 is the stipulation #2); other macros stay as written.
std::string Unescaped(const std::string& text);

// The text of \sol as a sheet prints it: the package's move macros as their signs (\x a
// capture, \ra and \lra arrows, \any the tilde), a line break as a blank, blanks run together.
std::string SolutionText(const std::string& value) {
  static const struct {
    std::string_view Macro;
    std::string_view Sign;
  } Signs[] = {{"\\x", "x"},       {"\\ra", "\u2192"}, {"\\lra", "\u2194"},    {"\\any", "~"},
               {"\\OOO", "0-0-0"}, {"\\OO", "0-0"},    {"\\further", "\u21D2"}};
  std::string plain;
  for (size_t i = 0; i < value.size();) {
    bool replaced = false;
    for (const auto& sign : Signs) {
      const std::string_view rest = std::string_view(value).substr(i);
      if (!rest.starts_with(sign.Macro)) continue;
      const size_t after = sign.Macro.size();
      if (after < rest.size() && IsAsciiLetter(uint8_t(rest[after]))) continue;
      plain += sign.Sign;
      i += after;
      // The blanks after a macro end its name, as in TeX; an arrow keeps one after it.
      const size_t name = i;
      while (i < value.size() && value[i] == ' ')
        ++i;
      if (i > name && sign.Macro != "\\x") plain += ' ';
      replaced = true;
      break;
    }
    if (replaced) continue;
    if (value.compare(i, 2, "\\\\") == 0) { // a forced line break
      plain += ' ';
      i += 2;
      continue;
    }
    plain += value[i] == '\n' || value[i] == '\t' || value[i] == '\r' ? ' ' : value[i];
    ++i;
  }
  std::string text;
  for (const char ch : Unescaped(plain))
    if (ch != ' ' || (!text.empty() && text.back() != ' ')) text += ch;
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

std::string Unescaped(const std::string& text) {
  static const struct {
    std::string_view Escape;
    char Plain;
  } Words[] = {
      {"\\textbackslash{}", '\\'}, {"\\textbackslash", '\\'}, {"\\^{}", '^'}, {"\\~{}", '~'}};
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    for (const auto& word : Words) {
      if (std::string_view(text).substr(i).starts_with(word.Escape)) {
        out += word.Plain;
        i += word.Escape.size();
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    if (text[i] == '\\' && i + 1 < text.size() &&
        std::string_view("#$%&_{}").find(text[i + 1]) != std::string_view::npos) {
      out += text[i + 1];
      i += 2;
      continue;
    }
    out += text[i++];
  }
  return out;
}

struct LatexState {
  Board* Target;
  bool Found = false; // a position was read
  TextCursor FoundAt;
};

bool Once(LatexState& s, const TextCursor& at, PositionError& error) {
  if (s.Found) {
    return Fail(error, at, "a second position, first at line %d, column %d: expected one diagram",
                s.FoundAt.Line, s.FoundAt.Column);
  }
  s.Found = true;
  s.FoundAt = at;
  return true;
}

// A list of the chessboard package, "Ke1,qd8": English letters, upper case white and lower case
// black (for setwhite and setblack the key gives the colour), each with one square.
bool ReadChessboardPieces(TextCursor inner, int color, Board& board, PositionError& error) {
  char what[128];
  for (;;) {
    SkipSpace(inner);
    if (AtEnd(inner)) return true;
    const uint32_t letter = PeekChar(inner);
    const bool black = letter >= 'a' && letter <= 'z';
    const int type = FenLetterType(black ? letter - ('a' - 'A') : letter);
    if (type < 0) {
      DescribeNotSquare(inner, what, sizeof what);
      return Fail(error, inner,
                  "found %s, expected a piece (K Q R B N P, lower case black) and its square",
                  what);
    }
    Advance(inner);
    int row, column;
    if (!ReadSquareName(inner, row, column)) {
      DescribeNotSquare(inner, what, sizeof what);
      return Fail(error, inner, "found %s after the piece, expected its square", what);
    }
    const int colorOf = color >= 0 ? color : black ? ColorBlack : ColorWhite;
    board[row][column] = PieceSquare(uint8_t(colorOf), uint8_t(type));
    SkipSpace(inner);
    if (AtEnd(inner)) return true;
    if (PeekChar(inner) != ',') {
      DescribeChar(PeekChar(inner), what, sizeof what);
      return Fail(error, inner, "found %s, expected ',' before the next piece", what);
    }
    Advance(inner);
  }
}

// The key=value options of \chessboard[...] or \setchessboard{...}.
bool ReadChessboardOptions(TextCursor inner, LatexState& s, ReadContext& context,
                           PositionError& error) {
  for (;;) {
    SkipTex(inner);
    if (AtEnd(inner)) return true;
    TextCursor keyStart = inner;
    std::string key;
    while (!AtEnd(inner) && PeekChar(inner) != '=' && PeekChar(inner) != ',') {
      if (!IsSpace(PeekChar(inner))) key += char(PeekChar(inner) < 0x80 ? PeekChar(inner) : '?');
      Advance(inner);
    }
    TextCursor value = inner;
    value.Length = inner.Pos;
    if (PeekChar(inner) == '=') {
      Advance(inner);
      SkipSpace(inner);
      if (PeekChar(inner) == '{') {
        if (!ReadGroup(inner, value, error)) return false;
      } else {
        value = inner;
        while (!AtEnd(inner) && PeekChar(inner) != ',')
          Advance(inner);
        value.Length = inner.Pos;
      }
    }
    const int color = key == "setwhite" || key == "addwhite"   ? 0
                      : key == "setblack" || key == "addblack" ? 2
                                                               : -1;
    if (key == "setpieces" || key == "addpieces" || color >= 0) {
      if (!s.Found && !Once(s, keyStart, error)) return false;
      if (!ReadChessboardPieces(value, color, *s.Target, error)) return false;
    } else if (key == "setfen") {
      if (!Once(s, keyStart, error)) return false;
      SkipSpace(value);
      // The board is still empty: a position before this one would have been refused.
      if (!ReadFairyFenText(value, *s.Target, context, error)) return false;
    } else if (!key.empty()) {
      context.Notes.Lines.push_back(key + "=" + Trimmed(value));
    }
    SkipSpace(inner);
    if (PeekChar(inner) == ',') Advance(inner);
  }
}

// Appends text to a field of the notes, after separator when the field holds something.
void AppendJoined(std::string& field, const char* separator, const std::string& text) {
  if (!field.empty()) field += separator;
  field += text;
}

} // namespace

bool ReadLatexText(TextCursor& c, Board& board, ReadContext& context, PositionError& error) {
  PositionNotes& notes = context.Notes;
  LatexState s{&board};
  for (;;) {
    SkipTex(c);
    if (AtEnd(c)) break;
    if (PeekChar(c) != '\\') {
      Advance(c); // plain text between the macros
      continue;
    }
    const TextCursor start = c;
    Advance(c);
    std::string name;
    while (IsAsciiLetter(PeekChar(c))) {
      name += char(PeekChar(c));
      Advance(c);
    }
    if (name.empty()) { // "\\", "\#" and the like
      Advance(c);
      continue;
    }
    TextCursor option = c, argument = c;
    bool hasOption = false, hasArgument = false;
    SkipSpace(c);
    if (PeekChar(c) == '[') {
      if (!ReadGroup(c, option, error)) return false;
      hasOption = true;
      SkipSpace(c);
    }
    if (PeekChar(c) == '{') {
      if (!ReadGroup(c, argument, error)) return false;
      hasArgument = true;
    }
    if (name == "pieces" || name == "fen") {
      if (!hasArgument) return Fail(error, c, "\\%s without its {...}", name.c_str());
      if (!Once(s, start, error)) return false;
      if (name == "pieces") {
        if (!ReadPieceListText(argument, board, error)) return false;
      } else {
        SkipSpace(argument);
        if (!ReadFairyFenText(argument, board, context, error)) return false;
      }
      if (hasOption) {
        TextCursor count = option;
        count.Pos -= 1; // the "[" itself, which the count reader expects
        count.Column -= 1;
        count.Length = option.Length + 1;
        if (!ReadPieceCountOnly(count, board, error)) return false;
      }
      continue;
    }
    if (name == "chessboard" || name == "setchessboard" || name == "newchessgame") {
      if (hasOption && !ReadChessboardOptions(option, s, context, error)) return false;
      if (name == "setchessboard" && hasArgument &&
          !ReadChessboardOptions(argument, s, context, error))
        return false;
      continue;
    }
    bool frame = false;
    for (std::string_view macro : Frame)
      frame = frame || macro == name;
    if (frame) continue;
    const std::string value = hasArgument ? Trimmed(argument) : "";
    if (name == "author") {
      for (const std::string& author : AuthorNames(Unescaped(value)))
        AppendJoined(notes.Author, "; ", author);
    } else if (name == "source") {
      AppendJoined(notes.Source, "; ", Unescaped(value));
    } else if (name == "stip" || name == "stipulation") {
      AppendJoined(notes.Stipulation, "; ", Unescaped(value));
    } else if ((name == "sol" || name == "solution") && hasArgument) {
      AppendJoined(notes.Solution, " ", SolutionText(value));
      notes.Lines.push_back("\\" + name + "{" + value + "}");
    } else {
      notes.Lines.push_back("\\" + name + (hasArgument ? "{" + value + "}" : ""));
    }
  }
  if (!s.Found) {
    return Fail(error, c,
                "found no position in the LaTeX text, expected \\pieces{...} or \\fen{...} "
                "(diagram.sty) or setpieces= or setfen= (chessboard.sty)");
  }
  return true;
}
