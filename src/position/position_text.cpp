// ReadPosition: chooses the notation (or tells it from the text), runs its reader on a board of
// its own and hands the board over only when the whole text was read.
#include "position/position_text.h"

#include "position/message_catalogue.h"
#include "position/notation_table.h"

#include <cstdio>
#include <cstring>

namespace {

// Byte offsets, lines and columns are int; no position text comes near this.
constexpr int MaxTextLength = 1 << 30;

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

bool ReadPositionNoted(std::string_view text, PositionNotation notation, Board& board,
                       PositionNotes& notes, PositionError& error) {
  error = PositionError{};
  notes.Author.clear(); // cheaper than a new record when, as mostly, all are empty
  notes.Source.clear();
  notes.Stipulation.clear();
  notes.Lines.clear();
  notes.Warnings.clear();
  notes.WarningsGerman.clear();
  notes.Solution.clear();
  if (text.size() > size_t(MaxTextLength)) {
    error.Line = error.Column = 1;
    SetErrorMessage(error, "the text has %zu bytes, expected at most %d", text.size(),
                    MaxTextLength);
    return false;
  }
  ReadContext context{notes, notation == NotationFenKnightS};
  if (notation == NotationFenKnightS) notation = NotationFairyFen;
  TextCursor cursor = StartCursor(text);
  SkipByteOrderMark(cursor);
  TextCursor probe = cursor; // the first character that is not a blank
  SkipSpace(probe);
  if (notation == NotationAuto || notation == NotationFairyFen) {
    // The label that pages print before a FEN: "FEN: rnbqkbnr/...".
    const std::string_view rest(probe.Text + probe.Pos, size_t(probe.Length - probe.Pos));
    if (rest.size() > 4 && (rest[0] | 0x20) == 'f' && (rest[1] | 0x20) == 'e' &&
        (rest[2] | 0x20) == 'n' && rest[3] == ':') {
      for (int k = 0; k < 4; ++k)
        Advance(probe);
      cursor = probe;
      SkipSpace(probe);
      notation = NotationFairyFen;
    }
  }
  if (notation == NotationAuto) {
    if (AtEnd(probe)) {
      return Fail(error, probe, "the text is empty, expected a Fairy FEN or a piece list");
    }
    notation = RecogniseNotation(probe);
    if (notation == NotationFairyFen) {
      if (const char* form = UnreadForm(probe))
        return Fail(error, probe, "the text looks like %s, which is not read", form);
    }
  }
  bool tagged = false;
  if (notation == NotationFairyFen && !EnterFenTag(cursor, tagged, error)) return false;
  Board read;
  for (auto& row : read.Squares) {
    for (Square& square : row)
      square = EmptySquare;
  }
  const NotationEntry* entry = NotationEntryOf(notation);
  if (entry == nullptr || entry->Read == nullptr) entry = NotationEntryOf(NotationFairyFen);
  const bool ok = entry->Read(cursor, read, context, error);
  if (ok) board = read;
  return ok;
}

namespace {
// The notes of ReadPosition, which nobody reads: one record for all calls, emptied by each.
PositionNotes UnreadNotes;
} // namespace

bool ReadPosition(std::string_view text, PositionNotation notation, Board& board,
                  PositionError& error) {
  return ReadPositionNoted(text, notation, board, UnreadNotes, error);
}

namespace {

// The parts that the readers name in English before what they left out ("the moves 1.e4 ..."),
// to be put into German.
std::string GermanPart(const std::string& line) {
  for (const char* prefix : {"the moves ", "the piece attributes "})
    if (line.starts_with(prefix)) return GermanText(prefix) + line.substr(std::strlen(prefix));
  return line;
}

std::string LeftOutIn(const PositionNotes& notes, bool german) {
  std::string parts;
  int count = 0;
  auto add = [&](const std::string& part) {
    parts += count++ == 0 ? "" : "; ";
    parts += part;
  };
  if (!notes.Author.empty()) add((german ? "der Autor " : "the author ") + notes.Author);
  if (!notes.Source.empty()) add((german ? "die Quelle " : "the source ") + notes.Source);
  if (!notes.Stipulation.empty())
    add((german ? "die Forderung " : "the stipulation ") + notes.Stipulation);
  for (const std::string& line : notes.Lines) {
    const std::string part = line.size() > 60 ? line.substr(0, 57) + "..." : line;
    add(german ? GermanPart(part) : part);
  }
  if (count == 0) return "";
  return (german ? "das Diagramm zeigt nicht: " : "the diagram leaves out ") + PrintableText(parts);
}

} // namespace

std::string LeftOutText(const PositionNotes& notes) {
  return LeftOutIn(notes, false);
}

std::string LeftOutTextGerman(const PositionNotes& notes) {
  return LeftOutIn(notes, true);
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
