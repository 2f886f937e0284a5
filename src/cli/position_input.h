// Where the commands get their positions: the words of the command line joined by spaces (so
// that an unquoted piece list works), or standard input for "-"; and the notation option.
#pragma once
#include "position/position_text.h"

#include <string>
#include <vector>

// The notations the option --format names: "auto", "fen", "list".
extern const std::vector<std::string> NotationNames;
PositionNotation NotationOf(const std::string& name);

// A board that begins with a neutral piece ("-Q6/8/..." or "-*1b7/...") begins with "-", which
// the parser would take for an option. Before parsing, such a word of the command line gets
// the other neutral sign "~" instead; PositionText gives it back its "-", so that messages
// show the word as it was typed.
void ProtectNeutralBoards(std::vector<std::string>& args);

// The position text of the words; "-" alone reads all of standard input. False, with why,
// when standard input could not be read.
bool PositionText(const std::vector<std::string>& words, std::string& text, std::string& why);

// The position of the command line's words (or of standard input for "-") in the notation
// named by format, onto board. False, with the message reported, when it cannot be read; for
// the name of a file instead of a position, the message shows how command (such as "diagram
// convert") reads the file through standard input.
bool ReadWordsPosition(const std::vector<std::string>& words, const std::string& format,
                       const char* command, Board& board);

// All bytes of a file, or of standard input for "-". False, with why, on failure.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& why);
