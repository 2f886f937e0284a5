// A game in PGN, as chess programs and databases export one: tag pairs such as [Event "..."],
// [SetUp "1"] and [FEN "..."], then optionally the moves. The board is the one of the FEN tag,
// read as Fairy FEN; the other tags and the moves are noted as left out, since the diagram shows
// the position the game starts from. A game without a FEN tag starts from the initial position
// and is refused, as its moves are not played here; a text of several games is refused too.
#include "position/notations.h"
#include "position/position_text.h"

#include <string>

namespace {

// The value of a tag at the cursor ("[Name "value"]"): name and the value's cursor, narrowed to
// it; the cursor moves behind the "]".
bool ReadTag(TextCursor& c, std::string& name, TextCursor& value, PositionError& error) {
  char what[128];
  const TextCursor start = c;
  Advance(c); // "["
  while (IsTagNameChar(PeekChar(c))) {
    name += char(PeekChar(c));
    Advance(c);
  }
  while (PeekChar(c) == ' ' || PeekChar(c) == '\t')
    Advance(c);
  if (name.empty() || PeekChar(c) != '"') {
    DescribeChar(PeekChar(c), what, sizeof what);
    return Fail(error, c, "found %s in a PGN tag, expected its name and its value in quotes", what);
  }
  Advance(c);
  value = c;
  while (!AtEnd(c) && PeekChar(c) != '"' && PeekChar(c) != '\n') {
    if (PeekChar(c) == '\\') Advance(c); // an escaped quote or backslash
    Advance(c);
  }
  if (PeekChar(c) != '"') {
    return Fail(error, start, "the value of the tag [%s is not closed, expected '\"]'",
                name.c_str());
  }
  value.Length = c.Pos;
  Advance(c);
  while (PeekChar(c) == ' ' || PeekChar(c) == '\t')
    Advance(c);
  if (PeekChar(c) != ']') {
    DescribeChar(PeekChar(c), what, sizeof what);
    return Fail(error, c, "found %s at the end of the tag [%s, expected ']'", what, name.c_str());
  }
  Advance(c);
  return true;
}

std::string ValueText(const TextCursor& value) {
  return std::string(value.Text + value.Pos, size_t(value.Length - value.Pos));
}

// Whether the words after the tags are moves, not nothing or only the result ("*", "1-0",
// "0-1", "1/2-1/2") that ends a game without moves.
bool HasMoves(const std::string& moves) {
  return !moves.empty() && moves != "*" && moves != "1-0" && moves != "0-1" && moves != "1/2-1/2";
}

} // namespace

bool ReadPgnText(TextCursor& c, Board& board, ReadContext& context, PositionError& error) {
  PositionNotes& notes = context.Notes;
  bool haveFen = false;
  TextCursor fen{};
  SkipSpace(c);
  const TextCursor game = c; // where the game begins, for the message on a missing FEN tag
  std::string moves;
  for (;;) {
    SkipSpace(c);
    if (AtEnd(c)) break;
    if (PeekChar(c) == '[') {
      if (HasMoves(moves)) {
        return Fail(error, c,
                    "a second game begins here, expected one game (a batch reads a PGN file "
                    "of several games, one position per game)");
      }
      std::string name;
      TextCursor value;
      const TextCursor start = c;
      if (!ReadTag(c, name, value, error)) return false;
      if (name == "FEN") {
        if (haveFen) return Fail(error, start, "a second FEN tag, expected one");
        haveFen = true;
        fen = value;
      } else if (name != "SetUp") {
        notes.Lines.push_back("[" + name + " \"" + ValueText(value) + "\"]");
      }
      continue;
    }
    if (PeekChar(c) == '{' || PeekChar(c) == ';') { // a comment in the moves
      const uint32_t close = PeekChar(c) == '{' ? '}' : '\n';
      while (!AtEnd(c) && PeekChar(c) != close)
        Advance(c);
      Advance(c);
      continue;
    }
    const TextCursor word = c;
    SkipWord(c);
    moves.append(moves.empty() ? "" : " ").append(word.Text + word.Pos, size_t(c.Pos - word.Pos));
  }
  if (!haveFen) {
    return Fail(error, game,
                "the game has no FEN tag: it starts from the initial position, and its moves "
                "are not played here, expected [FEN \"...\"]");
  }
  if (HasMoves(moves)) {
    // The moves without the result that ends them.
    notes.Solution = moves;
    for (const std::string_view result : {" *", " 1-0", " 0-1", " 1/2-1/2"})
      if (notes.Solution.ends_with(result))
        notes.Solution.resize(notes.Solution.size() - result.size());
    notes.Lines.push_back("the moves " + (moves.size() > 40 ? moves.substr(0, 37) + "..." : moves));
  }
  SkipSpace(fen);
  return ReadFairyFenText(fen, board, context, error);
}

std::vector<PgnGameText> SplitPgnGames(std::string_view text) {
  std::vector<PgnGameText> games;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || text[first] != '[' || first + 1 == text.size() ||
      !((text[first + 1] | 0x20) >= 'a' && (text[first + 1] | 0x20) <= 'z'))
    return games;
  int number = 0;
  bool previousTag = false;
  size_t start = 0, at = 0;
  int startLine = 0;
  while (at < text.size()) {
    ++number;
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    const size_t lead = line.find_first_not_of(" \t\r");
    const bool tag = lead != std::string_view::npos && line[lead] == '[';
    if (tag && !previousTag && startLine != 0) {
      games.push_back({startLine, text.substr(start, at - start)});
      startLine = 0;
    }
    if (startLine == 0 && lead != std::string_view::npos) {
      startLine = number;
      start = at;
    }
    previousTag = tag;
    at = end + 1;
  }
  if (startLine != 0) games.push_back({startLine, text.substr(start)});
  return games;
}
