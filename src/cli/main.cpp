// Entry of the command-line tool: builds the parser from the table of commands, parses the
// command line (after protecting the words of a position that it would take for options or
// lists; the one place where the parser's exceptions are caught) and runs the chosen
// command. Help and version go to standard output with exit code 0 (1 when standard output
// does not take them); a wrong command line is reported on standard error with exit code 2.
// The program in its build folder takes the data files of its checkout where the current
// folder has none.
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/position_input.h"
#include "platform/files/dos_files.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

const Command Commands[] = {
    {SetupRender, RunRender},
    {SetupConvert, RunConvert},
    {SetupRead, RunRead},
    {SetupSheet, RunSheet},
};
constexpr int CommandCount = int(sizeof Commands / sizeof Commands[0]);

} // namespace

int main(int argc, char** argv) {
#if defined(DIAG_BUILD_FOLDER) && defined(DIAG_CHECKOUT_DATA)
  // Run where it was built, the tool finds the data files of its checkout from any folder.
  CheckoutData = {DIAG_BUILD_FOLDER, DIAG_CHECKOUT_DATA};
#endif
  CLI::App app("Renders chess-problem diagrams as the diagram editor saves them, reads saved "
               "diagrams back, and converts positions between the notations of problem databases, "
               "solvers (Popeye), LaTeX sheets, PGN games and magazines.",
               "diagram");
  app.set_version_flag("--version", ToolVersion());
  app.require_subcommand(1);
  app.footer("Run 'diagram COMMAND --help' for the options of a command.");
  CLI::App* chosen[CommandCount] = {};
  for (int i = 0; i < CommandCount; ++i)
    chosen[i] = Commands[i].Setup(app);

  std::vector<OptionShape> shapes;
  std::vector<std::string> names;
  for (const CLI::App* command : chosen) {
    names.push_back(command->get_name());
    for (const CLI::Option* option : command->get_options()) {
      const bool value = option->get_expected_max() > 0; // a flag expects none
      for (const std::string& name : option->get_snames())
        shapes.push_back({name, "", value});
      for (const std::string& name : option->get_lnames())
        shapes.push_back({"", name, value});
    }
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  ProtectPositionWords(args, names, shapes);
  std::reverse(args.begin(), args.end()); // the parser takes them last first
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) { // --help, --version
      std::ostringstream text;
      app.exit(e, text, text);
      std::fputs(text.str().c_str(), stdout);
      if (StandardOutputWritten()) return ExitOk;
      Report("standard output could not take the result");
      return ExitFailed;
    }
    if (app.get_subcommands().empty()) {
      // The parser says only that a command is missing: name what stands in its place.
      std::string commands;
      for (int k = 0; k < CommandCount; ++k)
        commands += (k == 0 ? "" : ", ") + chosen[k]->get_name();
      std::string what = "a command is required";
      const std::string_view first = argc > 1 ? argv[1] : "";
      if (first.size() > 1 && first[0] == '-' && first != "--") {
        what = "unknown option '" + std::string(first) + "' before the command";
      } else {
        for (int i = 1; i < argc; ++i) {
          if (argv[i][0] == '-') continue;
          const bool known = std::any_of(chosen, chosen + CommandCount, [&](const CLI::App* c) {
            return c->get_name() == argv[i];
          });
          what = known ? "" : std::string("unknown command '") + argv[i] + "'";
          break;
        }
      }
      if (!what.empty()) {
        ReportUsage(what + " (commands: " + commands + ")", "diagram");
        return ExitUsage;
      }
    }
    std::string where = "diagram";
    for (const CLI::App* sub : app.get_subcommands())
      where += " " + sub->get_name();
    ReportUsage(e.what(), where);
    return ExitUsage;
  }
  for (int i = 0; i < CommandCount; ++i)
    if (chosen[i]->parsed()) return Commands[i].Run();
  return ExitUsage; // require_subcommand makes this unreachable
}
