// The mark solver: a search over the 64 squares in reading order, unmarked tried first, that
// checks each cell as soon as one of its neighbours is decided (so that a wrong choice fails
// at once and not rows later), with a record of the situations known to fail.
//
// A cell's check looks at the sides already known (neighbour decided or off the board) and
// asks whether one of its allowed side sets agrees with them. What is left to decide after
// square k depends only on squares k - 16 .. k - 1 (the cells still open are k - 8 .. k - 1,
// and their upper neighbours), so a failed (k, those 16 squares) is kept and never searched
// again: the search takes at most 64 x 65,536 steps even on a picture built to defeat it.
// Where every cell allows just one side set, as with images whose edges are not black, the
// first choice that passes the checks is always the right one and the search runs straight
// through.
#include "position/mark_solver.h"

#include "position/cell_catalogue.h"

#include <cstring>

namespace {

constexpr int Undecided = 2;
// The frontier below is the two rows before a square, 16 bits.
static_assert(2 * BoardSize == 16, "the frontier of a situation is two rows of squares");

struct Search {
  const MarkProblem* Problem;
  uint8_t Value[SquareCount]; // 0, 1, or Undecided
  int Deepest;                // the furthest cell at which every choice failed
};
Search S;

// Failed situations: bit (frontier) of Failed[k], frontier = squares k - 16 .. k - 1.
uint64_t Failed[SquareCount][65536 / 64];
bool FailedUsed; // whether Failed holds anything since it was last cleared

// Whether cell k, decided, agrees with some allowed side set given its decided neighbours.
bool Fits(int k) {
  const uint16_t allowed = S.Problem->Outline[k];
  if (S.Value[k] == 0) return (allowed & 1) != 0; // an unmarked square carries no line
  const int col = k % BoardSize;
  const int neighbour[4] = {k >= BoardSize ? k - BoardSize : -1,
                            k < SquareCount - BoardSize ? k + BoardSize : -1, col > 0 ? k - 1 : -1,
                            col < BoardSize - 1 ? k + 1 : -1};
  uint8_t known = 0, lines = 0;
  for (int side = 0; side < 4; ++side) {
    const int n = neighbour[side];
    if (n >= 0 && S.Value[n] == Undecided) continue;
    known = uint8_t(known | 1 << side);
    if (n < 0 || S.Value[n] == 0) lines = uint8_t(lines | 1 << side);
  }
  for (int m = 0; m < 16; ++m)
    if (((allowed >> m) & 1) && (m & known) == lines) return true;
  return false;
}

uint32_t Frontier(int k) {
  uint32_t bits = 0;
  for (int j = k - 16; j < k; ++j)
    bits = bits << 1 | (j >= 0 ? S.Value[j] : 0);
  return bits;
}

bool Decide(int k) {
  if (k == SquareCount) return true;
  const uint32_t frontier = Frontier(k);
  if ((Failed[k][frontier / 64] >> (frontier % 64)) & 1) return false;
  for (uint8_t v = 0; v < 2; ++v) {
    S.Value[k] = v;
    if (!Fits(k)) continue;
    if (k % BoardSize > 0 && !Fits(k - 1)) continue;
    if (k >= BoardSize && !Fits(k - BoardSize)) continue;
    if (Decide(k + 1)) return true;
  }
  S.Value[k] = Undecided;
  if (k > S.Deepest) S.Deepest = k;
  Failed[k][frontier / 64] |= uint64_t(1) << (frontier % 64);
  FailedUsed = true;
  return false;
}

} // namespace

bool SolveMarks(const MarkProblem& problem, uint8_t marked[SquareCount], int& failedCell) {
  if (FailedUsed) {
    std::memset(Failed, 0, sizeof Failed);
    FailedUsed = false;
  }
  S.Problem = &problem;
  std::memset(S.Value, Undecided, sizeof S.Value);
  S.Deepest = 0;
  if (!Decide(0)) {
    failedCell = S.Deepest;
    return false;
  }
  std::memcpy(marked, S.Value, SquareCount);
  return true;
}

uint8_t DrawnSides(const uint8_t marked[SquareCount], int k) {
  if (marked[k] == 0) return 0;
  const int col = k % BoardSize;
  uint8_t sides = 0;
  if (k < BoardSize || marked[k - BoardSize] == 0) sides |= SideTop;
  if (k >= SquareCount - BoardSize || marked[k + BoardSize] == 0) sides |= SideBottom;
  if (col == 0 || marked[k - 1] == 0) sides |= SideLeft;
  if (col == BoardSize - 1 || marked[k + 1] == 0) sides |= SideRight;
  return sides;
}
