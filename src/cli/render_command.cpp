// diagram render: one position into a PCX or PNG file (or a PNG on standard output), or a
// whole batch of positions into a folder.
#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/png_writer.h"
#include "cli/position_input.h"
#include "cli/render_output.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

namespace {

struct RenderOptions {
  std::vector<std::string> Words;
  std::string Output;
  std::string Format = "auto";
  std::string Type;
  int Scale = 1;
  std::string Batch;
  std::string OutDir;
  bool NoProgress = false;
  int Jobs = 0;
  CLI::Option* ScaleOption = nullptr;
};
RenderOptions Options;

constexpr const char* Command = "diagram render";

OutputType TypeNamed(const std::string& name) {
  if (name == "pcx") return outputPcx;
  if (name == "png") return outputPng;
  return outputNone;
}

int Usage(const std::string& what) {
  ReportUsage(what, Command);
  return ExitUsage;
}

int RenderOne() {
  if (Options.Output.empty()) return Usage("no output: give -o NAME.pcx or -o NAME.png");
  RenderTarget target;
  target.Path = Options.Output;
  target.Scale = Options.Scale;
  const OutputType named = TypeNamed(Options.Type);
  target.Type = Options.Output == "-" ? outputPng : TypeOfExtension(Options.Output);
  if (named != outputNone) {
    if (Options.Output == "-" && named == outputPcx)
      return Usage("a PCX file cannot go to standard output; use --type png");
    if (target.Type != outputNone && target.Type != named && HasExtension(Options.Output))
      return Usage("--type " + Options.Type + " contradicts the name " + Options.Output);
    target.Type = named;
  }
  if (Options.Output == "-" && isatty(STDOUT_FILENO) == 1)
    return Usage("standard output is a terminal: redirect it, or give -o NAME.png");
  if (target.Type == outputNone)
    return Usage("cannot tell the format from the name " + Options.Output +
                 ": end it in .pcx or .png, or give --type");
  if (target.Type == outputPcx && Options.ScaleOption->count() > 0 && Options.Scale != 1)
    return Usage("--scale applies to PNG pictures only; a PCX diagram is always 640 x 640");

  Board board;
  if (!ReadWordsPosition(Options.Words, Options.Format, "diagram render -o NAME.pcx", board))
    return ExitFailed;
  ReportLeftOut();
  LoadRenderData();
  std::string why;
  const RenderFault fault = RenderBoard(board, target, why);
  if (fault == renderOk) return ExitOk;
  Report(fault == renderOutputFault && target.Path != "-" ? target.Path + ": " + why : why);
  return ExitFailed;
}

} // namespace

CLI::App* SetupRender(CLI::App& app) {
  CLI::App* sub = app.add_subcommand(
      "render", "Render a position as the editor saves it: a 640 x 640 PCX file, or a PNG.");
  sub->footer(
      "A position is Fairy FEN or a piece list, for example\n"
      "  diagram render 'wKe1 wTa1 sKe8' -o study.pcx\n"
      "  diagram render '4k3/8/8/8/8/8/8/R3K3' -o study.png --scale 2\n"
      "A batch file holds one position a line, optionally followed by a tab and the name of its\n"
      "file; other files are numbered (0001.PCX, ...). Blank lines and lines starting with '#'\n"
      "are skipped. The data files pieces.bit and bigfont.fon are read from the current folder,\n"
      "or else the installed copies are.");
  sub->add_option("position", Options.Words,
                  "the position (several words are joined by spaces; '-' reads standard input)")
      ->type_name("TEXT");
  CLI::Option* output = sub->add_option("-o,--output", Options.Output,
                                        "the file to write: NAME.pcx or NAME.png (any case); '-' "
                                        "writes a PNG to standard output")
                            ->type_name("FILE");
  sub->add_option("-f,--format", Options.Format, "notation of the position (default: auto)")
      ->type_name("NOTATION")
      ->check(CLI::IsMember(NotationNames));
  sub->add_option("-t,--type", Options.Type,
                  "picture format, for '-o -', for names without an extension and for numbered "
                  "batch files (default: pcx)")
      ->type_name("TYPE")
      ->check(CLI::IsMember({"pcx", "png"}));
  Options.ScaleOption = sub->add_option("-s,--scale", Options.Scale,
                                        "enlarge a PNG by this whole factor (default: 1)")
                            ->type_name("N")
                            ->check(CLI::Range(1, MaxPngScale));
  CLI::Option* batch =
      sub->add_option("-b,--batch", Options.Batch,
                      "render the positions of FILE, one a line ('-': standard input)")
          ->type_name("FILE");
  CLI::Option* outDir =
      sub->add_option("-d,--out-dir", Options.OutDir,
                      "folder for the files of a batch (default: the current folder)")
          ->type_name("DIR");
  CLI::Option* jobs =
      sub->add_option(
             "-j,--jobs", Options.Jobs,
             "render a batch in N processes at once (default: one per processor, at most 3)")
          ->type_name("N")
          ->check(CLI::Range(1, 64));
  CLI::Option* noProgress =
      sub->add_flag("--no-progress", Options.NoProgress, "no progress bar for a long batch");
  batch->excludes(output);
  outDir->needs(batch);
  jobs->needs(batch);
  noProgress->needs(batch);
  return sub;
}

int RunRender() {
  if (Options.Batch.empty()) {
    if (Options.Words.empty()) return Usage("no position: give one, or --batch FILE");
    return RenderOne();
  }
  if (!Options.Words.empty())
    return Usage("a position and --batch exclude each other; put the position into the batch");
  BatchSettings settings;
  settings.Source = Options.Batch;
  settings.OutDir = Options.OutDir;
  settings.Notation = NotationOf(Options.Format);
  settings.DefaultType = Options.Type == "png" ? outputPng : outputPcx;
  settings.Scale = Options.Scale;
  settings.Progress = !Options.NoProgress;
  settings.Jobs = Options.Jobs;
  return RunBatch(settings);
}
