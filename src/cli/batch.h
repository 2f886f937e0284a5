// Batch rendering: positions one per line from a file or standard input, each optionally
// followed by a tab and the name of its file, rendered into a folder. A bad line is reported
// with its line number and the others are rendered all the same. A long batch is shared among
// worker processes; the messages still come in the order of the lines.
#pragma once
#include "cli/batch_plan.h"

#include <cstddef>
#include <string>

// A batch is long enough for a progress bar from the start above this many positions (a
// shorter one shows it once it has taken a second).
constexpr int ProgressThreshold = 50;

// The most bytes a batch may hold: a million lines of about 250 bytes, a position of the longest
// kind and a long name each, still fit; input that never ends (a device, a program's endless
// output) is refused once it has grown past it.
constexpr size_t BatchReadLimit = size_t(256) << 20;

// Renders the batch; the exit code: ExitOk when every position was rendered.
int RunBatch(const BatchSettings& settings);
