// Files of several problems: a Popeye input split at nextproblem (in its languages and
// abbreviations, never inside the free text of a remark or an author), a LaTeX document's diagram
// environments (not those in comments), each problem's text read by its reader with the file's
// lines and columns, and the solutions the readers note.
#include "position/position_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct SplitCase {
  const char* Text;
  std::vector<int> Lines; // the first line of every problem
};

std::vector<std::string> Texts(std::string_view file, const std::vector<ProblemText>& problems) {
  std::vector<std::string> texts;
  for (const ProblemText& p : problems)
    texts.push_back(ProblemSource(file, p));
  return texts;
}

TEST(ProblemFiles, PopeyeInputsSplitAtEveryNextProblem) {
  const SplitCase cases[] = {
      {"beginproblem\npieces white ke1 black ke8\nendproblem\n", {1}},
      {"beginproblem\npieces white ke1 black ke8\nnextproblem\npieces white kh1 black ka8\n"
       "endproblem\n",
       {1, 4}},
      // German and French, abbreviated.
      {"anfangproblem\nsteine weiss ke1 schwarz ke8\nweit\nsteine weiss kh1 schwarz ka8\n"
       "asuivre\nsteine weiss kd1 schwarz kd8\nende\n",
       {1, 4, 6}},
      // The words of a remark or an author are free text.
      {"beginproblem\nremark nextproblem follows\nauthor Next Problemist\npieces white ke1 "
       "black ke8\nnextproblem\npieces white kh1 black ka8\nendproblem\n",
       {1, 6}},
      // Problems each ended by endproblem, one after the other.
      {"beginproblem\npieces white ke1 black ke8\nendproblem\n\nbeginproblem\npieces white "
       "kh1 black ka8\nendproblem\n",
       {1, 5}},
      // Not a Popeye input at all.
      {"4k3/8/8/8/8/8/8/4K3\n", {}},
  };
  for (const SplitCase& c : cases) {
    const std::vector<ProblemText> problems = SplitPopeyeProblems(c.Text);
    std::vector<int> lines;
    for (const ProblemText& p : problems)
      lines.push_back(p.Line);
    EXPECT_EQ(lines, c.Lines) << c.Text;
    for (const std::string& text : Texts(c.Text, problems)) {
      Board board;
      PositionError error;
      EXPECT_TRUE(ReadPosition(text, NotationPopeye, board, error))
          << text << ": " << error.Message;
    }
  }
}

TEST(ProblemFiles, AProblemAfterNextProblemOnItsLineKeepsTheFileColumns) {
  const std::string file = "beginproblem pieces white ke1 black ke8 nextproblem pieces white kz1";
  const std::vector<ProblemText> problems = SplitPopeyeProblems(file);
  ASSERT_EQ(problems.size(), 2u);
  Board board;
  PositionNotes notes;
  PositionError error;
  EXPECT_FALSE(
      ReadPositionNoted(ProblemSource(file, problems[1]), NotationPopeye, board, notes, error));
  EXPECT_EQ(error.Line, 1);
  EXPECT_EQ(error.Column, int(file.find("kz1")) + 1) << error.Message;
}

TEST(ProblemFiles, LatexDocumentsSplitIntoTheirDiagrams) {
  const std::string file = "\\documentclass{article}\n\\usepackage{diagram}\n"
                           "% \\begin{diagram} \\pieces{wKa1} \\end{diagram}\n"
                           "\\begin{document}\n"
                           "\\begin{diagram}\n\\author{Brand, Thomas}\n\\pieces{wKd1, sKh8}\n"
                           "\\stip{h\\#2}\n\\sol{1.Kh7 Ke2, 2.h\\x g1L+ Kc7\\#}\n\\end{diagram}"
                           "\\hfill\\begin{diagram}\n\\pieces{wKa4, sKb7, sBh4}\n"
                           "\\solution{1.Ka8 \\ra 2.h3}\n\\end{diagram}\n\\putsol\n"
                           "\\end{document}\n";
  const std::vector<ProblemText> diagrams = SplitLatexDiagrams(file);
  ASSERT_EQ(diagrams.size(), 2u);
  EXPECT_EQ(diagrams[0].Line, 5);
  EXPECT_EQ(diagrams[1].Line, 10);
  const char* solutions[] = {"1.Kh7 Ke2, 2.hxg1L+ Kc7#", "1.Ka8 \u2192 2.h3"};
  const char* authors[] = {"Thomas Brand", ""};
  const std::vector<std::string> texts = Texts(file, diagrams);
  for (size_t i = 0; i < texts.size(); ++i) {
    Board board;
    PositionNotes notes;
    PositionError error;
    ASSERT_TRUE(ReadPositionNoted(texts[i], NotationLatex, board, notes, error))
        << texts[i] << ": " << error.Message;
    EXPECT_EQ(notes.Solution, solutions[i]);
    EXPECT_EQ(notes.Author, authors[i]);
  }
  EXPECT_TRUE(SplitLatexDiagrams("\\pieces{wKa1}").empty());
}

TEST(ProblemFiles, AGameNotesItsMovesWithoutTheResultAsItsSolution) {
  const char* games[][2] = {
      {"[FEN \"4k3/8/8/8/8/8/8/R3K3 w - - 0 1\"]\n[Event \"x\"]\n\n1.Ra8# 1-0\n", "1.Ra8#"},
      {"[Event \"x\"]\n[FEN \"4k3/8/8/8/8/8/8/R3K3 w - - 0 1\"]\n\n1.Kd2 Kd7 {a comment} "
       "2.Ra7+ *\n",
       "1.Kd2 Kd7 2.Ra7+"},
      {"[Event \"x\"]\n[FEN \"4k3/8/8/8/8/8/8/R3K3 w - - 0 1\"]\n\n*\n", ""},
  };
  for (const auto& game : games) {
    Board board;
    PositionNotes notes;
    PositionError error;
    ASSERT_TRUE(ReadPositionNoted(game[0], NotationPgn, board, notes, error)) << error.Message;
    EXPECT_EQ(notes.Solution, game[1]) << game[0];
  }
}

} // namespace
