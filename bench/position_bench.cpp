// The position reader on a set of varied texts: chess FENs with their fields, Fairy FENs with
// neutral and turned pieces, characters and the extension, and piece lists of several lengths.
// One iteration reads one text, so the figure is the time per position. A second set holds the
// notations of solvers, LaTeX sheets, PGN files and magazines.
#include <benchmark/benchmark.h>

#include <string_view>

#include "position/position_text.h"

namespace {

constexpr std::string_view Positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "q*1q*2q*3q4/-Q-*1Q-*2Q-*3Q4/8/8/8/8/8/8",
    "1B6/4p3/2-*2R1k3/3N4/1K2'x3/8/5*1n2/8",
    "8/1p6/1P1p4/3P4/3k4/1B1N4/4K3/8 {marks=c4-e6}",
    "CXST4/'A'1'\xc3\xa9-*3b4/8/8/8/8/8/K7 {marks=a1-b2,h8;chars=d5:U+0020,e4:U+0027}",
    "wKe1 sDe8 nTLf8 wTa1h1",
    "wKb1 wDh4 wTd1 wLa8 wSc3e5 wBb2f3g2 sKe4 sTh8 sLc1 sSg8 sBd6e7f5",
    "wKa1, wSRb1c1, sLLh8, nBUd4, sKUd5",
    "8/8/8/8/8/8/8/8",
};

// Reads the texts in turn, one a iteration.
template <size_t Count>
void ReadInTurn(benchmark::State& state, const std::string_view (&texts)[Count]) {
  Board board;
  PositionError error;
  size_t next = 0;
  for (auto _ : state) {
    bool ok = ReadPosition(texts[next], NotationAuto, board, error);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(board);
    next = next + 1 == Count ? 0 : next + 1;
  }
  for (std::string_view text : texts)
    if (!ReadPosition(text, NotationAuto, board, error)) state.SkipWithError(error.Message);
}

void BM_ReadPosition(benchmark::State& state) {
  ReadInTurn(state, Positions);
}
BENCHMARK(BM_ReadPosition)->Name("read-position");

// The notations of solvers, LaTeX sheets, PGN files and magazines, told from the text.
constexpr std::string_view Notations[] = {
    "beginproblem\nauthor Sam Loyd\nstipulation #2\npieces white kh1 qd1 sb7 gd4 black kd7 "
    "rc3g4\ntwin move d1 d2\nendproblem\n",
    "Anfa\nFord #2\nStei Weis Ka3 Ta8 Schw Kb1\nEnde\n",
    "\\begin{diagram}\n\\author{Brand, Thomas}\n\\pieces[2+3]{wKd1, wBe2, sKh8, sBe4, "
    "sTa4}\n\\stip{h\\#7}\n\\end{diagram}\n",
    "\\chessboard[setpieces={Ke1,qd8,Ra1}]",
    "[Event \"Study\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R w K - 0 1\"]\n\n1. Rh8+ *\n",
    "White: Ke1 Qd1 Rh1; Black: Ke8",
    "Weiß: Ka1 Db2; Schwarz: Ke8 (2+1)",
    "wKe1 Dd1 Tf1 sKe8 Lf8",
};

void BM_ReadNotations(benchmark::State& state) {
  ReadInTurn(state, Notations);
}
BENCHMARK(BM_ReadNotations)->Name("read-notations");

} // namespace
