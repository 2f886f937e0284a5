// The rendering of a planned batch: by this process alone, or shared among worker processes
// that send their outcomes through a pipe, with the messages shown in the order of the lines,
// the progress bar kept, Ctrl+C passed on, and the jobs of a worker that ended abnormally
// settled from what it left on disk.
#pragma once
#include "cli/batch_plan.h"

#include <string>
#include <vector>

// What this process shows of the jobs: their messages in order, the progress and the counts.
struct BatchReport {
  int Next = 0; // the first job whose outcome is not shown yet
  int Failed = 0;
  int Rendered = 0;
  bool Stopped = false; // a pieces.bit failure was shown; later ones are not repeated
};

// Renders every pending job, in workers processes when there are more than one and the system
// starts at least one of them, else here; the outcomes are shown as they come, in line order.
// A signal caught (Interrupted) ends the rendering after the files being written.
void RenderBatchJobs(std::vector<BatchJob>& jobs, const BatchSettings& settings,
                     const std::string& source, int workers, BatchReport& report);
