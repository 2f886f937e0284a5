// diagram render: one position into a PCX or PNG file, or a print output (SVG, PDF, EPS, or a
// PNG at a resolution), or to standard output, or a whole batch of positions into a folder.
#include "cli/batch.h"
#include "cli/batch_plan.h"
#include "cli/break_signals.h"
#include "cli/caption_fields.h"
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
  PrintOptions Print;
};
RenderOptions Options;

constexpr const char* Command = "diagram render";

OutputType TypeNamed(const std::string& name) {
  const OutputFormat* format = FormatNamed(name);
  return format != nullptr ? format->Type : OutputNone;
}

int Usage(const std::string& what) {
  ReportUsage(what, Command);
  return ExitUsage;
}

int RenderOne() {
  if (Options.Output.empty()) return Usage("no output: give -o " + FormatList("NAME."));
  RenderTarget target;
  target.Path = Options.Output;
  target.Scale = Options.Scale;
  const OutputType named = TypeNamed(Options.Type);
  target.Type = Options.Output == "-" ? OutputPng : TypeOfExtension(Options.Output);
  if (named != OutputNone) {
    if (Options.Output == "-" && FormatOf(named)->Kind == KindBitmap)
      return Usage("a PCX file cannot go to standard output; use --type " + FormatList("", true));
    if (target.Type != OutputNone && target.Type != named && HasExtension(Options.Output))
      return Usage("--type " + Options.Type + " contradicts the name " + Options.Output);
    target.Type = named;
  }
  if (Options.Output == "-" && isatty(STDOUT_FILENO) == 1)
    return Usage("standard output is a terminal: redirect it, or give -o NAME.png");
  if (target.Type == OutputNone)
    return Usage("cannot tell the format from the name " + Options.Output + ": end it in " +
                 FormatList(".") + ", or give --type");
  if (target.Type == OutputPcx && Options.ScaleOption->count() > 0 && Options.Scale != 1)
    return Usage("--scale applies to PNG pictures only; a PCX diagram is always 640 x 640");
  std::string why;
  if (!ApplyPrintOptions(Options.Print, target.Type, Options.ScaleOption->count() > 0, target.Style,
                         target.Raster, why))
    return Usage(why);

  Board board;
  PositionNotes notes;
  if (!ReadWordsPosition(Options.Words, Options.Format, "diagram render -o NAME.pcx", board, notes))
    return ExitFailed;
  if (IsVectorTarget(target)) CarryCaptionNotes(notes, target.Style);
  ReportLeftOut(notes);
  LoadRenderData();
  // From here on a signal lets the file in progress be finished (or removed), then ends the
  // tool: no temporary file stays. A picture for standard output has no file to finish.
  if (target.Path != "-") CatchInterrupts();
  std::vector<std::string> warnings;
  const RenderFault fault = RenderBoard(board, target, why, &warnings);
  for (const std::string& warning : warnings)
    Report(warning);
  if (fault != RenderOk)
    Report(fault == RenderOutputFault && target.Path != "-" ? target.Path + ": " + why : why);
  if (Interrupted) {
    Report(fault == RenderOk ? "interrupted after " + target.Path + " was written in full"
                             : "interrupted");
    EndByInterrupt();
  }
  return fault == RenderOk ? ExitOk : ExitFailed;
}

} // namespace

CLI::App* SetupRender(CLI::App& app) {
  CLI::App* sub = app.add_subcommand(
      "render", "Render a position as the editor saves it: a 640 x 640 PCX file, or a PNG; or "
                "for print as SVG, PDF, EPS or a PNG at a resolution.");
  sub->footer(
      "A position is Fairy FEN or a piece list, for example\n"
      "  diagram render 'wKe1 wTa1 sKe8' -o study.pcx\n"
      "  diagram render '4k3/8/8/8/8/8/8/R3K3' -o study.png --scale 2\n"
      "  diagram render 'wKe1 wTa1 sKe8' -o study.pdf --frame --stipulation '#2' --count\n"
      "A batch file holds one position a line, optionally followed by a tab and the name of its\n"
      "file; other files are numbered (0001.PCX, ...). Further tab-separated fields KEY=TEXT\n"
      "give the caption of that line (number, author, source, award, stipulation, line).\n"
      "Blank lines and lines starting with '#' are skipped. The data files pieces.bit and\n"
      "bigfont.fon (and for print pieces.vec, chars.vec, caption.vec) are read from the\n"
      "current folder, or else the installed copies are.");
  sub->add_option("position", Options.Words,
                  "the position (several words are joined by spaces; '-' reads standard input)")
      ->type_name("TEXT");
  CLI::Option* output = sub->add_option("-o,--output", Options.Output,
                                        "the file to write: NAME" + FormatList(".") +
                                            " (any case); '-' writes to standard output")
                            ->type_name("FILE");
  sub->add_option("-f,--format", Options.Format, "notation of the position (default: auto)")
      ->type_name("NOTATION")
      ->check(CLI::IsMember(NotationNames));
  sub->add_option("-t,--type", Options.Type,
                  "picture format, for '-o -', for names without an extension and for numbered "
                  "batch files (default: pcx)")
      ->type_name("TYPE")
      ->check(CLI::IsMember(FormatNames()));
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
                      "folder for the files of a batch, made when only its last folder is missing "
                      "(default: the current folder)")
          ->type_name("DIR");
  CLI::Option* jobs =
      sub->add_option(
             "-j,--jobs", Options.Jobs,
             "render a batch in N processes at once (default: one per processor, at most 3)")
          ->type_name("N")
          ->check(CLI::Range(1, MaxBatchWorkers));
  CLI::Option* noProgress =
      sub->add_flag("--no-progress", Options.NoProgress, "no progress bar for a long batch");
  AddPrintOptions(*sub, Options.Print);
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
  settings.DefaultType = TypeNamed(Options.Type.empty() ? "pcx" : Options.Type);
  std::string why;
  if (!ApplyPrintOptions(Options.Print, OutputNone, Options.ScaleOption->count() > 0,
                         settings.Style, settings.Raster, why))
    return Usage(why);
  settings.Scale = Options.Scale;
  settings.Progress = !Options.NoProgress;
  settings.Jobs = Options.Jobs;
  return RunBatch(settings);
}
