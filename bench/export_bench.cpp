// Benchmarks of saving: the PCX encoder over the diagram image, and the whole export of the
// full board into a file. Their references (Pillow encoding and saving the same image) run in
// bench/pillow_reference.py.
//
// The encoder is measured as Pillow's side is, encoding into memory: a PCX file is opened as
// usual, and the writer's sink then catches every buffer flush and copies it into a memory
// image of the encoded file, which starts afresh with every repetition.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_setup.h"
#include "export/diagram_export.h"
#include "export/pcx_writer.h"
#include "platform/files/dos_files.h"

namespace {

// The encoded image of one repetition, as the flushes deliver it: room for the worst case of
// two bytes per image byte and a buffer's worth left over from the repetition before.
uint8_t EncodedImage[2 * DiagramImageSize + PcxBufferSize];
uint32_t EncodedSize;

uint16_t KeepInMemory(const uint8_t* data, uint16_t count) {
  if (EncodedSize + count > sizeof EncodedImage) return DosShortWrite;
  std::memcpy(EncodedImage + EncodedSize, data, count);
  EncodedSize += count;
  return DosOk;
}

// PcxWriteBlock over one 640 x 640 image per iteration, through the buffer into memory.
void EncodeImage(benchmark::State& state, const uint8_t* image) {
  PcxInitHeader();
  PcxHeader.VDpi = 640;
  PcxHeader.YMax = 639;
  PcxFileName.AssignText("encode-me.pcx");
  PcxOpen();
  if (PcxError != 0) {
    state.SkipWithError("cannot open the PCX output");
    return;
  }
  PcxSink = KeepInMemory;
  for (auto _ : state) {
    EncodedSize = 0;
    PcxWriteBlock(image, DiagramImageSize);
    benchmark::DoNotOptimize(EncodedImage);
    benchmark::ClobberMemory();
  }
  PcxSink = nullptr;
  if (PcxFault != DosOk) state.SkipWithError("the encoded image did not fit into memory");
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
