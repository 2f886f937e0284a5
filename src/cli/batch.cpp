// The batch: the whole input is read first (the numbering and the progress bar need the
// count), blank lines and lines starting with "#" are skipped, and every other line is read,
// named and rendered in turn. Numbered files are 0001.PCX, 0002.PCX, ... (.png for PNG), with
// as many digits as the count of positions needs, at least four.
#include "cli/batch.h"

#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/position_input.h"
#include "cli/progress.h"
#include "cli/render_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace {

struct BatchLine {
  int Number = 0;   // line number in the input, from 1
  std::string Text; // the position
  std::string Name; // the file name after the tab; "" for a numbered file
};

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

std::vector<BatchLine> SplitLines(std::string_view input) {
  std::vector<BatchLine> lines;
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
    entry.Text = std::string(text);
    if (tab != std::string_view::npos) entry.Name = std::string(Trimmed(line.substr(tab + 1)));
    lines.push_back(std::move(entry));
  }
  return lines;
}

std::string Numbered(int n, int width, OutputType type) {
  std::string digits = std::to_string(n);
  if (int(digits.size()) < width) digits.insert(0, size_t(width - int(digits.size())), '0');
  return digits + (type == outputPng ? ".png" : ".PCX");
}

int DigitsFor(int count) {
  int digits = 1;
  for (int n = count; n >= 10; n /= 10)
    ++digits;
  return digits < 4 ? 4 : digits;
}

// The folder named by the user must exist, and the file layer must be able to name it: checked
// once, before anything is rendered.
bool CheckOutDir(const std::string& dir, std::string& why) {
  String255 name;
  if (!FileLayerName(dir, name, why)) return false;
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    why = "not a folder";
    return false;
  }
  return true;
}

} // namespace

int RunBatch(const BatchSettings& settings) {
  const std::string source = settings.Source == "-" ? "<stdin>" : settings.Source;
  std::string input, why;
  if (!ReadWholeFile(settings.Source, input, why)) {
    Report(why);
    return ExitFailed;
  }
  if (!settings.OutDir.empty() && !CheckOutDir(settings.OutDir, why)) {
    Report(settings.OutDir + ": " + why);
    return ExitFailed;
  }
  const std::vector<BatchLine> lines = SplitLines(input);
  const int count = int(lines.size());
  const int width = DigitsFor(count);
  LoadRenderData();

  std::unordered_map<std::string, int> written; // output path -> line that wrote it
  int failed = 0, done = 0;
  if (settings.Progress && count > ProgressThreshold) ProgressStart(count);
  for (int i = 0; i < count; ++i) {
    const BatchLine& line = lines[size_t(i)];
    const std::string where = source + ":" + std::to_string(line.Number);
    ProgressStep(i);
    Board board;
    PositionError error;
    if (!ReadPosition(line.Text, settings.Notation, board, error)) {
      error.Line = line.Number; // the text is one line of the batch
      ReportPositionError(source, line.Text, error, false);
      ++failed;
      continue;
    }
    RenderTarget target;
    target.Scale = settings.Scale;
    std::string name = line.Name.empty() ? Numbered(i + 1, width, settings.DefaultType) : line.Name;
    if (!HasExtension(name)) name += settings.DefaultType == outputPng ? ".png" : ".PCX";
    target.Type = TypeOfExtension(name);
    if (target.Type == outputNone) {
      Report(where + ": " + name +
             ": cannot tell the format from the name: end it in .pcx or .png");
      ++failed;
      continue;
    }
    if (!settings.OutDir.empty() && name.front() != '/') {
      target.Path = settings.OutDir;
      if (target.Path.back() != '/') target.Path += '/';
    }
    target.Path += name;
    const auto earlier = written.find(target.Path);
    if (earlier != written.end()) {
      Report(where + ": " + target.Path + ": already written for line " +
             std::to_string(earlier->second));
      ++failed;
      continue;
    }
    const RenderFault fault = RenderBoard(board, target, why);
    if (fault == renderPiecesFault) {
      // Every other line would fail the same way.
      Report(where + ": " + why);
      failed += count - i;
      break;
    }
    if (fault == renderGlyphsFault) {
      Report(where + ": " + why);
      ++failed;
      continue;
    }
    if (fault == renderOutputFault) {
      Report(where + ": " + target.Path + ": " + why);
      ++failed;
      continue;
    }
    written.emplace(target.Path, line.Number);
    ++done;
  }
  ProgressStep(count);
  ProgressEnd();
  if (failed > 0) {
    Report(std::to_string(failed) + " of " + std::to_string(count) + " positions failed, " +
           std::to_string(done) + " rendered");
    return ExitFailed;
  }
  return ExitOk;
}
