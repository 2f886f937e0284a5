// The table of notations, the readers and writers in its one shape, and its look-ups.
#include "position/notation_table.h"

#include "position/position_writers.h"

namespace {

// Serves both "fen" and "fen-s": the table entry is not passed in, so the reading of S has to come
// through context.
bool ReadFen(TextCursor& cursor, Board& board, ReadContext& context, PositionError& error) {
  SkipSpace(cursor);
  if (AtEnd(cursor)) return Fail(error, cursor, "the text is empty, expected a Fairy FEN");
  return ReadFairyFenText(cursor, board, context, error);
}

// Fits the piece list reader to the signature of the Read field; context is dropped, so this
// reader can add no notes.
bool ReadList(TextCursor& cursor, Board& board, ReadContext&, PositionError& error) {
  return ReadPieceListText(cursor, board, error);
}

bool ReadEnglish(TextCursor& cursor, Board& board, ReadContext&, PositionError& error) {
  return ReadEnglishListText(cursor, board, error);
}

std::string WriteFen(const Board& board, const PositionNotes&, WrittenGaps&) {
  return WriteFairyFen(board) + "\n";
}

// WritePieceList clears complete when it had to leave something out, and gaps.Marks is the
// opposite of that. Only Marks is set here; Turned stays as the caller passed it.
std::string WriteList(const Board& board, const PositionNotes&, WrittenGaps& gaps) {
  bool complete = true;
  std::string text = WritePieceList(board, complete);
  gaps.Marks = !complete;
  return text + "\n";
}

std::string WriteEnglish(const Board& board, const PositionNotes&, WrittenGaps& gaps) {
  return WriteEnglishList(board, gaps) + "\n";
}

} // namespace

// Each line fills the fields of NotationEntry by position, so a new field in the middle of the
// struct shifts them all; lines that stop early keep CarriesNotes false. The size must grow with
// the lines, here and in the header: a spare entry would have a null Name, which
// NotationEntryNamed would compare as text.
const NotationEntry Notations[8] = {
    {"auto", NotationAuto, nullptr, RecognisedNever, nullptr, nullptr, nullptr, nullptr},
    {"fen", NotationFairyFen, ReadFen, RecognisedOtherwise, nullptr, WriteFen, "the Fairy FEN",
     nullptr},
    {"fen-s", NotationFenKnightS, ReadFen, RecognisedNever, nullptr, nullptr, nullptr, nullptr},
    {"list", NotationPieceList, ReadList, RecognisedByShape, BeginsLikePieceList, WriteList,
     "the piece list",
     "the piece list leaves out the characters and marked squares, which a piece list cannot "
     "carry"},
    {"popeye", NotationPopeye, ReadPopeyeText, RecognisedByMark, BeginsLikePopeye, WritePopeye,
     "the Popeye input",
     "the Popeye input leaves out the characters and marked squares, which it cannot carry", true},
    {"latex", NotationLatex, ReadLatexText, RecognisedByMark, BeginsLikeLatex, WriteLatexDiagram,
     "the LaTeX diagram",
     "the LaTeX diagram leaves out the characters and marked squares, which it cannot carry", true},
    {"pgn", NotationPgn, ReadPgnText, RecognisedByMark, BeginsLikePgnGame, nullptr, nullptr,
     nullptr},
    {"english", NotationEnglishList, ReadEnglish, RecognisedByMark, BeginsLikeEnglishList,
     WriteEnglish, "the English list",
     "the English list leaves out the characters and marked squares, which it cannot carry"},
};

const NotationEntry* NotationEntryOf(PositionNotation notation) {
  for (const NotationEntry& entry : Notations)
    if (entry.Notation == notation) return &entry;
  return nullptr;
}

// The comparison is exact and minds case: "fen" finds its entry, "FEN" gives nullptr.
const NotationEntry* NotationEntryNamed(std::string_view name) {
  for (const NotationEntry& entry : Notations)
    if (name == entry.Name) return &entry;
  return nullptr;
}

std::vector<std::string> NotationNamesOf(bool writtenOnly) {
  std::vector<std::string> names;
  for (const NotationEntry& entry : Notations)
    if (!writtenOnly || entry.Write != nullptr) names.push_back(entry.Name);
  return names;
}

// With writtenOnly and no remarks this gives "fen, list, popeye, latex or english".
std::string
NotationList(bool writtenOnly,
             const std::vector<std::pair<std::string_view, std::string_view>>& remarks) {
  const std::vector<std::string> names = NotationNamesOf(writtenOnly);
  std::string list;
  for (size_t k = 0; k < names.size(); ++k) {
    // With eight names, k = 1 to 6 put a comma first and k = 7 puts " or "; a single name gets
    // neither.
    if (k > 0) list += k + 1 == names.size() ? " or " : ", ";
    list += names[k];
    // A remark whose name is not listed, such as "fen-s" with writtenOnly, is passed over
    // silently.
    for (const auto& [name, remark] : remarks)
      if (name == names[k]) list.append(" (").append(remark).append(")");
  }
  return list;
}

// On an unknown name notation keeps its old value. "auto" succeeds too, but its entry has no Read,
// so a caller must settle on a real notation before reading.
bool NotationNamed(std::string_view name, PositionNotation& notation) {
  const NotationEntry* entry = NotationEntryNamed(name);
  if (entry == nullptr) return false;
  notation = entry->Notation;
  return true;
}
