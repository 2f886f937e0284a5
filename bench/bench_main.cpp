// The benchmark program: prepares the screen, the boards and their diagram images, reports the
// heap blocks taken by one export and by one redraw of the whole screen, then runs the
// benchmarks.
//
// Output lines besides Google Benchmark's own: "allocations export N goal 0" and
// "allocations redraw N goal 0".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench_setup.h"
#include "editor/board_view.h"
#include "editor/editor_state.h"
#include "editor/menu_view.h"
#include "export/diagram_export.h"
#include "platform/machine/short_string.h"

namespace {

// Heap blocks taken by one export under a name of the full 48 characters (the file name
// prompt's limit) and by one redraw of the whole screen, board and menu. False when the count
// itself fails to see a block taken on purpose.
bool ReportAllocations() {
  uint64_t before = HeapBlocksTaken();
  void* probe = std::malloc(64);
  benchmark::DoNotOptimize(probe);
  std::free(probe);
  if (HeapBlocksTaken() == before) {
    std::fprintf(stderr, "diag_bench: the heap block count does not see malloc\n");
    return false;
  }

  const String255 name = Str("Preisaufgabe-Schwalbe-2024-Nr-17-Zweizuegerteile");
  static_assert(sizeof "Preisaufgabe-Schwalbe-2024-Nr-17-Zweizuegerteile" == 48 + 1);
  before = HeapBlocksTaken();
  const bool exported = ExportDiagram(name.Ptr(), BenchBoard);
  const uint64_t duringExport = HeapBlocksTaken() - before;

  Editor.RedrawRow = -1;
  Editor.RedrawCol = -1;
  before = HeapBlocksTaken();
  DrawBoard();
  DrawMenu();
  const uint64_t duringRedraw = HeapBlocksTaken() - before;

  std::printf("allocations export %llu goal 0%s\n", static_cast<unsigned long long>(duringExport),
              exported ? "" : " (the export failed)");
  std::printf("allocations redraw %llu goal 0\n", static_cast<unsigned long long>(duringRedraw));
  std::fflush(stdout);
  return true;
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!PrepareBench() || !ReportAllocations()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
