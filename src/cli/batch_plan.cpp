// The planning of a batch: its lines (a PGN file's games, a Popeye input's problems), the names of
// their outputs and the refusals decided before any rendering, and the shares of the worker
// processes. Two spellings of one file are told apart by where they lead beneath the output folder,
// so that the workers, which inherit the folder, never write one file twice.
#include "cli/batch_plan.h"

#include "cli/caption_fields.h"
#include "cli/messages.h"
#include "cli/position_input.h"
#include "platform/files/dos_files.h"
#include "platform/files/folder_files.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <unordered_map>

namespace {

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

// True when name is a relative path without a ".." step; the file layer takes "\\" as a folder
// separator too.
bool StaysInside(const std::string& name) {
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

} // namespace

std::vector<BatchLine> SplitBatchLines(std::string_view input) {
  std::vector<BatchLine> lines;
  // A PGN file: one position per game, each numbered by its first line.
  for (const PgnGameText& game : SplitPgnGames(input)) {
    BatchLine entry;
    entry.Number = game.Line;
    entry.Text = game.Text; // a view into the input, as a line's text is
    lines.push_back(std::move(entry));
  }
  if (!lines.empty()) return lines;
  // A Popeye input of several problems (nextproblem): one position per problem, numbered by
  // its first line. A batch of Popeye inputs one a line has its first problem end on its first
  // line. A problem that begins within a line (after "nextproblem" on the same line) counts
  // its columns there from its beginning.
  const std::vector<ProblemText> problems = SplitPopeyeProblems(input);
  if (!problems.empty() &&
      input.substr(problems[0].Begin, problems[0].End - problems[0].Begin).find('\n') !=
          std::string_view::npos) {
    for (const ProblemText& problem : problems) {
      BatchLine entry;
      entry.Number = problem.Line;
      const size_t start = problem.LineStart;
      const bool blank = input.substr(start, problem.Begin - start).find_first_not_of(" \t") ==
                         std::string_view::npos;
      entry.Text = input.substr(blank ? start : problem.Begin,
                                problem.End - (blank ? start : problem.Begin));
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

std::string NumberedName(int n, int width, OutputType type) {
  std::string digits = std::to_string(n);
  if (int(digits.size()) < width) digits.insert(0, size_t(width - int(digits.size())), '0');
  return digits + ExtensionOf(type);
}

int NumberDigits(int count) {
  int digits = 1;
  for (int n = count; n >= 10; n /= 10)
    ++digits;
  return digits < 4 ? 4 : digits;
}

bool OpenBatchFolder(const std::string& dir, std::string& why) {
  String255 name;
  if (!dir.empty() && !FileLayerName(dir, name, why)) return false;
  int code = 0;
  if (OpenSaveFolder(dir.empty() ? "." : dir.c_str(), !dir.empty(), code)) {
    SaveFolderCommitsAtEnd = true; // RunBatch commits the files together
    return true;
  }
  why = code == ENOTDIR ? std::string("not a folder") : std::strerror(code);
  if (code == ENOENT) why += " (only the last folder of --out-dir is made)";
  return false;
}

std::vector<BatchJob> PlanBatchJobs(const std::vector<BatchLine>& lines,
                                    const BatchSettings& settings, const std::string& source) {
  const int count = int(lines.size());
  const int width = NumberDigits(count);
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
    std::string name = line.Name.empty() ? NumberedName(i + 1, width, settings.DefaultType)
                                         : std::string(line.Name);
    if (!HasExtension(name)) name += ExtensionOf(settings.DefaultType);
    job.Target.Type = TypeOfExtension(name);
    const std::string where = source + ":" + std::to_string(line.Number) + ": ";
    if (job.Target.Type == OutputNone) {
      job.Status = JobFailed;
      job.Message =
          where + name + ": cannot tell the format from the name: end it in " + FormatList(".");
      continue;
    }
    job.Target.Style = settings.Style;
    job.Target.Raster = settings.Raster;
    std::string why;
    if (!ApplyCaptionFields(line.Fields, job.Target.Style, why)) {
      job.Status = JobFailed;
      job.Message = where + why;
      continue;
    }
    if (!IsVectorTarget(job.Target) && line.Fields.find('=') != std::string_view::npos) {
      job.Status = JobFailed;
      job.Message = where + PrintableText(name) +
                    ": caption fields apply to the print outputs (SVG, PDF, EPS, and PNG with "
                    "--dpi or --size); a PCX or a PNG of the editor's pixels has no caption";
      continue;
    }
    // A batch file may come from anywhere: the names it gives stay inside the output folder.
    if (!StaysInside(name)) {
      job.Status = JobFailed;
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
      job.Status = JobFailed;
      job.Message = where + PrintableText(job.Shown) + ": " +
                    ReplaceFailureText(FileStepLook, code, FileSystemError);
      continue;
    }
    if (code != DosOk) continue;
    std::string key = std::to_string(place.FolderDevice) + ":" + std::to_string(place.FolderInode) +
                      "/" + place.Name;
    const auto earlier = planned.find(key);
    if (earlier != planned.end()) {
      job.Status = JobFailed;
      job.Message =
          where + job.Shown + ": already written for line " + std::to_string(earlier->second);
      continue;
    }
    planned.emplace(std::move(key), line.Number);
  }
  return jobs;
}

// By default one per processor, at most DefaultJobs (more wait on each other for the output
// folder, where every file is created and renamed), and none for fewer than JobsPerWorker jobs
// each.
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
