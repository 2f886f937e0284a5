// diagram read: reopens saved diagrams. Each PCX file that the editor (or diagram render) saved
// is read back into its board with the data files that drew it, and the board printed as a
// position text: Fairy FEN with the extension for marks, or a piece list. Several files give
// one line each, the text and a tab and the file's name, which is the batch format that
// diagram render --batch reads: the two commands take diagrams to text and back.
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/position_input.h"
#include "position/notation_table.h"
#include "position/saved_diagram.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace {

struct ReadOptions {
  std::vector<std::string> Files;
  std::string Format = "fen";
  bool Names = false;
};
ReadOptions Options;

// Reads one file and prints its line; false (after a message) when it cannot be read.
// What the notation leaves out is added to warnings.
bool ReadOne(const std::string& path, bool withName, std::vector<std::string>& warnings) {
  std::string bytes, why;
  if (!ReadWholeFile(path, PositionReadLimit, TooLargeText, bytes, why)) {
    Report(why);
    return false;
  }
  Board board;
  PositionError error;
  const std::string shown = path == "-" ? "standard input" : path;
  if (!ReadSavedDiagram(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), board,
                        error)) {
    Report(shown + ": " + error.Message);
    return false;
  }
  std::string text = WriteNotation(Options.Format, board, PositionNotes{}, warnings);
  while (!text.empty() && text.back() == '\n')
    text.pop_back();
  if (!withName) {
    std::printf("%s\n", text.c_str());
    return true;
  }
  // A Popeye input or a LaTeX block takes several lines: the file's name goes into a remark or
  // a comment of its own instead.
  if (Options.Format == "popeye" || Options.Format == "latex") {
    const std::string name = PrintableText(path);
    if (Options.Format == "latex") {
      std::printf("%% %s\n%s\n", name.c_str(), text.c_str());
    } else {
      std::printf("beginproblem\nremark %s\n%s\n", name.c_str(),
                  text.substr(std::string_view("beginproblem\n").size()).c_str());
    }
    return true;
  }
  // A batch line ends at a line end and splits at the first tab: a name holding either would
  // come back as another name.
  if (path.find_first_of("\t\r\n") != std::string::npos) {
    Report(shown + ": the name holds a tab or a line end and cannot stand in a batch line");
    return false;
  }
  std::printf("%s\t%s\n", text.c_str(), path.c_str());
  return true;
}

} // namespace

CLI::App* SetupRead(CLI::App& app) {
  CLI::App* sub = app.add_subcommand(
      "read", "Read saved diagrams (PCX or PNG) back and print their positions as text.");
  sub->footer(
      "For example\n"
      "  diagram read study.pcx\n"
      "  diagram read *.pcx > all.txt && diagram render --batch all.txt -d again\n"
      "Each file must be a diagram as the editor or diagram render saved it (PCX or PNG), or the\n"
      "same picture saved again by another program, and the data files\n"
      "pieces.bit and bigfont.fon (from the current folder, or else the installed copies)\n"
      "must be the ones that drew it. A picture that they cannot have drawn is refused,\n"
      "naming the first square that matches nothing. Several files print one line each: the\n"
      "position, a tab and the file's name.");
  sub->add_option("files", Options.Files, "the PCX or PNG files ('-' reads standard input)")
      ->type_name("FILE")
      ->required();
  sub->add_option("-f,--format", Options.Format,
                  "notation of the output: " +
                      NotationList(true, {{"fen", "Fairy FEN with marks, the default"}}))
      ->type_name("NOTATION")
      ->check(CLI::IsMember(WrittenNotations));
  sub->add_flag("-n,--names", Options.Names,
                "follow the position by a tab and the file's name also for a single file");
  return sub;
}

int RunRead() {
  const bool withNames = Options.Names || Options.Files.size() > 1;
  bool failed = false;
  std::vector<std::string> warnings;
  for (const std::string& seen : Options.Files) {
    if (!ReadOne(TypedWord(seen), withNames, warnings)) failed = true;
    std::fflush(stdout); // each line before the message about the next file
  }
  for (const std::string& warning : warnings)
    Report("warning: " + warning);
  if (!StandardOutputWritten()) {
    Report("standard output could not take the result");
    return ExitFailed;
  }
  return failed ? ExitFailed : ExitOk;
}
