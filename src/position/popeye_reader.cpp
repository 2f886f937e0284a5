// The input of the problem solver Popeye, as composers keep their problems: "beginproblem",
// "pieces white kh1 sb7 black kd7 rc3g4", "stipulation #2", "endproblem", in English, German or
// French, every keyword abbreviated to any unambiguous prefix of three letters or more (the
// colours of two), in any case. The board takes the pieces (and a "forsyth" board); the
// author, origin, title and stipulation go into the notes, and so does every other command
// (condition, option, twin, remark, ...), as given, since a diagram does not show them. Fairy
// pieces are drawn as the diagram convention turns the orthodox symbols: the grasshopper as a
// queen upside down, the nightrider as a knight upside down (PopeyeFairyPieces); any other fairy
// piece has no symbol of its own and is refused by its name. A file of several problems, joined
// by nextproblem, is split into its problems here too (SplitPopeyeProblems), for the programs
// that read every problem of a file; the reader itself takes one.
#include "position/notations.h"
#include "position/popeye_pieces.h"
#include "position/position_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

enum PopeyeCommand : uint8_t {
  CmdBegin,
  CmdEnd,
  CmdNext,
  CmdPieces,
  CmdForsyth,
  CmdStipulation,
  CmdAuthor,
  CmdOrigin,
  CmdTitle,
  CmdLine,  // remark, protocol: the rest of the line, left out
  CmdWords, // condition, option, twin, ...: words up to the next command, left out
};

struct Keyword {
  std::string_view Word;
  PopeyeCommand Command;
};

// Whether an input may begin with the command: every one but those that end the problem or
// go on to the next.
bool Opens(PopeyeCommand command) {
  return command != CmdEnd && command != CmdNext;
}

constexpr Keyword Keywords[] = {
    {"beginproblem", CmdBegin},
    {"anfangproblem", CmdBegin},
    {"debutprobleme", CmdBegin},
    {"endproblem", CmdEnd},
    {"endeproblem", CmdEnd},
    {"finprobleme", CmdEnd},
    {"nextproblem", CmdNext},
    {"weiteresproblem", CmdNext},
    {"asuivre", CmdNext},
    {"pieces", CmdPieces},
    {"steine", CmdPieces},
    {"forsyth", CmdForsyth},
    {"stipulation", CmdStipulation},
    {"forderung", CmdStipulation},
    {"enonce", CmdStipulation},
    {"author", CmdAuthor},
    {"autor", CmdAuthor},
    {"auteur", CmdAuthor},
    {"origin", CmdOrigin},
    {"quelle", CmdOrigin},
    {"source", CmdOrigin},
    {"title", CmdTitle},
    {"titel", CmdTitle},
    {"titre", CmdTitle},
    {"remark", CmdLine},
    {"bemerkung", CmdLine},
    {"remarque", CmdLine},
    {"protocol", CmdLine},
    {"protokoll", CmdLine},
    {"protocole", CmdLine},
    {"condition", CmdWords},
    {"bedingung", CmdWords},
    {"option", CmdWords},
    {"twin", CmdWords},
    {"zwilling", CmdWords},
    {"jumeau", CmdWords},
    {"sstipulation", CmdWords},
    {"sforderung", CmdWords},
    {"senonce", CmdWords},
    {"zeroposition", CmdWords},
    {"nullstellung", CmdWords},
    {"positioninitiale", CmdWords},
};

// The languages: the colour words (by Color: white, neutral, black) and the orthodox piece
// letters in the order of the piece types (K D T L S B).
struct PopeyeLanguage {
  std::string_view Colors[3];
  const char* Letters;
};
constexpr PopeyeLanguage Languages[3] = {
    {{"white", "neutral", "black"}, "kqrbsp"},
    {{"weiss", "neutral", "schwarz"}, "kdtlsb"},
    {{"blanc", "neutre", "noir"}, "rdtfcp"},
};

// The attributes that may follow a colour (chameleon, royal, ...); a diagram does not show
// them, and they are noted as left out.
constexpr std::string_view Attributes[] = {
    "chameleon",
    "jigger",
    "kamikaze",
    "paralysing",
    "paralysierend",
    "paralysante",
    "royal",
    "koeniglich",
    "volage",
    "functionary",
    "halfneutral",
    "halbneutral",
    "hurdlecolourchanging",
    "protean",
    "magic",
    "magisch",
    "uncapturable",
    "frischauf",
    "chamaeleon",
    "kamikazee",
    "royale",
};

// The command that word abbreviates; -1 when none, -2 when it abbreviates two different ones.
int FindCommand(const std::string& word) {
  int found = -1;
  for (const Keyword& keyword : Keywords) {
    if (keyword.Word == word) return keyword.Command;
    if (!WordPrefixOf(word, keyword.Word, 3)) continue;
    if (found >= 0 && found != keyword.Command) return -2;
    found = keyword.Command;
  }
  return found;
}

// The colour (0 white, 1 neutral, 2 black) that word abbreviates, and its language; language
// is left as it was when the word fits several (neutral). -1 when none, -2 when ambiguous.
int FindColor(const std::string& word, int& language) {
  if (language >= 0) { // first within the language of the text: "bl" is black in English
    int color = -1, matches = 0;
    for (int k = 0; k < 3; ++k) {
      if (!WordPrefixOf(word, Languages[language].Colors[k], 2)) continue;
      color = k;
      ++matches;
    }
    if (matches == 1) return color;
  }
  int color = -1, from = -1, matches = 0;
  for (int l = 0; l < 3; ++l) {
    for (int k = 0; k < 3; ++k) {
      if (!WordPrefixOf(word, Languages[l].Colors[k], 2)) continue;
      if (color >= 0 && color != k) return -2;
      color = k;
      from = from < 0 || l == language ? l : from;
      ++matches;
    }
  }
  if (color >= 0 && (matches == 1 || language < 0)) language = from;
  return color;
}

struct Token {
  TextCursor Start;
  TextCursor End;
  std::string_view Text;
};

// The next word (up to a blank or a line end); false at the end of the text.
bool NextToken(TextCursor& c, Token& token) {
  SkipSpace(c);
  if (AtEnd(c)) return false;
  token.Start = c;
  SkipWord(c);
  token.End = c;
  token.Text = std::string_view(c.Text + token.Start.Pos, size_t(c.Pos - token.Start.Pos));
  return true;
}

// Fails at the token with a message whose one "%s" describes the token's word.
__attribute__((format(printf, 2, 0))) bool FailAtWord(const Token& token, const char* format,
                                                      PositionError& error) {
  char what[128];
  DescribeWord(token.Start, what, sizeof what);
  return Fail(error, token.Start, format, what);
}

// The rest of the line from the cursor, trimmed; the cursor moves to the line end.
std::string RestOfLine(TextCursor& c) {
  while (PeekChar(c) == ' ' || PeekChar(c) == '\t')
    Advance(c);
  const int start = c.Pos;
  while (!AtEnd(c) && PeekChar(c) != '\n')
    Advance(c);
  std::string_view line(c.Text + start, size_t(c.Pos - start));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  return std::string(line);
}

// Whether text is one or more square names and nothing else.
bool AllSquares(std::string_view text) {
  if (text.empty() || text.size() % 2 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    if (ColumnOfFile(uint8_t(text[i])) < 0 || RowOfRank(uint8_t(text[i + 1])) < 0) return false;
  }
  return true;
}

static_assert(SquareCount <= 64, "the squares named so far fit into a uint64_t");

struct PopeyeState {
  Board* Target;
  uint64_t Given = 0; // squares named so far
  int Language = -1;  // unknown until a colour word or a language's own keyword
};

// Puts a piece on a square that no piece took before.
bool PutPiece(PopeyeState& s, const Token& token, int row, int column, Square piece,
              PositionError& error) {
  const uint64_t bit = uint64_t(1) << (row * BoardSize + column);
  if (s.Given & bit) {
    return Fail(error, token.Start, "square %c%c is given twice", FileLetter(column),
                RankDigit(row));
  }
  s.Given |= bit;
  (*s.Target)[row][column] = piece;
  return true;
}

// A piece word of the pieces command, lower-cased in word: the piece's code, then its squares
// ("kh1", "rc3g4", "gd4", "b1c5" a bouncer on c5).
bool ReadPieceWord(PopeyeState& s, const Token& token, const std::string& word, int color,
                   PositionError& error) {
  size_t split = 0;
  for (size_t k = 1; k <= 3 && k < word.size(); ++k) {
    if (AllSquares(std::string_view(word).substr(k))) {
      split = k;
      break;
    }
  }
  if (split == 0) {
    return FailAtWord(token,
                      "found %s in the pieces, expected a piece and its squares (such as kh1 or "
                      "rc3g4), a colour or a command",
                      error);
  }
  const std::string code = word.substr(0, split);
  int type = -1, rotation = 0;
  const int language = s.Language < 0 ? 0 : s.Language;
  if (code.size() == 1 && code[0] != 0) { // strchr finds the letters' terminating 0 too
    const char* at = strchr(Languages[language].Letters, code[0]);
    if (at != nullptr) type = int(at - Languages[language].Letters);
  }
  if (type < 0) {
    if (const PopeyeFairyPiece* fairy = FindPopeyeFairyPiece(code, language)) {
      type = fairy->Type;
      rotation = fairy->Rotation;
    }
  }
  if (type < 0) {
    const char* name = PopeyePieceName(code, language);
    if (name != nullptr) {
      return Fail(error, token.Start,
                  "the %s (%s) has no conventional symbol on this board; drawn are the "
                  "orthodox pieces, the grasshopper (g, a queen upside down) and the "
                  "nightrider (n, a knight upside down)",
                  name, code.c_str());
    }
    return Fail(error, token.Start,
                "found the piece '%s', which is neither an orthodox piece (%s) nor a fairy "
                "piece with a conventional symbol (g grasshopper, n nightrider)",
                code.c_str(),
                language == 0   ? "k q r b s p"
                : language == 1 ? "k d t l s b"
                                : "r d t f c p");
  }
  for (size_t i = split; i < word.size(); i += 2) {
    const int column = ColumnOfFile(uint8_t(word[i])), row = RowOfRank(uint8_t(word[i + 1]));
    if (!PutPiece(s, token, row, column,
                  PieceSquare(uint8_t(color), uint8_t(type), uint8_t(rotation)), error))
      return false;
  }
  return true;
}

// The board of the forsyth command: ranks 8 to 1 separated by "/", digits for empty squares,
// the language's piece letters, upper case white and lower case black.
bool ReadForsythWord(PopeyeState& s, const Token& token, PositionError& error) {
  const int language = s.Language < 0 ? 0 : s.Language;
  TextCursor c = token.Start;
  int row = BoardSize - 1, column = 0;
  for (; c.Pos < token.End.Pos; Advance(c)) {
    const uint32_t ch = PeekChar(c);
    if (ch == '/') {
      if (column != BoardSize || row == 0)
        return Fail(error, c, "rank %d has %d squares, expected 8", row + 1, column);
      --row;
      column = 0;
      continue;
    }
    if (RowOfRank(ch) >= 0) { // a digit 1..BoardSize: as many empty squares
      column += int(ch - '0');
      if (column > BoardSize) return Fail(error, c, "rank %d has more than 8 squares", row + 1);
      continue;
    }
    const uint32_t lower = ch >= 'A' && ch <= 'Z' ? ch + 32 : ch;
    const char* at =
        lower < 0x80 && lower != 0 ? strchr(Languages[language].Letters, int(lower)) : nullptr;
    if (at == nullptr || column >= BoardSize) {
      char what[128];
      DescribeChar(ch, what, sizeof what);
      return Fail(error, c,
                  "found %s in the forsyth board, expected a piece letter (%s) or a digit", what,
                  Languages[language].Letters);
    }
    const uint8_t color = ch == lower ? ColorBlack : ColorWhite;
    if (!PutPiece(s, token, row, column,
                  PieceSquare(color, uint8_t(at - Languages[language].Letters)), error))
      return false;
    ++column;
  }
  if (row != 0 || column != BoardSize)
    return Fail(error, token.Start, "the forsyth board has %d ranks, expected 8 whole ranks",
                BoardSize - row);
  return true;
}

// Refuses a word that abbreviates more than one keyword of a kind ("Popeye command", "colour").
bool FailAmbiguous(const Token& token, const char* kind, PositionError& error) {
  char what[128];
  DescribeWord(token.Start, what, sizeof what);
  return Fail(error, token.Start, "%s abbreviates more than one %s, expected a longer abbreviation",
              what, kind);
}

bool IsAttribute(const std::string& word) {
  for (std::string_view attribute : Attributes)
    if (WordPrefixOf(word, attribute, 3)) return true;
  return false;
}

} // namespace

bool BeginsLikePopeye(const TextCursor& c) {
  // A keyword is a word of letters alone, followed by a blank or the end; a first word that
  // abbreviates one that may begin an input (to three letters at least) makes the text one.
  int letters = c.Pos;
  while (letters < c.Length && IsAsciiLetter(uint8_t(c.Text[letters])))
    ++letters;
  if (letters - c.Pos < 3 || letters - c.Pos > 16 ||
      !(letters == c.Length || IsSpace(uint8_t(c.Text[letters])) ||
        uint8_t(c.Text[letters]) == 0xC2)) // a no-break space
    return false;
  const std::string word = LowerWord(c);
  for (const Keyword& keyword : Keywords)
    if (Opens(keyword.Command) && WordPrefixOf(word, keyword.Word, 3)) return true;
  return false;
}

bool ReadPopeyeText(TextCursor& c, Board& board, ReadContext& context, PositionError& error) {
  PositionNotes& notes = context.Notes;
  PopeyeState s{&board};
  Token token;
  bool have = NextToken(c, token);
  bool begun = false;
  bool placed = false; // a pieces or forsyth command was given
  while (have) {
    const std::string word = AsciiLower(token.Text);
    const int command = FindCommand(word);
    if (command == -2) return FailAmbiguous(token, "Popeye command", error);
    if (command < 0) {
      return FailAtWord(token,
                        "found %s, expected a Popeye command (such as pieces, stipulation or "
                        "endproblem)",
                        error);
    }
    switch (PopeyeCommand(command)) {
    case CmdBegin:
      if (begun) return Fail(error, token.Start, "a second beginproblem, expected one problem");
      begun = true;
      have = NextToken(c, token);
      break;
    case CmdEnd:
      if (!placed) {
        return Fail(error, token.Start,
                    "the Popeye input has no pieces command before its end, expected the position "
                    "(pieces white ... black ...)");
      }
      if (NextToken(c, token))
        return FailAtWord(token, "found %s after endproblem, expected the end of the text", error);
      return true;
    case CmdNext:
      return Fail(error, token.Start,
                  "nextproblem: the text holds more than one problem, expected one (a batch and "
                  "diagram sheet read a file of several, one position each)");
    case CmdStipulation: // one word: "#2", "h#2.5", "ser-h#4"
      if (NextToken(c, token)) {
        notes.Stipulation += (notes.Stipulation.empty() ? "" : "; ") + std::string(token.Text);
        have = NextToken(c, token);
      } else {
        have = false;
      }
      break;
    case CmdAuthor:
    case CmdOrigin:
    case CmdTitle: {
      const std::string rest = RestOfLine(c);
      std::string& field = command == CmdAuthor ? notes.Author : notes.Source;
      field += field.empty() ? rest : "; " + rest;
      have = NextToken(c, token);
      break;
    }
    case CmdLine: {
      const std::string rest = RestOfLine(c);
      notes.Lines.push_back(std::string(token.Text) + (rest.empty() ? "" : " " + rest));
      have = NextToken(c, token);
      break;
    }
    case CmdWords: {
      std::string line(token.Text);
      while ((have = NextToken(c, token)) && FindCommand(AsciiLower(token.Text)) == -1)
        line.append(" ").append(token.Text);
      notes.Lines.push_back(line);
      break;
    }
    case CmdForsyth:
      placed = true;
      if (!NextToken(c, token))
        return Fail(error, c, "found the end of the text after forsyth, expected a board");
      if (!ReadForsythWord(s, token, error)) return false;
      have = NextToken(c, token);
      break;
    case CmdPieces: {
      placed = true;
      int color = -1;
      std::string attributes;
      while ((have = NextToken(c, token))) {
        const std::string piece = AsciiLower(token.Text);
        if (std::any_of(token.Text.begin(), token.Text.end(),
                        [](char ch) { return RowOfRank(uint8_t(ch)) >= 0; })) { // a square's rank
          if (color < 0) {
            return Fail(error, token.Start,
                        "found a piece before its colour, expected white, black or neutral "
                        "first");
          }
          if (!ReadPieceWord(s, token, piece, color, error)) return false;
          continue;
        }
        const int found = FindColor(piece, s.Language);
        if (found >= 0) {
          color = found;
          continue;
        }
        if (found == -2) return FailAmbiguous(token, "colour", error);
        if (FindCommand(piece) != -1) break;
        if (color >= 0 && IsAttribute(piece)) {
          attributes.append(attributes.empty() ? "" : " ").append(token.Text);
          continue;
        }
        return FailAtWord(token,
                          "found %s in the pieces, expected a colour (white, black or neutral), a "
                          "piece and its squares, or a command",
                          error);
      }
      if (!attributes.empty()) notes.Lines.push_back("the piece attributes " + attributes);
      break;
    }
    }
  }
  if (!placed) {
    return Fail(error, have ? token.Start : c,
                "the Popeye input has no pieces command, expected the position (pieces white "
                "... black ...)");
  }
  return true;
}

bool ReadsAsPopeye(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  TextCursor c = StartCursor(text);
  SkipSpace(c);
  return !AtEnd(c) && BeginsLikePopeye(c);
}

std::vector<ProblemText> SplitPopeyeProblems(std::string_view text) {
  std::vector<ProblemText> problems;
  if (!ReadsAsPopeye(text)) return problems;
  TextCursor c = StartCursor(text);
  ProblemText current;
  bool open = false; // a problem has begun and not ended
  Token token;
  while (NextToken(c, token)) {
    if (!open) {
      const size_t at = token.Start.Pos == 0 ? std::string_view::npos
                                             : text.rfind('\n', size_t(token.Start.Pos - 1));
      current.Line = token.Start.Line;
      current.LineStart = at == std::string_view::npos ? 0 : at + 1;
      current.Begin = size_t(token.Start.Pos);
      open = true;
    }
    const int command = FindCommand(AsciiLower(token.Text));
    if (command == CmdNext) {
      current.End = size_t(token.Start.Pos);
      problems.push_back(current);
      open = false;
    } else if (command == CmdEnd) {
      current.End = size_t(token.End.Pos);
      problems.push_back(current);
      open = false;
    } else if (command == CmdAuthor || command == CmdOrigin || command == CmdTitle ||
               command == CmdLine) {
      RestOfLine(c); // free text, where a word may look like a command
    } else if (command == CmdStipulation) {
      NextToken(c, token);
    }
  }
  if (open) {
    current.End = text.size();
    problems.push_back(current);
  }
  return problems;
}
