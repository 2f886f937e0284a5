// The LaTeX writer: a diagram environment of the diagram package (chess-problem-diagrams), with
// the pieces in its notation (that of our piece lists: wKe1, sDUc7 for a queen upside down),
// their count, and the author, source and stipulation of the notes where given.
#include "position/notations.h"
#include "position/position_text.h"

namespace {

// Text for a LaTeX argument: the characters that LaTeX reads as commands are escaped.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '#' || ch == '$' || ch == '%' || ch == '&' || ch == '_' || ch == '{' || ch == '}') {
      out += '\\';
      out += ch;
    } else if (ch == '\\' || ch == '^' || ch == '~') {
      out += ch == '\\' ? "\\textbackslash{}" : ch == '^' ? "\\^{}" : "\\~{}";
    } else if (ch != '\r' && ch != '\n') {
      out += ch;
    }
  }
  return out;
}

// The authors as the package reads them, "Surname, Given" each, separated by "; ": a name
// written "Given Surname" is turned, one of a single word gets an empty given name.
std::string Authors(const std::string& names) {
  std::string out;
  for (std::string name : SplitNames(names)) {
    if (name.find(',') == std::string::npos) {
      const size_t space = name.rfind(' ');
      name = space == std::string::npos ? name + ", {}"
                                        : name.substr(space + 1) + ", " + name.substr(0, space);
    }
    out += (out.empty() ? "" : "; ") + name;
  }
  return out;
}

} // namespace

std::string WriteLatexDiagram(const Board& board, const PositionNotes& notes, WrittenGaps& gaps) {
  gaps = WrittenGaps{};
  bool complete = true;
  std::string list = WritePieceList(board, complete);
  gaps.Marks = !complete;
  int count[3] = {}; // white, black, neutral
  for (const auto& row : board.Squares) {
    for (const Square& s : row) {
      if (!IsKnownPiece(s)) continue;
      if (s.Color == ColorWhite) ++count[0];
      if (s.Color == ColorBlack) ++count[1];
      if (s.Color == ColorNeutral) ++count[2];
    }
  }
  // The package separates the entries by ", ".
  std::string entries;
  for (char ch : list)
    entries += ch == ' ' ? std::string(", ") : std::string(1, ch);
  std::string out = "\\begin{diagram}\n";
  if (!notes.Author.empty()) out += "\\author{" + Authors(Escaped(notes.Author)) + "}\n";
  if (!notes.Source.empty()) out += "\\source{" + Escaped(notes.Source) + "}\n";
  out.append("\\pieces[").append(std::to_string(count[0])).append("+");
  out.append(std::to_string(count[1]));
  if (count[2] > 0) out.append("+").append(std::to_string(count[2]));
  out.append("]{").append(entries).append("}\n");
  if (!notes.Stipulation.empty()) out += "\\stip{" + Escaped(notes.Stipulation) + "}\n";
  out += "\\end{diagram}\n";
  return out;
}
