// Benchmarks of the screen: the frame conversion against memcpy of as many bytes, the whole
// board on the emulated VGA against a plain byte-per-pixel loop, the 3 x 3 redraw after one
// change, the menu, and one poll of the event source with nothing pending.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_setup.h"
#include "editor/board_view.h"
#include "editor/editor_state.h"
#include "editor/menu_view.h"
#include "export/images.h"
#include "input/events.h"
#include "platform/machine/vga.h"

namespace {

constexpr size_t FramePixels = size_t(VgaWidth) * VgaHeight;
uint32_t FrameOut[FramePixels];
uint32_t FrameIn[FramePixels];
uint8_t Direct[FramePixels]; // the reference board: one colour number per pixel

void BM_ConvertFrame(benchmark::State& state) {
  for (auto _ : state) {
    VgaConvertFrame(FrameOut);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof FrameOut));
}
BENCHMARK(BM_ConvertFrame)->Name("frame");

void BM_FrameMemcpy(benchmark::State& state) {
  std::memset(FrameIn, 0x55, sizeof FrameIn);
  for (auto _ : state) {
    std::memcpy(FrameOut, FrameIn, sizeof FrameOut);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof FrameOut));
}
BENCHMARK(BM_FrameMemcpy)->Name("memcpy");

void BM_DrawBoard(benchmark::State& state) {
  Diagram = BenchBoard;
  Editor.RedrawRow = -1;
  Editor.RedrawCol = -1;
  for (auto _ : state) {
    DrawBoard();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawBoard)->Name("drawboard");

// The same squares as the board view picks them, painted the plainest way: a memset per row
// of the fill, then colour 15 for each 1-bit of the image.
void DrawBoardDirect() {
  for (int r = 0; r < BoardSize; ++r)
    for (int c = 0; c < BoardSize; ++c) {
      const Square& s = BenchBoard[r][c];
      const uint8_t shade = Shade(r, c);
      const uint8_t* image =
          IsCharacterSquare(s)
              ? ScreenImages.EmptyImage[shade]
              : ScreenImages.PieceImages[shade][PieceImageNumber(s.Color, s.Rotation, s.Symbol)];
      uint8_t* top = Direct + size_t(40 * (BoardSize - 1 - r)) * VgaWidth + 40 * c;
      for (int y = 0; y < 40; ++y)
        std::memset(top + size_t(y) * VgaWidth, 1, 40);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
          if (image[5 * y + x / 8] & (0x80 >> (x % 8))) top[size_t(y) * VgaWidth + x] = 15;
    }
}

void BM_DrawBoardDirect(benchmark::State& state) {
  for (auto _ : state) {
    DrawBoardDirect();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawBoardDirect)->Name("direct");

// One change in the middle of the board redraws d4..f6: nine squares, two of them marked.
void BM_DrawBoard3x3(benchmark::State& state) {
  Diagram = BenchBoard;
  Editor.RedrawRow = 4;
  Editor.RedrawCol = 4;
  for (auto _ : state) {
    DrawBoard();
    benchmark::ClobberMemory();
  }
  Editor.RedrawRow = -1;
  Editor.RedrawCol = -1;
}
BENCHMARK(BM_DrawBoard3x3)->Name("drawboard-3x3");

void BM_DrawMenu(benchmark::State& state) {
  for (auto _ : state) {
    DrawMenu();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawMenu)->Name("drawmenu");

void BM_GetEventIdle(benchmark::State& state) {
  Event ev;
  bool quiet = true;
  for (auto _ : state) {
    GetEvent(ev);
    quiet = quiet && ev.What == evNothing;
    benchmark::DoNotOptimize(ev);
  }
  if (!quiet) state.SkipWithError("an event arrived while nothing was pending");
}
BENCHMARK(BM_GetEventIdle)->Name("getevent-idle");

} // namespace
