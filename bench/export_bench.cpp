// Benchmarks of saving: the PCX encoder over the diagram image, and the whole export of the
// full board into a file. Their references (Pillow encoding and saving the same image) run in
// bench/pillow_reference.py.
//
// The encoder is measured as it runs inside an export: a PCX file is opened as usual, and its
// descriptor is then pointed at /dev/null, so every buffer flush is still a real write but
// nothing piles up on the disk, however many times the image is encoded.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "bench_setup.h"
#include "export/diagram_export.h"
#include "export/pcx_writer.h"

namespace {

// The descriptor of the PCX writer's temporary file, found by its name among the process's
// open files; -1 when there is none.
int PcxTempDescriptor() {
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return -1;
  int found = -1;
  while (dirent* entry = readdir(fds)) {
    char target[PATH_MAX];
    ssize_t n = readlinkat(dirfd(fds), entry->d_name, target, sizeof target - 1);
    if (n <= 0) continue;
    target[n] = 0;
    if (std::strstr(target, "~pcx") != nullptr) found = std::atoi(entry->d_name);
  }
  closedir(fds);
  return found;
}

// PcxWriteBlock over one 640 x 640 image per iteration, into the open file's buffer.
void EncodeImage(benchmark::State& state, const uint8_t* image) {
  PcxInitHeader();
  PcxHeader.VDpi = 640;
  PcxHeader.YMax = 639;
  PcxFileName.AssignText("encode-me.pcx");
  PcxOpen();
  const int fd = PcxTempDescriptor();
  const int sink = open("/dev/null", O_WRONLY);
  if (PcxError != 0 || fd < 0 || sink < 0 || dup2(sink, fd) < 0) {
    state.SkipWithError("cannot point the PCX output at /dev/null");
    return;
  }
  close(sink);
  for (auto _ : state) {
    PcxWriteBlock(image, DiagramImageSize);
    benchmark::ClobberMemory();
  }
  PcxAbandon();
  state.SetBytesProcessed(int64_t(state.iterations()) * DiagramImageSize);
}
// The full board's image, the one the export benchmark writes.
void BM_PcxEncode(benchmark::State& state) {
  EncodeImage(state, DiagramImage);
}
BENCHMARK(BM_PcxEncode)->Name("pcx-encode");

// The problem position's image: mostly empty squares, the kind of diagram saved most.
void BM_PcxEncodeProblem(benchmark::State& state) {
  EncodeImage(state, ProblemImage);
}
BENCHMARK(BM_PcxEncodeProblem)->Name("pcx-encode-problem");

void BM_Export(benchmark::State& state) {
  const String255 name = Str("export.pcx");
  bool ok = true;
  for (auto _ : state)
    ok = ExportDiagram(name.Ptr(), BenchBoard) && ok;
  if (!ok) state.SkipWithError("the export failed");
}
BENCHMARK(BM_Export)->Name("export");

} // namespace
