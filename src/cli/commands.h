// The commands of the diagram tool and how main.cpp meets them. A command is one file that
// adds its subcommand with its options to the parser (Setup) and does the work once the command
// line has been parsed (Run); main.cpp lists them in its table, so a new command is one more
// file and one more line there.
#pragma once

namespace CLI {
class App;
}

// Exit codes: the work was done; some of it failed (a position that could not be read, a file
// that could not be written, any bad line of a batch); the command line itself was wrong.
enum : int { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

struct Command {
  // Adds the subcommand to app; returns it, so that main can tell whether it was chosen.
  CLI::App* (*Setup)(CLI::App& app);
  // Runs the chosen subcommand after a successful parse; returns the exit code.
  int (*Run)();
};

CLI::App* SetupRender(CLI::App& app);
int RunRender();

CLI::App* SetupConvert(CLI::App& app);
int RunConvert();

CLI::App* SetupRead(CLI::App& app);
int RunRead();

CLI::App* SetupSheet(CLI::App& app);
int RunSheet();

// The version shown by --version.
const char* ToolVersion();
