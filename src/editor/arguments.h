// The editor's command line. Without arguments the editor starts with the empty board, as it
// always has; with a FILE (a position as text, or a diagram the editor saved) or with
// --position TEXT it starts with that position on the board. --help and --version answer on
// standard output and end the program. Messages are English, like those of position texts.
#pragma once
#include <string>

struct EditorArguments {
  bool OpenFile = false; // File names a position file; "-" is standard input
  std::string File;
  bool OpenText = false; // PositionText holds a position given on the command line
  std::string PositionText;
  std::string Format = "auto"; // the notation of a position text (--format), see NotationNamed
};

// Exit codes of the command line: help and version end with 0, a command line that cannot
// be followed, or a position that cannot be opened, with 2.
constexpr int ExitDone = 0;
constexpr int ExitUsage = 2;

// Reads the arguments argv[1] .. argv[argc - 1]. True when the editor is to start, with what
// to open in args. False when the program ends here with exitCode: after --help or --version,
// whose text is in out, or after a wrong command line, whose complaint (with a pointer to
// --help) is in err. Both texts end with a line end.
bool ParseArguments(int argc, const char* const argv[], EditorArguments& args, int& exitCode,
                    std::string& out, std::string& err);

// The text of --version.
std::string VersionText();
