// The Popeye writer: a complete input file in Popeye's English, with the pieces of the board
// (the grasshopper and the nightrider for the queen and the knight upside down), and the
// author, origin and stipulation of the notes where there are any.
#include "position/notations.h"
#include "position/popeye_pieces.h"
#include "position/position_text.h"

namespace {

// The fairy piece of the table that is drawn as the rotated piece s, by its place in the
// table; -1 when there is none.
int FairyPieceDrawn(const Square& s) {
  for (int f = 0; f < 2; ++f)
    if (PopeyeFairyPieces[f].Type == s.Symbol &&
        PopeyeFairyPieces[f].Rotation == s.Rotation % RotationCount)
      return f;
  return -1;
}

// Whether Popeye has a piece drawn as the rotated piece s: a fairy piece of the table.
bool PopeyeDraws(const Square& s) {
  return FairyPieceDrawn(s) >= 0;
}

} // namespace

std::string WritePopeye(const Board& board, const PositionNotes& notes, WrittenGaps& gaps) {
  static constexpr uint8_t ColorOrder[PieceColorCount] = {ColorWhite, ColorBlack, ColorNeutral};
  static constexpr const char* Colors[PieceColorCount] = {"white", "neutral", "black"};
  static constexpr char Letters[PieceTypeCount + 1] = "kqrbsp";
  FindWrittenGaps(board, PopeyeDraws, gaps);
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
  for (uint8_t color : ColorOrder) {
    std::string group;
    // The orthodox pieces in the order K D T L S B, then the fairy pieces of the table.
    for (int kind = 0; kind < PieceTypeCount + 2; ++kind) {
      std::string squares;
      for (int column = 0; column < BoardSize; ++column) {
        for (int row = 0; row < BoardSize; ++row) {
          const Square& s = board[row][column];
          if (s.Color != color || s.Symbol >= PieceTypeCount) continue;
          const int fairy = FairyPieceDrawn(s);
          if ((fairy < 0 ? s.Symbol : PieceTypeCount + fairy) == kind)
            AppendSquareName(squares, row, column);
        }
      }
      if (squares.empty()) continue;
      group += ' ';
      group += kind < PieceTypeCount ? std::string(1, Letters[kind])
                                     : std::string(PopeyeFairyPieces[kind - PieceTypeCount].Code);
      group += squares;
    }
    if (!group.empty()) out += std::string(" ") + Colors[color] + group;
  }
  out += '\n';
  // Popeye's stipulation is one word; another text is kept as a remark.
  const std::string& stipulation = notes.Stipulation;
  const bool oneWord = !stipulation.empty() &&
                       stipulation.find_first_of(" \t") == std::string::npos &&
                       stipulation.find("\xC2\xA0") == std::string::npos && // no-break spaces
                       stipulation.find("\xE2\x80\xAF") == std::string::npos;
  if (!oneWord) line("remark", notes.Stipulation);
  line("stipulation", oneWord ? notes.Stipulation : "~1");
  out += "endproblem\n";
  return out;
}
