// The batch: the whole input is read first (the numbering and the progress bar need the
// count), blank lines and lines starting with "#" are skipped (a PGN file gives a job a game,
// a Popeye input of several problems one a problem), every other line becomes a job
// with its output's name, and the jobs are rendered, by this process or by worker processes.
// Numbered files are 0001.PCX, 0002.PCX, ... (.png for PNG), counting the positions of the
// batch, with as many digits as their count needs, at least four.
//
// The output folder is opened once, before the jobs are planned, as the file layer's save
// folder: every name is looked up beneath it (no link leads out), and the planning tells two
// spellings of one file apart by where they lead, so the workers, which inherit the folder,
// never write one file twice.
//
// Workers are forked after the jobs are planned, so each starts with the glyphs loaded and
// its own copy of every module's state (the export and the PCX writer keep theirs in
// module-level records, one file at a time). Worker k renders jobs k, k + n, k + 2n, ... and
// sends a record per job through a pipe shared by all, several records in one write that is
// never longer than the pipe's atomic limit; this process prints the messages in the order of
// the lines as soon as every earlier job is done, and keeps the progress bar. Ctrl+C ends the
// batch after the files being written.
#include "cli/batch.h"

#include "cli/break_signals.h"
#include "cli/caption_fields.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/position_input.h"
#include "cli/progress.h"
#include "cli/render_output.h"
#include "export/diagram_export.h"
#include "platform/files/dos_files.h"
#include "platform/files/folder_files.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <set>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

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
  jobPending,
  jobRendered,
  jobFailed,
  jobStopped, // pieces.bit failed: the worker renders no more
};

struct BatchJob {
  int Number = 0; // line number
  std::string_view Text;
  RenderTarget Target; // its Path inside the output folder
  std::string Shown;   // the path as messages show it, with the output folder
  JobStatus Status = jobPending;
  std::string Message; // of a failed job, without "diagram: "
};

// A job's outcome as a worker sends it, followed by Length bytes of message.
struct JobRecord {
  int32_t Index;
  uint8_t Status;
  uint8_t Unused;
  uint16_t Length;
};
constexpr size_t MessageLimit = PIPE_BUF - sizeof(JobRecord);
// Ctrl+C, a termination signal, a hang-up (Interrupted): the files being written are finished
// and no further one is begun, in this process and in every worker.

constexpr int JobsPerWorker = 32; // fewer positions are not worth a process of their own
constexpr int DefaultJobs = 3;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::vector<BatchLine> SplitLines(std::string_view input, std::deque<std::string>& problems) {
  std::vector<BatchLine> lines;
  // A PGN file: one position per game, each numbered by its first line.
  for (const PgnGameText& game : SplitPgnGames(input)) {
    BatchLine entry;
    entry.Number = game.Line;
    entry.Text = game.Text; // a view into the input, as a line's text is
    lines.push_back(std::move(entry));
  }
  if (!lines.empty()) return lines;
  // A Popeye input of several problems (nextproblem): one position per problem. A batch of
  // Popeye inputs one a line has its first problem end on its first line.
  const std::vector<ProblemText> popeye = SplitPopeyeProblems(input);
  if (!popeye.empty() &&
      input.substr(popeye[0].Begin, popeye[0].End - popeye[0].Begin).find('\n') !=
          std::string_view::npos) {
    for (const ProblemText& problem : popeye) {
      problems.push_back(ProblemSource(input, problem));
      BatchLine entry;
      entry.Number = problem.Line;
      entry.Text = problems.back();
      lines.push_back(std::move(entry));
    }
    return lines;
  }
  if (input.substr(0, 3) == "\xEF\xBB\xBF") input.remove_prefix(3); // a UTF-8 byte order mark
  int number = 0;
  while (!input.empty()) {
    ++number;
    const size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    BatchLine entry;
    entry.Number = number;
    const size_t tab = line.find('\t');
    std::string_view text = line.substr(0, tab);
    // Trailing blanks (and the CR of a CRLF file) are dropped; leading ones stay, so that the
    // columns of messages are those of the line.
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
      text.remove_suffix(1);
    entry.Text = text;
    if (tab != std::string_view::npos) {
      const std::string_view rest = line.substr(tab + 1);
      const size_t second = rest.find('\t');
      entry.Name = Trimmed(rest.substr(0, second));
      if (second != std::string_view::npos) entry.Fields = rest.substr(second + 1);
    }
    lines.push_back(std::move(entry));
  }
  return lines;
}

std::string Numbered(int n, int width, OutputType type) {
  std::string digits = std::to_string(n);
  if (int(digits.size()) < width) digits.insert(0, size_t(width - int(digits.size())), '0');
  return digits + ExtensionOf(type);
}

int DigitsFor(int count) {
  int digits = 1;
  for (int n = count; n >= 10; n /= 10)
    ++digits;
  return digits < 4 ? 4 : digits;
}

// Opens the output folder, making it where only its last folder is missing, as the folder
// every name of the batch is looked up beneath (SaveFolder); the file layer must be able to name
// it as well. Done once, before anything is rendered.
bool OpenOutDir(const std::string& dir, std::string& why) {
  String255 name;
  if (!dir.empty() && !FileLayerName(dir, name, why)) return false;
  int code = 0;
  if (OpenSaveFolder(dir.empty() ? "." : dir.c_str(), !dir.empty(), code)) return true;
  why = code == ENOTDIR ? std::string("not a folder") : std::strerror(code);
  if (code == ENOENT) why += " (only the last folder of --out-dir is made)";
  return false;
}

// True when name is a relative path without a ".." step; the file layer takes "\\" as a folder
// separator too.
static bool StaysInside(const std::string& name) {
  if (name.front() == '/' || name.front() == '\\') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// Names the output of every line; a name that gives no picture format, or a file that an
// earlier line writes already, fails its job here.
std::vector<BatchJob> PlanJobs(const std::vector<BatchLine>& lines, const BatchSettings& settings,
                               const std::string& source) {
  const int count = int(lines.size());
  const int width = DigitsFor(count);
  std::vector<BatchJob> jobs(lines.size());
  // Where each file goes, its folder's identity and its name there with links followed, so
  // that two spellings of one file ("x.pcx", "./x.pcx", "sub//x.pcx") are one -> the line that
  // writes it.
  std::unordered_map<std::string, int> planned;
  std::string shownFolder = settings.OutDir;
  if (!shownFolder.empty() && shownFolder.back() != '/') shownFolder += '/';
  for (int i = 0; i < count; ++i) {
    const BatchLine& line = lines[size_t(i)];
    BatchJob& job = jobs[size_t(i)];
    job.Number = line.Number;
    job.Text = line.Text;
    job.Target.Scale = settings.Scale;
    std::string name =
        line.Name.empty() ? Numbered(i + 1, width, settings.DefaultType) : std::string(line.Name);
    if (!HasExtension(name)) name += ExtensionOf(settings.DefaultType);
    job.Target.Type = TypeOfExtension(name);
    const std::string where = source + ":" + std::to_string(line.Number) + ": ";
    if (job.Target.Type == outputNone) {
      job.Status = jobFailed;
      job.Message =
          where + name + ": cannot tell the format from the name: end it in " + FormatList(".");
      continue;
    }
    job.Target.Style = settings.Style;
    job.Target.Raster = settings.Raster;
    std::string why;
    if (!ApplyCaptionFields(line.Fields, job.Target.Style, why)) {
      job.Status = jobFailed;
      job.Message = where + why;
      continue;
    }
    if (!IsVectorTarget(job.Target) && line.Fields.find('=') != std::string_view::npos) {
      job.Status = jobFailed;
      job.Message = where + PrintableText(name) +
                    ": caption fields apply to the print outputs (SVG, PDF, EPS, and PNG with "
                    "--dpi or --size); a PCX or a PNG of the editor's pixels has no caption";
      continue;
    }
    // A batch file may come from anywhere: the names it gives stay inside the output folder.
    if (!StaysInside(name)) {
      job.Status = jobFailed;
      job.Message =
          where + PrintableText(name) +
          ": a name in a batch must stay inside the output folder (no leading / and no ..)";
      continue;
    }
    job.Target.Path = name;
    job.Shown = shownFolder + name;
    String255 layerName;
    FilePlace place;
    // A name the file layer cannot take, or one that leads nowhere yet, fails when written.
    if (!FileLayerName(name, layerName, why)) continue;
    const uint16_t code = FileReplacePlace(
        std::string_view(reinterpret_cast<const char*>(layerName.Ptr() + 1), layerName.Length()),
        place);
    if (code == FileLeavesFolder || code == FileUnsafeLink) {
      job.Status = jobFailed;
      job.Message = where + PrintableText(job.Shown) + ": " +
                    ReplaceFailureText(FileStepLook, code, FileSystemError);
      continue;
    }
    if (code != DosOk) continue;
    std::string key = std::to_string(place.FolderDevice) + ":" + std::to_string(place.FolderInode) +
                      "/" + place.Name;
    const auto earlier = planned.find(key);
    if (earlier != planned.end()) {
      job.Status = jobFailed;
      job.Message =
          where + job.Shown + ": already written for line " + std::to_string(earlier->second);
      continue;
    }
    planned.emplace(std::move(key), line.Number);
  }
  return jobs;
}

// Reads and renders one job; its status and message say how it went.
void RunJob(BatchJob& job, const BatchSettings& settings, const std::string& source) {
  Board board;
  PositionError error;
  PositionNotes notes;
  if (!CheckUtf8(job.Text, error) ||
      !ReadPositionNoted(job.Text, settings.Notation, board, notes, error)) {
    error.Line = job.Number + error.Line - 1; // the text begins on that line of the batch
    job.Status = jobFailed;
    job.Message = PositionErrorText(source, error);
    return;
  }
  if (IsVectorTarget(job.Target)) CarryCaptionNotes(notes, job.Target.Style);
  // A rendered job's message holds the warnings on its text and what the diagram leaves out.
  const std::string line = source + ":" + std::to_string(job.Number) + ": ";
  for (const std::string& warning : notes.Warnings)
    job.Message += (job.Message.empty() ? "" : "\n") + line + "warning: " + warning;
  if (const std::string left = LeftOutText(notes); !left.empty())
    job.Message += (job.Message.empty() ? "" : "\n") + line + "note: " + left;
  std::string why;
  const RenderFault fault = RenderBoard(board, job.Target, why);
  const std::string where = source + ":" + std::to_string(job.Number) + ": ";
  switch (fault) {
  case renderOk: job.Status = jobRendered; return;
  case renderDataFault: job.Status = jobStopped; break;
  default: job.Status = jobFailed; break;
  }
  job.Message = where + (fault == renderOutputFault ? job.Shown + ": " + why : why);
}

// What this process shows of the jobs: their messages in order, the progress and the counts.
struct BatchReport {
  int Next = 0; // the first job whose outcome is not shown yet
  int Failed = 0;
  int Rendered = 0;
  bool Stopped = false; // a pieces.bit failure was shown; later ones are not repeated
};

// Shows the outcomes of the jobs from Next on, as far as all of them are known.
void ShowDone(std::vector<BatchJob>& jobs, BatchReport& report) {
  const int count = int(jobs.size());
  while (report.Next < count && jobs[size_t(report.Next)].Status != jobPending) {
    const BatchJob& job = jobs[size_t(report.Next)];
    if (job.Status == jobRendered) {
      ++report.Rendered;
      if (!job.Message.empty()) Report(job.Message);
    } else {
      ++report.Failed;
      if (job.Status != jobStopped || !report.Stopped) Report(job.Message);
      report.Stopped = report.Stopped || job.Status == jobStopped;
    }
    ++report.Next;
  }
  ProgressStep(report.Next);
}

void RenderHere(std::vector<BatchJob>& jobs, const BatchSettings& settings,
                const std::string& source, BatchReport& report) {
  for (BatchJob& job : jobs) {
    if (Interrupted) return;
    if (job.Status == jobPending && !report.Stopped) RunJob(job, settings, source);
    // After a failure of pieces.bit the remaining jobs fail without trying.
    if (job.Status == jobPending) job.Status = jobStopped;
    ShowDone(jobs, report);
  }
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= size_t(n);
  }
  return true;
}

// A worker's records wait here and go to the pipe together, in one write of at most the pipe's
// atomic limit: a wake-up of the reading process costs more than a record.
struct RecordBuffer {
  char Bytes[PIPE_BUF];
  size_t Used = 0;
  int Records = 0;
};

bool FlushRecords(RecordBuffer& buffer, int out) {
  const bool ok = buffer.Used == 0 || WriteAll(out, buffer.Bytes, buffer.Used);
  buffer.Used = 0;
  buffer.Records = 0;
  return ok;
}

constexpr int RecordsPerWrite = 16; // often enough for the progress bar

[[noreturn]] void WorkerMain(std::vector<BatchJob>& jobs, const BatchSettings& settings,
                             const std::string& source, int first, int step, int out) {
  static RecordBuffer buffer;
  for (int i = first; i < int(jobs.size()) && !Interrupted; i += step) {
    BatchJob& job = jobs[size_t(i)];
    if (job.Status != jobPending) continue; // failed when planned
    RunJob(job, settings, source);
    JobRecord head = {int32_t(i), uint8_t(job.Status), 0, 0};
    head.Length = uint16_t(job.Message.size() < MessageLimit ? job.Message.size() : MessageLimit);
    const size_t size = sizeof head + head.Length;
    if (buffer.Used + size > sizeof buffer.Bytes && !FlushRecords(buffer, out)) _exit(1);
    std::memcpy(buffer.Bytes + buffer.Used, &head, sizeof head);
    std::memcpy(buffer.Bytes + buffer.Used + sizeof head, job.Message.data(), head.Length);
    buffer.Used += size;
    ++buffer.Records;
    if (job.Status == jobStopped) break;
    if ((buffer.Records >= RecordsPerWrite || job.Status != jobRendered) &&
        !FlushRecords(buffer, out))
      _exit(1);
  }
  _exit(FlushRecords(buffer, out) ? 0 : 1);
}

// The time as the file system stamps files (it reads the same coarse clock), so that a file
// written after it never has an earlier stamp.
timespec FileClockNow() {
  timespec now = {};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

// True when path is a regular file modified at since or later: one that this batch wrote.
// Since every file is renamed into place only when complete, such a file is complete.
bool WrittenSince(const std::string& path, const timespec& since) {
  struct stat st; // the names are those beneath the output folder
  if (fstatat(SaveFolder >= 0 ? SaveFolder : AT_FDCWD, path.c_str(), &st, 0) != 0 ||
      !S_ISREG(st.st_mode))
    return false;
  return st.st_mtim.tv_sec > since.tv_sec ||
         (st.st_mtim.tv_sec == since.tv_sec && st.st_mtim.tv_nsec >= since.tv_nsec);
}

// The folder part of a path with its "/", or "" for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// After worker k (of workers) ended abnormally: its jobs that no record reported are looked
// for on disk, where every file it completed is (it may have ended between the rename and the
// record); those count as rendered, the others stay pending. A temporary file of a job it was
// writing is removed.
void SettleCrashedWorker(std::vector<BatchJob>& jobs, int k, int workers, pid_t pid,
                         const timespec& since) {
  std::set<std::string> folders;
  for (int i = k; i < int(jobs.size()); i += workers) {
    BatchJob& job = jobs[size_t(i)];
    if (job.Status != jobPending) continue;
    if (WrittenSince(job.Target.Path, since)) {
      job.Status = jobRendered;
    } else {
      folders.insert(FolderOf(job.Target.Path));
    }
  }
  for (const std::string& folder : folders)
    FileRemoveTemps(folder, long(pid));
}

// Shares the jobs among workers; false when no worker could be started (the caller renders
// them itself then).
bool RenderInWorkers(std::vector<BatchJob>& jobs, const BatchSettings& settings,
                     const std::string& source, int workers, BatchReport& report) {
  int channel[2];
  if (pipe(channel) != 0) return false;
  std::fflush(nullptr); // nothing buffered here may be written twice by the workers
  const timespec begun = FileClockNow();
  std::vector<pid_t> started;
  for (int k = 0; k < workers; ++k) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(channel[0]);
      WorkerMain(jobs, settings, source, k, workers, channel[1]);
    }
    if (pid < 0) break;
    started.push_back(pid);
  }
  close(channel[1]);
  if (started.empty()) {
    close(channel[0]);
    return false;
  }
  // Should the system refuse a worker, the shares of the workers not started are rendered
  // here once the others are done.
  const int running = int(started.size());
  std::vector<char> buffer;
  char chunk[65536];
  bool forwarded = false;
  for (;;) {
    const ssize_t n = read(channel[0], chunk, sizeof chunk);
    // A signal sent to this process alone (not to the terminal's whole group) goes on to the
    // workers, which then end after their files in progress.
    if (Interrupted && !forwarded) {
      for (pid_t pid : started)
        kill(pid, Interrupted);
      forwarded = true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer.insert(buffer.end(), chunk, chunk + n);
    size_t at = 0;
    while (buffer.size() - at >= sizeof(JobRecord)) {
      JobRecord head;
      std::memcpy(&head, buffer.data() + at, sizeof head);
      if (buffer.size() - at < sizeof head + head.Length) break;
      if (head.Index >= 0 && head.Index < int32_t(jobs.size())) {
        BatchJob& job = jobs[size_t(head.Index)];
        job.Status = JobStatus(head.Status);
        job.Message.assign(buffer.data() + at + sizeof head, head.Length);
      }
      at += sizeof head + head.Length;
    }
    buffer.erase(buffer.begin(), buffer.begin() + long(at));
    ShowDone(jobs, report);
  }
  close(channel[0]);
  std::vector<bool> crashed(size_t(workers), false);
  for (int k = 0; k < running; ++k) {
    int status = 0;
    while (waitpid(started[size_t(k)], &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
    crashed[size_t(k)] = true;
    SettleCrashedWorker(jobs, k, workers, started[size_t(k)], begun);
  }
  // What no worker rendered is rendered here: the shares of workers that were not started, and
  // those of workers that ended abnormally, but for the job each of them was at (the first it
  // left), which fails, since it may be what ended the worker. After a failure of pieces.bit
  // the rest stops.
  std::vector<bool> blamed(size_t(workers), false);
  for (int i = 0; i < int(jobs.size()) && !Interrupted; ++i) {
    BatchJob& job = jobs[size_t(i)];
    if (job.Status != jobPending) continue;
    const size_t k = size_t(i % workers);
    if (report.Stopped || (int(k) < running && !crashed[k])) {
      job.Status = jobStopped;
    } else if (crashed[k] && !blamed[k]) {
      blamed[k] = true;
      job.Status = jobFailed;
      job.Message = source + ":" + std::to_string(job.Number) +
                    ": not rendered: the worker process that was rendering it ended abnormally";
    } else {
      RunJob(job, settings, source);
      if (job.Status == jobPending) job.Status = jobStopped;
    }
    ShowDone(jobs, report);
  }
  ShowDone(jobs, report);
  return true;
}

// The number of workers: as asked, but never more than there are jobs; by default one per
// processor, at most DefaultJobs (more wait on each other for the output folder, where every
// file is created and renamed), and none for fewer than JobsPerWorker jobs each.
int WorkersFor(const BatchSettings& settings, int pending) {
  int workers = settings.Jobs;
  if (workers <= 0) {
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    workers = processors > DefaultJobs ? DefaultJobs : (processors > 0 ? int(processors) : 1);
    const int useful = (pending + JobsPerWorker - 1) / JobsPerWorker;
    if (workers > useful) workers = useful;
  }
  if (workers > pending) workers = pending;
  return workers > 0 ? workers : 1;
}

} // namespace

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
  if (!OpenOutDir(settings.OutDir, why)) {
    Report((settings.OutDir.empty() ? std::string(".") : settings.OutDir) + ": " + why);
    return ExitFailed;
  }
  std::deque<std::string> problems; // the texts of a Popeye input's problems, where lines refer
  const std::vector<BatchLine> lines = SplitLines(input, problems);
  std::vector<BatchJob> jobs = PlanJobs(lines, settings, source);
  const int count = int(jobs.size());
  int pending = 0;
  int bitmaps = 0; // the jobs that need pieces.bit: all but the print outputs
  for (const BatchJob& job : jobs) {
    pending += job.Status == jobPending ? 1 : 0;
    bitmaps += job.Status == jobPending && !IsVectorTarget(job.Target) ? 1 : 0;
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
  if (workers <= 1 || !RenderInWorkers(jobs, settings, source, workers, report))
    RenderHere(jobs, settings, source, report);
  ProgressEnd();
  if (Interrupted) {
    int rendered = 0;
    for (const BatchJob& job : jobs)
      rendered += job.Status == jobRendered ? 1 : 0;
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
