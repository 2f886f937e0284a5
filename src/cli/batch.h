// Batch rendering: positions one per line from a file or standard input, each optionally
// followed by a tab and the name of its file, rendered into a folder. A bad line is reported
// with its line number and the others are rendered all the same. A long batch is shared among
// worker processes; the messages still come in the order of the lines.
#pragma once
#include "cli/output_files.h"
#include "position/position_text.h"
#include "vector/vector_output.h"

#include <cstddef>
#include <string>

struct BatchSettings {
  std::string Source; // the batch file, "-" for standard input
  std::string OutDir; // where files without a folder of their own go; "" = current folder
  PositionNotation Notation = NotationAuto;
  OutputType DefaultType = OutputPcx; // for numbered files and names without an extension
  int Scale = 1;                      // of the PNG files
  bool Progress = true;               // a progress bar when standard error is a terminal
  int Jobs = 0;                       // worker processes; 0 = as many as are useful
  VectorStyle Style;                  // of the print outputs; a line's caption fields add to it
  RasterSize Raster;                  // of PNG files drawn from the outlines
};

// A batch is long enough for a progress bar from the start above this many positions (a
// shorter one shows it once it has taken a second).
constexpr int ProgressThreshold = 50;

// The most bytes a batch may hold: a million lines of about 250 bytes, a position of the longest
// kind and a long name each, still fit; input that never ends (a device, a program's endless
// output) is refused once it has grown past it.
constexpr size_t BatchReadLimit = size_t(256) << 20;

// Renders the batch; the exit code: ExitOk when every position was rendered.
int RunBatch(const BatchSettings& settings);
