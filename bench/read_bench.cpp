// Benchmarks of reopening saved diagrams: ReadSavedDiagram (decoding the PCX file and
// recognising every cell, outline and mark) on the two diagrams the set-up exported, from their
// bytes in memory. Its reference, Pillow merely decoding the same file to pixels, runs in
// bench/pillow_reference.py.
//
// The data files were copied into the folder just before the run; bench/run.sh dates them
// back, so that the reader trusts the tables it keeps from them from the first read on (as it
// does with data files that have not just been written).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench_setup.h"
#include "position/saved_diagram.h"

namespace {

uint8_t FileBytes[256 * 1024];

void ReadDiagram(benchmark::State& state, const char* name, const Board& drawn) {
  FILE* f = std::fopen(name, "rb");
  const size_t size = f != nullptr ? std::fread(FileBytes, 1, sizeof FileBytes, f) : 0;
  if (f != nullptr) std::fclose(f);
  Board board;
  PositionError error;
  if (!ReadSavedDiagram(FileBytes, size, board, error)) {
    state.SkipWithError(error.Message);
    return;
  }
  if (std::memcmp(&board, &drawn, sizeof board) != 0) {
    state.SkipWithError("the diagram does not read back as the board that was saved");
    return;
  }
  bool ok = true;
  for (auto _ : state) {
    ok = ReadSavedDiagram(FileBytes, size, board, error) && ok;
    benchmark::DoNotOptimize(board);
  }
  if (!ok) state.SkipWithError("a read failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_Read(benchmark::State& state) {
  ReadDiagram(state, "board.pcx", BenchBoard);
}
BENCHMARK(BM_Read)->Name("read");

void BM_ReadProblem(benchmark::State& state) {
  ReadDiagram(state, "problem.pcx", ProblemBoard);
}
BENCHMARK(BM_ReadProblem)->Name("read-problem");

} // namespace
