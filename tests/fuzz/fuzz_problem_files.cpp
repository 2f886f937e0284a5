// Fuzz target for files of several problems: any bytes as a Popeye input and as a LaTeX document
// split into their problems, every problem's text made as its reader takes it and read. Each
// problem lies within the file, in order, no two overlapping, its first line the line it begins
// on; its text is as long as its place in the file, less the bytes of the characters before it
// on its first line plus a blank each.
#include "position/position_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(std::string_view file, const std::vector<ProblemText>& problems,
           PositionNotation notation) {
  size_t last = 0;
  for (const ProblemText& p : problems) {
    if (p.LineStart > p.Begin || p.Begin > p.End || p.End > file.size() || p.Begin < last) abort();
    int line = 1;
    for (size_t i = 0; i < p.Begin; ++i)
      line += file[i] == '\n' ? 1 : 0;
    if (line != p.Line) abort();
    last = p.End;
    const std::string text = ProblemSource(file, p);
    if (text.size() > p.End - p.LineStart) abort();
    Board board;
    PositionNotes notes;
    PositionError error;
    ReadPositionNoted(text, notation, board, notes, error);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  Check(file, SplitPopeyeProblems(file), NotationPopeye);
  Check(file, SplitLatexDiagrams(file), NotationLatex);
  return 0;
}
