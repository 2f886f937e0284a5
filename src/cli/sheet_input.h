// The problems of the files a sheet sets, every one in order: the lines of a batch file (a
// position, a tab and a name, which the sheet ignores, a tab and the caption fields, among them
// solution=), the games of a PGN file (the moves its solution), the problems of a Popeye input
// joined by nextproblem, the diagram environments of a LaTeX document (\sol its solution), or
// any file of one position text a line.
#pragma once
#include "position/position_text.h"
#include "vector/vector_diagram.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum SheetInputKind : uint8_t { SheetLines, SheetPgn, SheetPopeye, SheetLatex };

// Where a problem stands in its file.
struct SheetEntry {
  int Line = 1;            // its first line, from 1
  ProblemText Place;       // the position text (for a line: the text before its first tab)
  std::string_view Fields; // a batch line's caption fields
};

struct SheetInput {
  std::string Shown; // the file as messages name it ("<stdin>" for "-")
  std::string Text;  // the whole file, which the entries refer to
  SheetInputKind Kind = SheetLines;
  std::vector<SheetEntry> Entries;
};

// Reads the file at path ("-": standard input) and finds its problems. False with why when it
// cannot be read or is not UTF-8 (the line named).
bool ReadSheetInput(const std::string& path, SheetInput& input, std::string& why);

struct SheetProblem {
  Board Position;
  VectorStyle Style;                 // the caption, the sheet's style with the problem's own
  std::string Solution;              // as the sheet prints it; empty when none is given
  std::vector<std::string> Warnings; // "FILE:LINE: warning: ..." each
};

// Reads the problem of entry in notation onto the sheet's style (caption fields and the texts'
// author, source and stipulation). False with message ("FILE:LINE:COLUMN: ...") when it cannot
// be read.
bool ReadSheetProblem(const SheetInput& input, const SheetEntry& entry, PositionNotation notation,
                      const VectorStyle& style, SheetProblem& problem, std::string& message);
