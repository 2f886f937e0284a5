// The workers of a batch. They are forked after the jobs are planned, so each starts with the
// glyphs loaded and its own copy of every module's state (the export and the PCX writer keep
// theirs in module-level records, one file at a time). The workers take the jobs one at a time
// from a table in memory they share with this process, each as soon as it is ready for another,
// so that a worker the system runs slower takes fewer and the batch ends with its last job, not
// with its slowest worker. Each sends a record per job through a pipe shared by all, several
// records in one write that is never longer than the pipe's atomic limit; this process prints the
// messages in the order of the lines as soon as every earlier job is done, and keeps the progress
// bar. Ctrl+C ends the batch after the files being written.
#include "cli/batch_workers.h"

#include "cli/break_signals.h"
#include "cli/caption_fields.h"
#include "cli/messages.h"
#include "cli/position_input.h"
#include "cli/progress.h"
#include "cli/render_output.h"
#include "platform/files/dos_files.h"
#include "platform/files/folder_files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <set>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A job's outcome as a worker sends it, followed by Length bytes of message.
struct JobRecord {
  int32_t Index;
  uint8_t Status;
  uint8_t Unused;
  uint16_t Length;
};
constexpr size_t MessageLimit = PIPE_BUF - sizeof(JobRecord);

// Reads and renders one job; its status and message say how it went.
void RunJob(BatchJob& job, const BatchSettings& settings, const std::string& source) {
  Board board;
  PositionError error;
  PositionNotes notes;
  if (!CheckUtf8(job.Text, error) ||
      !ReadPositionNoted(job.Text, settings.Notation, board, notes, error)) {
    error.Line = job.Number + error.Line - 1; // the text begins on that line of the batch
    job.Status = JobFailed;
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
  std::vector<std::string> warnings;
  const RenderFault fault = RenderBoard(board, job.Target, why, &warnings);
  const std::string where = source + ":" + std::to_string(job.Number) + ": ";
  switch (fault) {
  case RenderOk:
    for (const std::string& warning : warnings)
      job.Message += (job.Message.empty() ? "" : "\n") + line + warning;
    job.Status = JobRendered;
    return;
  case RenderDataFault: job.Status = JobStopped; break;
  default: job.Status = JobFailed; break;
  }
  job.Message = where + (fault == RenderOutputFault ? job.Shown + ": " + why : why);
}

// Shows the outcomes of the jobs from Next on, as far as all of them are known.
void ShowDone(std::vector<BatchJob>& jobs, BatchReport& report) {
  const int count = int(jobs.size());
  while (report.Next < count && jobs[size_t(report.Next)].Status != JobPending) {
    const BatchJob& job = jobs[size_t(report.Next)];
    if (job.Status == JobRendered) {
      ++report.Rendered;
      if (!job.Message.empty()) Report(job.Message);
    } else {
      ++report.Failed;
      if (job.Status != JobStopped || !report.Stopped) Report(job.Message);
      report.Stopped = report.Stopped || job.Status == JobStopped;
    }
    ++report.Next;
  }
  ProgressStep(report.Next);
}

void RenderHere(std::vector<BatchJob>& jobs, const BatchSettings& settings,
                const std::string& source, BatchReport& report) {
  for (BatchJob& job : jobs) {
    if (Interrupted) return;
    if (job.Status == JobPending && !report.Stopped) RunJob(job, settings, source);
    // After a failure of pieces.bit the remaining jobs fail without trying.
    if (job.Status == JobPending) job.Status = JobStopped;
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

// The jobs handed out, in memory shared by this process and its workers (mapped before they are
// forked): the next job to take, and for every job the worker that took it (-1 while none has).
struct JobTable {
  std::atomic<int32_t>* Next = nullptr;
  int8_t* Taker = nullptr;
  size_t Size = 0;
};
static_assert(std::atomic<int32_t>::is_always_lock_free, "the workers share the counter");
static_assert(MaxBatchWorkers <= INT8_MAX, "a taker is a byte");

bool MapJobTable(size_t count, JobTable& table) {
  table.Size = sizeof(std::atomic<int32_t>) + count;
  void* memory =
      mmap(nullptr, table.Size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  table.Next = new (memory) std::atomic<int32_t>(0);
  table.Taker = static_cast<int8_t*>(memory) + sizeof(std::atomic<int32_t>);
  std::memset(table.Taker, -1, count);
  return true;
}

void UnmapJobTable(JobTable& table) {
  if (table.Next != nullptr) munmap(table.Next, table.Size);
  table = JobTable();
}

// Worker k: takes jobs until none is left, renders them, and ends.
[[noreturn]] void WorkerMain(std::vector<BatchJob>& jobs, const BatchSettings& settings,
                             const std::string& source, int k, JobTable& table, int out) {
  static RecordBuffer buffer;
  for (;;) {
    if (Interrupted) break;
    const int32_t i = table.Next->fetch_add(1);
    if (i >= int32_t(jobs.size())) break;
    BatchJob& job = jobs[size_t(i)];
    if (job.Status != JobPending) continue; // failed when planned
    table.Taker[i] = int8_t(k);
    RunJob(job, settings, source);
    JobRecord head = {int32_t(i), uint8_t(job.Status), 0, 0};
    head.Length = uint16_t(job.Message.size() < MessageLimit ? job.Message.size() : MessageLimit);
    const size_t size = sizeof head + head.Length;
    if (buffer.Used + size > sizeof buffer.Bytes && !FlushRecords(buffer, out)) _exit(1);
    std::memcpy(buffer.Bytes + buffer.Used, &head, sizeof head);
    std::memcpy(buffer.Bytes + buffer.Used + sizeof head, job.Message.data(), head.Length);
    buffer.Used += size;
    ++buffer.Records;
    if (job.Status == JobStopped) break;
    if ((buffer.Records >= RecordsPerWrite || job.Status != JobRendered) &&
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

// After worker k ended abnormally: the jobs it took that no record reported are looked for on
// disk, where every file it completed is (it may have ended between the rename and the record);
// those count as rendered, the others stay pending. A temporary file of a job it was writing is
// removed.
void SettleCrashedWorker(std::vector<BatchJob>& jobs, int k, const JobTable& table, pid_t pid,
                         const timespec& since) {
  std::set<std::string> folders;
  for (size_t i = 0; i < jobs.size(); ++i) {
    BatchJob& job = jobs[i];
    if (job.Status != JobPending || table.Taker[i] != k) continue;
    if (WrittenSince(job.Target.Path, since)) {
      job.Status = JobRendered;
    } else {
      folders.insert(FolderOf(job.Target.Path));
    }
  }
  for (const std::string& folder : folders)
    FileRemoveTemps(folder, long(pid));
}

// Hands the jobs out to workers; false when no worker could be started (the caller renders
// them itself then).
bool RenderInWorkers(std::vector<BatchJob>& jobs, const BatchSettings& settings,
                     const std::string& source, int workers, BatchReport& report) {
  JobTable table;
  if (!MapJobTable(jobs.size(), table)) return false;
  int channel[2];
  if (pipe(channel) != 0) {
    UnmapJobTable(table);
    return false;
  }
  std::fflush(nullptr); // nothing buffered here may be written twice by the workers
  const timespec begun = FileClockNow();
  std::vector<pid_t> started;
  for (int k = 0; k < workers; ++k) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(channel[0]);
      WorkerMain(jobs, settings, source, k, table, channel[1]);
    }
    if (pid < 0) break;
    started.push_back(pid);
  }
  close(channel[1]);
  if (started.empty()) {
    close(channel[0]);
    UnmapJobTable(table);
    return false;
  }
  // Should the system refuse a worker, the others take its jobs.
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
    SettleCrashedWorker(jobs, k, table, started[size_t(k)], begun);
  }
  // What no worker rendered is rendered here: the jobs that workers which ended abnormally took
  // and left, and those no worker took, but for the job each such worker was at (the last it
  // took), which fails, since it may be what ended the worker. After a failure of pieces.bit
  // (a worker ends at it) the rest stops.
  bool stopped = false;
  std::vector<int> at(size_t(running), -1);
  for (int i = 0; i < int(jobs.size()); ++i) {
    stopped = stopped || jobs[size_t(i)].Status == JobStopped;
    const int k = table.Taker[i];
    if (jobs[size_t(i)].Status == JobPending && k >= 0 && k < running && crashed[size_t(k)])
      at[size_t(k)] = i;
  }
  for (int i = 0; i < int(jobs.size()) && !Interrupted; ++i) {
    BatchJob& job = jobs[size_t(i)];
    if (job.Status != JobPending) continue;
    const int k = table.Taker[i];
    if (report.Stopped || stopped) {
      job.Status = JobStopped;
    } else if (k >= 0 && k < running && at[size_t(k)] == i) {
      job.Status = JobFailed;
      job.Message = source + ":" + std::to_string(job.Number) +
                    ": not rendered: the worker process that was rendering it ended abnormally";
    } else {
      RunJob(job, settings, source);
      if (job.Status == JobPending) job.Status = JobStopped;
    }
    ShowDone(jobs, report);
  }
  ShowDone(jobs, report);
  UnmapJobTable(table);
  return true;
}

} // namespace

void RenderBatchJobs(std::vector<BatchJob>& jobs, const BatchSettings& settings,
                     const std::string& source, int workers, BatchReport& report) {
  if (workers <= 1 || !RenderInWorkers(jobs, settings, source, workers, report))
    RenderHere(jobs, settings, source, report);
}
