// The position the editor starts with when its command line names one: read before the window
// opens, kept here, and put on the board by the start-up between emptying and drawing it. A
// file is a saved diagram when its bytes start like a PCX or PNG picture, and a position text
// (UTF-8, in any of the notations that --format names) otherwise; --position gives such a text
// on the command line itself.
#pragma once
#include "board/board.h"
#include "editor/arguments.h"

#include <cstdint>
#include <string>

struct OpenedPosition {
  uint8_t Present = 0; // 1 when start-up is to put Squares on the board
  Board Squares;
};

extern OpenedPosition Opened;

// Reads what the arguments name into Opened; with nothing named, Opened stays empty. True on
// success, with the warnings on the position read (and what the diagram leaves out of its
// text) in err, empty when there are none. False when the position cannot be opened, with the lines
// for standard error in err: what went wrong, where (file, line, column) and, for a text, the line
// with a mark under the place.
bool OpenPosition(const EditorArguments& args, std::string& err);

// The command line read and its position opened, as the editor starts: ParseArguments, then
// OpenPosition, their texts written to standard output and standard error. True when the
// editor is to start; false with the program's exit code in exitCode otherwise (after --help or
// --version, a wrong command line, a position that cannot be opened), Opened then empty.
bool OpenCommandLine(int argc, const char* const argv[], int& exitCode);

// The start-up step between ClearBoard and DrawBoard: the opened position, if there is one,
// becomes the diagram. Saved is not touched, so the opened position counts as saved.
void PlaceOpenedPosition();
