// The planning of a batch, before anything is rendered: the input split into lines (or PGN
// games), every line a job with the name of its output, the refusals that need no rendering
// (a name without a picture format, caption fields a picture cannot take, a name leading out
// of the output folder, a file that an earlier line writes already), and how many worker
// processes render the jobs.
#pragma once
#include "cli/output_files.h"
#include "cli/render_output.h"
#include "position/position_text.h"
#include "vector/vector_output.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the command line asks of a batch.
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

// The lines and the jobs refer to the input, which stays in memory until the batch is done, so
// that a large batch is held once.
struct BatchLine {
  int Number = 0;          // line number in the input, from 1
  std::string_view Text;   // the position
  std::string_view Name;   // the file name after the tab; "" for a numbered file
  std::string_view Fields; // the caption fields after a second tab
};

// The outcome of a job.
enum JobStatus : uint8_t {
  JobPending,
  JobRendered,
  JobFailed,
  JobStopped, // pieces.bit failed: the worker renders no more
};

struct BatchJob {
  int Number = 0; // line number
  std::string_view Text;
  RenderTarget Target; // its Path inside the output folder
  std::string Shown;   // the path as messages show it, with the output folder
  JobStatus Status = JobPending;
  std::string Message; // of a failed job, without "diagram: "
};

// The batch's lines: the games of a PGN file or the problems of a Popeye input of several
// (nextproblem), each numbered by its first line, or else every
// line that is neither blank nor a comment ("#" first), split at its tabs into the position,
// the file name and the caption fields. Trailing blanks (and the CR of a CRLF file) are
// dropped; leading ones stay, so that the columns of messages are those of the line.
std::vector<BatchLine> SplitBatchLines(std::string_view input);

// The name of numbered file n: its digits with leading zeros to width, and the extension.
std::string NumberedName(int n, int width, OutputType type);
// The digits of the numbered files of a batch of count positions: as many as count has, at
// least four.
int NumberDigits(int count);

// Opens the output folder, making it where only its last folder is missing, as the folder
// every name of the batch is looked up beneath (SaveFolder); the file layer must be able to name
// it as well. Its files are committed to disk together at the end (SaveFolderCommitsAtEnd).
// Done once, before the jobs are planned; false with why.
bool OpenBatchFolder(const std::string& dir, std::string& why);

// Names the output of every line; a name that gives no picture format, or a file that an
// earlier line writes already, fails its job here. source names the batch in messages.
std::vector<BatchJob> PlanBatchJobs(const std::vector<BatchLine>& lines,
                                    const BatchSettings& settings, const std::string& source);

// The number of workers for pending jobs: as asked, but never more than there are jobs; by
// default one per processor, at most a few, and none for too few jobs each. At least 1.
int WorkersFor(const BatchSettings& settings, int pending);
constexpr int MaxBatchWorkers = 64; // what --jobs may ask
