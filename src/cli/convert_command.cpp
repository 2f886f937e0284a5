// diagram convert: prints a position in each notation, "fen: ..." and "list: ...", or in one
// of them alone (--to), so that a position moves between a problem database, a web diagrammer
// and a LaTeX sheet.
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/position_input.h"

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
      app.add_subcommand("convert", "Print a position as Fairy FEN and as a piece list.");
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
  sub->add_option("-t,--to", Options.To, "print only this notation, without its label")
      ->type_name("NOTATION")
      ->check(CLI::IsMember({"fen", "list"}));
  return sub;
}

int RunConvert() {
  Board board;
  if (!ReadWordsPosition(Options.Words, Options.Format, "diagram convert", board))
    return ExitFailed;
  bool complete = true;
  const std::string fen = WriteFairyFen(board);
  const std::string list = WritePieceList(board, complete);
  if (Options.To == "fen") {
    std::printf("%s\n", fen.c_str());
  } else if (Options.To == "list") {
    std::printf("%s\n", list.c_str());
  } else {
    std::printf("fen: %s\nlist: %s\n", fen.c_str(), list.c_str());
  }
  // The result before the warning, also where both go to one file.
  const bool written = StandardOutputWritten();
  if (!complete && Options.To != "fen")
    Report("warning: the piece list leaves out the characters and marked squares, which a "
           "piece list cannot carry");
  if (!written) {
    Report("standard output could not take the result");
    return ExitFailed;
  }
  return ExitOk;
}
