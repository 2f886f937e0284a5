// Shared set-up of the benchmark program: a quiet host, the editor's screen as start-up paints
// it, the full test board (pieces of every colour, type and rotation, letters and marked
// regions), an ordinary problem position, and the 640 x 640 diagram images of both as the
// export writes them.
//
// The program runs in a folder holding small.bit, pieces.bit and bigfont.fon (bench/run.sh
// makes one), just as the editor does.
#pragma once
#include <cstdint>

#include "board/board.h"

// The full board, which the drawing and export benchmarks work on, every square occupied.
extern Board BenchBoard;
// A problem position as composers save them: 16 pieces, one letter, one marked region.
extern Board ProblemBoard;

// The export's images of the two boards: 640 lines of 80 bytes, 1 = white.
constexpr uint32_t DiagramImageSize = 640 * 80;
extern uint8_t DiagramImage[DiagramImageSize];
extern uint8_t ProblemImage[DiagramImageSize];

// Installs the quiet host (no input ever, constant tick count), runs the editor's start-up
// steps up to the first picture, puts BenchBoard on the editor's board and draws it; exports
// both boards (board.pcx, problem.pcx) and decodes the files into DiagramImage and
// ProblemImage, which it also writes to board.raw and problem.raw for the Pillow side to
// compare with. False (with a message) when a step fails.
bool PrepareBench();

// Heap blocks taken since program start (every malloc, calloc, realloc and operator new).
uint64_t HeapBlocksTaken();
