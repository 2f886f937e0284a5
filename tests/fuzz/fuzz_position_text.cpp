// Fuzz target for the position readers: any bytes, read in every notation (Fairy FEN, with S for
// the knight, piece lists, Popeye input, LaTeX, PGN, English lists) and with the notation told
// from the text. A text that reads must give a board that the writers put
// back into text that reads as the same board, and a text that fails must leave the board as
// it was and name a place inside the text. The encoding check names a place inside the text
// too, and passes every text that the Fairy FEN writer gives.
#include "position/position_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool Same(const Board& a, const Board& b) {
  return memcmp(&a, &b, sizeof a) == 0;
}

void Check(std::string_view text, PositionNotation notation) {
  Board board;
  memset(&board, 0xA5, sizeof board); // a board that no reader produces
  const Board before = board;
  PositionError error;
  PositionNotes notes;
  if (!ReadPositionNoted(text, notation, board, notes, error)) {
    if (!Same(board, before)) abort();
    if (error.Line < 1 || error.Column < 1 || error.Message[0] == 0) abort();
    if (memchr(error.Message, 0, sizeof error.Message) == nullptr) abort();
    if (size_t(error.Line - 1) > text.size() || size_t(error.Column - 1) > text.size()) abort();
    return;
  }
  std::string fen = WriteFairyFen(board);
  if (!CheckUtf8(fen, error)) abort();
  Board back;
  if (!ReadPosition(fen, NotationFairyFen, back, error) || !Same(back, board)) abort();
  if (WriteFairyFen(back) != fen) abort();
  bool complete = false;
  std::string list = WritePieceList(board, complete);
  if (complete) {
    if (!ReadPosition(list, NotationPieceList, back, error) || !Same(back, board)) abort();
  }
  // The writers of Popeye input, LaTeX and English lists give texts that read back into the
  // board, but for what they say they leave out.
  WrittenGaps gaps;
  const std::string latex = WriteLatexDiagram(board, notes, gaps);
  if (!ReadPosition(latex, NotationAuto, back, error)) abort();
  if (!gaps.Marks && !Same(back, board)) abort();
  const std::string popeye = WritePopeye(board, notes, gaps);
  if (!ReadPosition(popeye, NotationAuto, back, error)) abort();
  if (!gaps.Marks && gaps.Turned.empty() && !Same(back, board)) abort();
  const std::string english = WriteEnglishList(board, gaps);
  if (!english.empty() && !ReadPosition(english, NotationAuto, back, error)) abort();
  if (!english.empty() && !gaps.Marks && gaps.Turned.empty() && !Same(back, board)) abort();
  LeftOutText(notes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  PositionError error;
  if (!CheckUtf8(text, error)) {
    if (error.Line < 1 || error.Column < 1 || error.Message[0] == 0) abort();
    if (size_t(error.Line - 1) > text.size() || size_t(error.Column - 1) > text.size()) abort();
  }
  for (int notation = NotationAuto; notation <= NotationEnglishList; ++notation)
    Check(text, PositionNotation(notation));
  return 0;
}
