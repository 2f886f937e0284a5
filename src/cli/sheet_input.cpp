// Finding the problems of a sheet's files and reading each: the kind of a file is told by its
// text (PGN tags, a Popeye command first, a LaTeX diagram environment), else it is taken line
// by line as a batch file is. A problem's text is read by the readers of the position notations;
// its messages carry the file's line numbers.
#include "cli/sheet_input.h"

#include "cli/batch.h"
#include "cli/batch_plan.h"
#include "cli/caption_fields.h"
#include "cli/messages.h"
#include "cli/position_input.h"

namespace {

// The text of a solution field as one line: its blanks run together.
std::string OneLine(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const char c = ch == '\t' || ch == '\r' || ch == '\n' ? ' ' : ch;
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
  }
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

// The caption fields but solution=, which is returned in solution.
std::string TakeSolution(std::string_view fields, std::string& solution) {
  std::string rest;
  while (!fields.empty()) {
    const size_t tab = fields.find('\t');
    const std::string_view field = fields.substr(0, tab);
    fields.remove_prefix(tab == std::string_view::npos ? fields.size() : tab + 1);
    if (field.starts_with("solution=")) {
      if (!solution.empty()) solution += ' ';
      solution += OneLine(field.substr(9));
      continue;
    }
    rest.append(rest.empty() ? "" : "\t").append(field);
  }
  return rest;
}

// The problems that a splitter found, as entries of the input of their kind.
void AddProblems(const std::vector<ProblemText>& problems, SheetInputKind kind, SheetInput& input) {
  for (const ProblemText& problem : problems) {
    SheetEntry entry;
    entry.Line = problem.Line;
    entry.Place = problem;
    input.Entries.push_back(entry);
    input.Kind = kind;
  }
}

} // namespace

bool ReadSheetInput(const std::string& path, SheetInput& input, std::string& why) {
  input = SheetInput();
  input.Shown = path == "-" ? "<stdin>" : path;
  const std::string tooLarge = "too large for a sheet (more than " +
                               std::to_string(BatchReadLimit >> 20) +
                               " MiB): split it into several";
  if (!ReadWholeFile(path, BatchReadLimit, tooLarge.c_str(), input.Text, why)) return false;
  PositionError error;
  if (!CheckUtf8(input.Text, error)) {
    why = PositionErrorText(input.Shown, error);
    return false;
  }
  const std::string_view text = input.Text;
  for (const PgnGameText& game : SplitPgnGames(text)) {
    SheetEntry entry;
    entry.Line = entry.Place.Line = game.Line;
    entry.Place.LineStart = entry.Place.Begin = size_t(game.Text.data() - text.data());
    entry.Place.End = entry.Place.Begin + game.Text.size();
    input.Entries.push_back(entry);
    input.Kind = SheetPgn;
  }
  if (input.Entries.empty()) AddProblems(SplitPopeyeProblems(text), SheetPopeye, input);
  if (input.Entries.empty()) AddProblems(SplitLatexDiagrams(text), SheetLatex, input);
  if (input.Entries.empty()) {
    // The lines of a batch file, as the batch plans them.
    input.Kind = SheetLines;
    for (const BatchLine& line : SplitBatchLines(text)) {
      if (line.Text.empty()) continue; // a line of fields alone: the reader names it
      SheetEntry entry;
      entry.Line = entry.Place.Line = line.Number;
      const size_t begin = size_t(line.Text.data() - text.data());
      entry.Place.LineStart = entry.Place.Begin = begin;
      entry.Place.End = begin + line.Text.size();
      entry.Fields = line.Fields;
      input.Entries.push_back(entry);
    }
  }
  if (input.Entries.empty()) {
    why = input.Shown + ": holds no position";
    return false;
  }
  return true;
}

bool ReadSheetProblem(const SheetInput& input, const SheetEntry& entry, PositionNotation notation,
                      const VectorStyle& style, SheetProblem& problem, std::string& message) {
  problem = SheetProblem();
  problem.Style = style;
  const std::string where = input.Shown + ":" + std::to_string(entry.Line) + ": ";
  const std::string text = ProblemSource(input.Text, entry.Place);
  PositionNotes notes;
  PositionError error;
  if (!ReadPositionNoted(text, notation, problem.Position, notes, error)) {
    error.Line = entry.Place.Line + (error.Line > 0 ? error.Line : 1) - 1;
    message = PositionErrorText(input.Shown, error);
    return false;
  }
  std::string why;
  const std::string fields = TakeSolution(entry.Fields, problem.Solution);
  if (!ApplyCaptionFields(fields, problem.Style, why)) {
    message = where + why;
    return false;
  }
  CarryCaptionNotes(notes, problem.Style);
  if (problem.Solution.empty()) problem.Solution = notes.Solution;
  for (const std::string& warning : notes.Warnings)
    problem.Warnings.push_back(where + "warning: " + warning);
  const VectorStyle& s = problem.Style;
  if (s.Authors.empty() && s.Source.empty() && s.Award.empty() && s.Stipulation.empty())
    problem.Warnings.push_back(where + "warning: the position has no caption (no author, source or "
                                       "stipulation): it is set with its number alone");
  return true;
}
