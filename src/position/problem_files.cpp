// Files of several problems as the programs that read every problem of a file take them: the
// diagram environments of a LaTeX document, and the text of one problem as its reader takes it
// (SplitPgnGames and SplitPopeyeProblems live with their readers).
#include "position/position_text.h"

#include <string>

std::string ProblemSource(std::string_view file, const ProblemText& problem) {
  const size_t begin = problem.Begin < file.size() ? problem.Begin : file.size();
  const size_t start = problem.LineStart < begin ? problem.LineStart : begin;
  const size_t end = problem.End < file.size() ? problem.End : file.size();
  std::string text(file.substr(start, end > start ? end - start : 0));
  // Blanks for what stands before the problem on its first line: one a character, so that the
  // readers count its columns as the file's (a tab stays a tab).
  size_t at = 0;
  for (size_t i = 0; i < begin - start; ++i) {
    const uint8_t byte = uint8_t(text[i]);
    if ((byte & 0xC0) == 0x80) continue; // a continuation byte: its character has its blank
    text[at++] = byte == '\t' ? '\t' : ' ';
  }
  text.erase(at, begin - start - at);
  return text;
}

namespace {

// The byte after the comment-free text's next occurrence of word at or after pos in text, or
// npos: "%" to the line end is a comment, "\%" is not.
size_t FindOutsideComments(std::string_view text, std::string_view word, size_t pos) {
  while (pos < text.size()) {
    const char ch = text[pos];
    if (ch == '\\' && pos + 1 < text.size() && text[pos + 1] == '%') {
      pos += 2;
      continue;
    }
    if (ch == '%') {
      const size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) return std::string_view::npos;
      pos = end + 1;
      continue;
    }
    if (text.substr(pos).starts_with(word)) return pos;
    ++pos;
  }
  return std::string_view::npos;
}

int LinesBefore(std::string_view text, size_t from, size_t to, int line) {
  for (size_t i = from; i < to; ++i)
    line += text[i] == '\n' ? 1 : 0;
  return line;
}

} // namespace

std::vector<ProblemText> SplitLatexDiagrams(std::string_view text) {
  constexpr std::string_view Begin = "\\begin{diagram}", End = "\\end{diagram}";
  std::vector<ProblemText> diagrams;
  size_t pos = 0, counted = 0;
  int line = 1;
  for (;;) {
    const size_t begin = FindOutsideComments(text, Begin, pos);
    if (begin == std::string_view::npos) break;
    const size_t end = FindOutsideComments(text, End, begin + Begin.size());
    ProblemText diagram;
    line = LinesBefore(text, counted, begin, line);
    counted = begin;
    diagram.Line = line;
    const size_t lineEnd = begin == 0 ? std::string_view::npos : text.rfind('\n', begin - 1);
    diagram.LineStart = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
    diagram.Begin = begin;
    // An environment that does not end takes the rest, where its reader finds what is missing.
    diagram.End = end == std::string_view::npos ? text.size() : end + End.size();
    diagrams.push_back(diagram);
    if (end == std::string_view::npos) break;
    pos = diagram.End;
  }
  return diagrams;
}
