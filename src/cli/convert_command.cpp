// diagram convert: prints a position in each notation, "fen: ..." and "list: ...", or in one
// of them alone (--to), so that a position moves between a problem database, a web diagrammer
// and a LaTeX sheet.
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/position_input.h"
#include "position/notation_table.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace {

struct ConvertOptions {
  std::vector<std::string> Words;
  std::string Format = "auto";
  std::string To;
};
ConvertOptions Options;

} // namespace

CLI::App* SetupConvert(CLI::App& app) {
  CLI::App* sub =
      app.add_subcommand("convert", "Print a position as Fairy FEN and as a piece list, or in "
                                    "another notation (--to).");
  sub->footer("For example\n"
              "  diagram convert 'wKe1 wTa1 sKe8'\n"
              "  diagram convert --to list '4k3/8/8/8/8/8/8/R3K3'\n"
              "A piece list cannot carry characters on squares or marked squares; they are left\n"
              "out of it, with a warning on standard error.");
  sub->add_option("position", Options.Words,
                  "the position (several words are joined by spaces; '-' reads standard input)")
      ->type_name("TEXT")
      ->required();
  sub->add_option("-f,--format", Options.Format, "notation of the position (default: auto)")
      ->type_name("NOTATION")
      ->check(CLI::IsMember(NotationNames));
  sub->add_option("-t,--to", Options.To,
                  "print only this notation (" + NotationList(true) + "), without its label")
      ->type_name("NOTATION")
      ->check(CLI::IsMember(WrittenNotations));
  return sub;
}

int RunConvert() {
  Board board;
  PositionNotes notes;
  if (!ReadWordsPosition(Options.Words, Options.Format, "diagram convert", board, notes))
    return ExitFailed;
  std::vector<std::string> warnings;
  if (!Options.To.empty()) {
    std::fputs(WriteNotation(Options.To, board, notes, warnings).c_str(), stdout);
  } else {
    const std::string fen = WriteNotation("fen", board, notes, warnings);
    const std::string list = WriteNotation("list", board, notes, warnings);
    std::printf("fen: %slist: %s", fen.c_str(), list.c_str());
  }
  // The result before the warning, also where both go to one file.
  const bool written = StandardOutputWritten();
  for (const std::string& warning : warnings)
    Report("warning: " + warning);
  // What the text held beside the board goes where the notation can carry it (CarriesNotes);
  // elsewhere it is said.
  const NotationEntry* to = Options.To.empty() ? nullptr : NotationEntryNamed(Options.To);
  if (to == nullptr || !to->CarriesNotes) ReportLeftOut(notes);
  if (!written) {
    Report("standard output could not take the result");
    return ExitFailed;
  }
  return ExitOk;
}
