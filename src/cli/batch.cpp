// The batch: the whole input is read first (the numbering and the progress bar need the
// count), the jobs are planned (batch_plan.h) and rendered, by this process or by worker
// processes (batch_workers.h), and the counts are told at the end. Numbered files are 0001.PCX,
// 0002.PCX, ... (.png for PNG), counting the positions of the batch, with as many digits as
// their count needs, at least four.
//
// The output folder is opened once, before the jobs are planned, as the file layer's save
// folder: every name is looked up beneath it (no link leads out), and the workers inherit it.
#include "cli/batch.h"

#include "cli/batch_plan.h"
#include "cli/batch_workers.h"
#include "cli/break_signals.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/position_input.h"
#include "cli/progress.h"
#include "cli/render_output.h"
#include "platform/files/folder_files.h"

#include <set>
#include <string>
#include <vector>

namespace {

int RunBatchJobs(const BatchSettings& settings) {
  const std::string source = settings.Source == "-" ? "<stdin>" : settings.Source;
  std::string input, why;
  const std::string tooLarge = "too large for a batch (more than " +
                               std::to_string(BatchReadLimit >> 20) +
                               " MiB): split it into several";
  if (!ReadWholeFile(settings.Source, BatchReadLimit, tooLarge.c_str(), input, why)) {
    Report(why);
    return ExitFailed;
  }
  if (!OpenBatchFolder(settings.OutDir, why)) {
    Report((settings.OutDir.empty() ? std::string(".") : settings.OutDir) + ": " + why);
    return ExitFailed;
  }
  const std::vector<BatchLine> lines = SplitBatchLines(input);
  std::vector<BatchJob> jobs = PlanBatchJobs(lines, settings, source);
  const int count = int(jobs.size());
  int pending = 0;
  int bitmaps = 0; // the jobs that need pieces.bit: all but the print outputs
  for (const BatchJob& job : jobs) {
    pending += job.Status == JobPending ? 1 : 0;
    bitmaps += job.Status == JobPending && !IsVectorTarget(job.Target) ? 1 : 0;
  }
  LoadRenderData();
  if (bitmaps > 0 && !HoldImagesInMemory(why)) {
    Report(why);
    return ExitFailed;
  }

  BatchReport report;
  if (settings.Progress) ProgressStart(count, ProgressThreshold);
  CatchInterrupts();
  const int workers = WorkersFor(settings, pending);
  RenderBatchJobs(jobs, settings, source, workers, report);
  ProgressEnd();
  // Every file took its name when it was complete; now they are committed to disk together,
  // which costs one wait for the disk instead of one a file.
  std::set<std::string> folders;
  for (const BatchJob& job : jobs)
    if (job.Status == JobRendered) {
      const size_t slash = job.Target.Path.rfind('/');
      folders.insert(slash == std::string::npos ? std::string() : job.Target.Path.substr(0, slash));
    }
  int error = 0;
  if (!folders.empty() &&
      CommitSaveFolder(std::vector<std::string>(folders.begin(), folders.end()), error) != DosOk) {
    Report("the files written could not be committed to disk: " + SystemErrorText(error));
    return ExitFailed;
  }
  if (Interrupted) {
    int rendered = 0;
    for (const BatchJob& job : jobs)
      rendered += job.Status == JobRendered ? 1 : 0;
    Report("interrupted: " + std::to_string(rendered) + " of " + std::to_string(count) +
           " positions rendered");
    // Ended by the signal after all, so that a calling shell or script sees the interruption
    // (and a loop of it stops).
    EndByInterrupt();
  }
  if (report.Failed > 0) {
    Report(std::to_string(report.Failed) + " of " + std::to_string(count) + " positions failed, " +
           std::to_string(report.Rendered) + " rendered");
    return ExitFailed;
  }
  return ExitOk;
}

} // namespace

int RunBatch(const BatchSettings& settings) {
  const int code = RunBatchJobs(settings);
  CloseSaveFolder();
  return code;
}
