// diagram sheet: sets every position of its inputs on pages of a PDF, as a magazine's page, an
// award booklet or a solving contest's sheet: numbered in reading order, in columns, each
// diagram with its caption as a single PDF has it; the solutions after the diagrams (or under
// each) and an index of authors at the end.
//
// Every problem is read and its caption laid out before anything is written: a problem that
// cannot be read or set is named with its line, and no sheet is written then, so that a sheet
// never lacks a problem; so is a caption word wider than its column and a problem taller than
// the page. The sheet is then written as it goes, into a temporary file beside the target;
// libqpdf then reads that file and writes it made DeviceGray (as a single PDF is) into a second
// one, which is renamed to the target when complete (for standard output, both are files of no
// name, and the second one's bytes are copied out); the inputs are read again for the diagrams
// and the solutions, so that only the authors' numbers are held.
#include "cli/break_signals.h"
#include "cli/caption_fields.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/position_input.h"
#include "cli/render_output.h"
#include "cli/sheet_input.h"
#include "vector/pdf_gray.h"
#include "vector/pdf_resources.h"
#include "vector/vector_sheet.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SheetOptions {
  std::vector<std::string> Inputs;
  std::string Output;
  std::string Paper = "a4";
  int Columns = 0;
  int First = 1;
  std::string Title;
  std::string Solutions = "end";
  std::string Index = "none";
  std::string Format = "auto";
  bool Frame = false;
};
SheetOptions Options;

// The surname an index sorts by: the last word of the name.
std::string SortKey(const std::string& name) {
  const size_t blank = name.find_last_of(' ');
  const std::string last = blank == std::string::npos ? name : name.substr(blank + 1);
  return last + "\x01" + name;
}

// The temporary file beside target: its folder, a name of its own.
std::string TemporaryName(const std::string& target) {
  return target + ".part" + std::to_string(long(getpid()));
}

// The second temporary file, which takes the sheet made DeviceGray.
std::string GrayName(const std::string& target) {
  return target + ".gray" + std::to_string(long(getpid()));
}

// Copies the finished sheet in file to standard output; false when it refused bytes.
bool CopyToStandardOutput(FILE* file) {
  if (std::fseek(file, 0, SEEK_SET) != 0) return false;
  char buffer[1 << 16];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    if (std::fwrite(buffer, 1, got, stdout) != got) return false;
  return std::ferror(file) == 0 && StandardOutputWritten();
}

struct IndexEntry {
  std::string Name;
  std::vector<int> Numbers;
};

int RunSheetCommand() {
  const bool toStdout = Options.Output == "-";
  if (toStdout && isatty(STDOUT_FILENO) == 1) {
    ReportUsage("standard output is a terminal: redirect it, or give -o NAME.pdf", "diagram sheet");
    return ExitUsage;
  }
  const SheetPaper* paper = FindSheetPaper(Options.Paper);
  SheetSettings settings;
  settings.Paper = *paper;
  settings.Columns = Options.Columns;
  settings.Title = Options.Title;
  settings.Solutions = Options.Solutions == "none"    ? SolutionsNone
                       : Options.Solutions == "below" ? SolutionsBelow
                                                      : SolutionsEnd;
  SheetFrame frame;
  std::string why;
  if (!FrameSheet(settings, frame, why)) {
    ReportUsage(why, "diagram sheet");
    return ExitUsage;
  }
  if (!LoadVectorOutlines(why)) {
    Report(why);
    return ExitFailed;
  }
  VectorStyle style;
  // The board and its frame fill a narrow column.
  style.BoardMm =
      std::min(frame.BoardMm, frame.ColumnWidth - (Options.Frame ? 2 * style.FrameMm : 0.0));
  const double share = style.BoardMm / 45.0;
  style.MarkMm *= share;
  style.CharMm *= share;
  style.Count = true;
  style.Frame = Options.Frame;
  const PositionNotation notation = NotationOf(Options.Format);

  // The inputs, every problem read and its caption laid out in its row; the authors' numbers
  // noted.
  SheetCheck check;
  if (!OpenSheetCheck(check, settings, frame, why)) {
    Report(why);
    return ExitFailed;
  }
  std::vector<SheetInput> inputs(Options.Inputs.size());
  int failed = 0, count = 0;
  std::map<std::string, IndexEntry> index;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (!ReadSheetInput(TypedWord(Options.Inputs[i]), inputs[i], why)) {
      Report(why);
      ++failed;
      continue;
    }
    for (const SheetEntry& entry : inputs[i].Entries) {
      const int number = Options.First + count++;
      SheetProblem problem;
      std::string message;
      if (!ReadSheetProblem(inputs[i], entry, notation, style, problem, message)) {
        Report(message);
        ++failed;
        continue;
      }
      problem.Style.Number = std::to_string(number);
      for (const std::string& warning : problem.Warnings)
        Report(warning);
      const std::string where = inputs[i].Shown + ":" + std::to_string(entry.Line) + ": ";
      std::vector<std::string> faults;
      if (!CheckSheetDiagram(check, problem.Position, problem.Style, problem.Solution, faults, why))
        faults.push_back(why);
      for (const std::string& fault : faults)
        Report(where + fault);
      if (!faults.empty()) {
        ++failed;
        continue;
      }
      for (const std::string& author : problem.Style.Authors) {
        IndexEntry& e = index[SortKey(author)];
        e.Name = author;
        if (e.Numbers.empty() || e.Numbers.back() != number) e.Numbers.push_back(number);
      }
    }
  }
  CloseSheetCheck(check);
  if (failed > 0) {
    Report(std::to_string(failed) + (failed == 1 ? " problem" : " problems") +
           " could not be set; no sheet written");
    return ExitFailed;
  }

  // From here on a signal stops the sheet: its temporary files are removed, nothing is renamed
  // to the target, and the tool ends by the signal. Standard output has no file to remove.
  if (!toStdout) CatchInterrupts();
  // For standard output the sheet is made in a file of no name, and its finished bytes copied.
  const std::string temporary = toStdout ? std::string() : TemporaryName(Options.Output);
  const int fd =
      toStdout ? -1 : open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  FILE* out = toStdout ? std::tmpfile() : fd < 0 ? nullptr : fdopen(fd, "w+");
  if (out == nullptr) {
    Report((toStdout ? "a temporary file for the sheet" : Options.Output) + std::string(": ") +
           SystemErrorText(errno));
    if (fd >= 0) {
      close(fd);
      unlink(temporary.c_str());
    }
    return ExitFailed;
  }
  SheetWriter sheet;
  bool ok = OpenSheet(sheet, settings, frame, out, why);
  int number = Options.First;
  for (SheetInput& input : inputs) {
    for (const SheetEntry& entry : input.Entries) {
      if (!ok || Interrupted) break;
      SheetProblem problem;
      std::string message;
      ok = ReadSheetProblem(input, entry, notation, style, problem, message);
      if (!ok) why = message; // read the first time, so the file changed meanwhile
      problem.Style.Number = std::to_string(number++);
      ok = ok && AddSheetDiagram(sheet, problem.Position, problem.Style, problem.Solution, why);
    }
  }
  if (ok && settings.Solutions == SolutionsEnd) {
    bool begun = false;
    number = Options.First;
    for (SheetInput& input : inputs) {
      for (const SheetEntry& entry : input.Entries) {
        SheetProblem problem;
        std::string message;
        const int n = number++;
        if (!ReadSheetProblem(input, entry, notation, style, problem, message) ||
            problem.Solution.empty())
          continue;
        if (!begun) BeginSheetSection(sheet, "Solutions");
        begun = true;
        AddSheetParagraph(sheet, std::to_string(n), problem.Solution);
      }
    }
  }
  if (ok && Options.Index == "authors" && !index.empty()) {
    BeginSheetSection(sheet, "Index of authors");
    for (const auto& [key, entry] : index) {
      std::string numbers;
      for (const int n : entry.Numbers)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
      AddSheetParagraph(sheet, "", entry.Name + "  " + numbers);
    }
  }
  if (sheet.Cr != nullptr) ok = CloseSheet(sheet, why) && ok;
  if (ok && std::fflush(out) != 0) {
    ok = false;
    why = SystemErrorText(errno);
  }
  if (ok) BlankRepeatedResourcesInFile(fileno(out)); // cairo's repeated resource names
  // cairo's file made DeviceGray into a second temporary file, which becomes the sheet.
  const std::string gray = toStdout ? std::string() : GrayName(Options.Output);
  const int grayFd =
      !ok || toStdout ? -1 : open(gray.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  FILE* grayOut = !ok          ? nullptr
                  : toStdout   ? std::tmpfile()
                  : grayFd < 0 ? nullptr
                               : fdopen(grayFd, "w+");
  if (ok && grayOut == nullptr) {
    ok = false;
    why = SystemErrorText(errno);
    if (grayFd >= 0) close(grayFd);
  }
  if (ok) {
    std::rewind(out);
    const PdfRewrite rewrite = RewritePdfGrayFile(out, grayOut);
    if (!rewrite.Ok) {
      ok = false;
      why = "the PDF could not be made DeviceGray: " + rewrite.Why;
    }
  }
  if (Interrupted) ok = false;
  if (ok && std::fflush(grayOut) != 0) {
    ok = false;
    why = SystemErrorText(errno);
  }
  std::fclose(out);
  if (!toStdout) unlink(temporary.c_str());
  if (toStdout) {
    if (ok && !CopyToStandardOutput(grayOut)) {
      ok = false;
      why = "standard output could not take the sheet";
    }
    if (grayOut != nullptr) std::fclose(grayOut);
    if (ok) return ExitOk;
    Report(why);
    return ExitFailed;
  }
  if (ok && fsync(grayFd) != 0) {
    ok = false;
    why = SystemErrorText(errno);
  }
  if (grayOut != nullptr && std::fclose(grayOut) != 0 && ok) {
    ok = false;
    why = SystemErrorText(errno);
  }
  if (ok) {
    // The rights a new file gets, as the other outputs' files have them.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(gray.c_str(), 0666 & ~mask);
    if (rename(gray.c_str(), Options.Output.c_str()) != 0) {
      ok = false;
      why = SystemErrorText(errno);
    }
  }
  if (!ok) {
    if (grayFd >= 0) unlink(gray.c_str());
    if (Interrupted) {
      Report("interrupted: no sheet written");
      EndByInterrupt();
    }
    Report(Options.Output + ": " + why);
    return ExitFailed;
  }
  if (Interrupted) {
    Report("interrupted after " + Options.Output + " was written in full");
    EndByInterrupt();
  }
  return ExitOk;
}

} // namespace

CLI::App* SetupSheet(CLI::App& app) {
  CLI::App* command = app.add_subcommand(
      "sheet", "Sets every position of the inputs on pages of a PDF: a magazine's page, an award "
               "booklet, a solving contest's sheet, with captions, numbers, solutions and an "
               "index of authors.");
  command
      ->add_option("INPUT", Options.Inputs,
                   "a batch file (its lines with their caption fields, solution= among them), "
                   "a Popeye input of several problems (nextproblem), a PGN file of several "
                   "games, a LaTeX document of several diagrams, or one position text a "
                   "line; - reads standard input")
      ->required()
      ->type_name("FILE");
  command
      ->add_option("-o,--output", Options.Output, "the PDF to write; - writes to standard output")
      ->required()
      ->type_name("FILE");
  command->add_option("--paper", Options.Paper, "a4 (default), a5 or letter")
      ->check(CLI::IsMember({"a4", "a5", "letter"}));
  command
      ->add_option("--columns", Options.Columns,
                   "diagrams side by side (default: as many 45 mm diagrams as fit)")
      ->type_name("N")
      ->check(CLI::Range(1, 12));
  command->add_option("--first", Options.First, "the number of the first diagram (default 1)")
      ->type_name("N")
      ->check(CLI::Range(0, 999999));
  command->add_option("--title", Options.Title, "a title on the first page")->type_name("TEXT");
  command
      ->add_option("--solutions", Options.Solutions,
                   "end (default): in a section after the diagrams, in the order of the "
                   "numbers; below: under each diagram; none")
      ->check(CLI::IsMember({"none", "end", "below"}));
  command->add_option("--index", Options.Index, "authors: an index of authors at the end")
      ->check(CLI::IsMember({"none", "authors"}));
  command->add_option("-f,--format", Options.Format, "notation of the positions (default: auto)")
      ->type_name("NOTATION")
      ->check(CLI::IsMember(NotationNames));
  command->add_flag("--frame", Options.Frame, "the border line around every board");
  return command;
}

int RunSheet() {
  return RunSheetCommand();
}
