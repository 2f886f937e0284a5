// The benchmark program: prepares the screen, the board and the diagram image, reports the heap
// blocks taken by one export and by one full redraw, then runs the benchmarks.
//
// Output lines besides Google Benchmark's own: "allocations export N goal 0" and
// "allocations redraw N goal 0".
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_setup.h"
#include "editor/board_view.h"
#include "editor/editor_state.h"
#include "export/diagram_export.h"
#include "platform/short_string.h"

namespace {

void ReportAllocations() {
  const String255 name = Str("count.pcx");
  uint64_t before = HeapBlocksTaken();
  const bool exported = ExportDiagram(name.Ptr(), BenchBoard);
  const uint64_t duringExport = HeapBlocksTaken() - before;

  Editor.RedrawRow = -1;
  Editor.RedrawCol = -1;
  before = HeapBlocksTaken();
  DrawBoard();
  const uint64_t duringRedraw = HeapBlocksTaken() - before;

  std::printf("allocations export %llu goal 0%s\n", static_cast<unsigned long long>(duringExport),
              exported ? "" : " (the export failed)");
  std::printf("allocations redraw %llu goal 0\n", static_cast<unsigned long long>(duringRedraw));
  std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!PrepareBench()) return 1;
  ReportAllocations();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
