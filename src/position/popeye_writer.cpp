// The Popeye writer: a complete input file in Popeye's English, with the pieces of the board
// (the grasshopper and the nightrider for the queen and the knight upside down), and the
// author, origin and stipulation of the notes where there are any.
#include "position/notations.h"
#include "position/popeye_pieces.h"

namespace {

// Notes the squares where the board has characters or marks, or rotated pieces that Popeye has
// no piece for.
void FindGaps(const Board& board, WrittenGaps& gaps, bool fairy) {
  gaps = WrittenGaps{};
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const Square& s = board[row][column];
      const bool piece = s.Color <= 2 && s.Symbol <= 5;
      if (s.Marked || (!piece && !(s.Color == 3 && s.Symbol == 0))) gaps.Marks = true;
      if (!piece || (s.Rotation & 3) == 0) continue;
      bool drawn = false;
      for (const PopeyeFairyPiece& f : PopeyeFairyPieces)
        drawn = drawn || (fairy && f.Type == s.Symbol && f.Rotation == (s.Rotation & 3));
      if (drawn) continue;
      gaps.Turned += gaps.Turned.empty() ? "" : ", ";
      AppendSquareName(gaps.Turned, row, column);
    }
  }
}

} // namespace

std::string WritePopeye(const Board& board, const PositionNotes& notes, WrittenGaps& gaps) {
  static constexpr uint8_t ColourOrder[3] = {0, 2, 1};
  static constexpr const char* Colours[3] = {"white", "neutral", "black"};
  static constexpr char Letters[7] = "kqrbsp";
  FindGaps(board, gaps, true);
  std::string out = "beginproblem\n";
  auto line = [&](const char* keyword, const std::string& text) {
    if (text.empty() || text.find_first_of("\r\n") != std::string::npos) return;
    out += keyword;
    out += ' ';
    out += text;
    out += '\n';
  };
  line("author", notes.Author);
  line("origin", notes.Source);
  out += "pieces";
  for (uint8_t colour : ColourOrder) {
    std::string group;
    // The orthodox pieces in the order K D T L S B, then the fairy pieces of the table.
    for (int kind = 0; kind < 6 + 2; ++kind) {
      std::string squares;
      for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 8; ++row) {
          const Square& s = board[row][column];
          if (s.Color != colour || s.Symbol > 5) continue;
          int which = s.Symbol;
          for (int f = 0; f < 2; ++f)
            if (PopeyeFairyPieces[f].Type == s.Symbol &&
                PopeyeFairyPieces[f].Rotation == (s.Rotation & 3))
              which = 6 + f;
          if (which == kind) AppendSquareName(squares, row, column);
        }
      }
      if (squares.empty()) continue;
      group += ' ';
      group +=
          kind < 6 ? std::string(1, Letters[kind]) : std::string(PopeyeFairyPieces[kind - 6].Code);
      group += squares;
    }
    if (!group.empty()) out += std::string(" ") + Colours[colour] + group;
  }
  out += '\n';
  // Popeye's stipulation is one word; another text is kept as a remark.
  const bool oneWord = !notes.Stipulation.empty() &&
                       notes.Stipulation.find_first_of(" \t") == std::string::npos;
  if (!oneWord) line("remark", notes.Stipulation);
  line("stipulation", oneWord ? notes.Stipulation : "~1");
  out += "endproblem\n";
  return out;
}
