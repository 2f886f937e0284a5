// Where the commands get their positions: the words of the command line joined by spaces (so
// that an unquoted piece list works), or standard input for "-"; and the notation option.
#pragma once
#include "position/position_text.h"

#include <string>
#include <string_view>
#include <vector>

// The notations the option --format names: "auto", "fen", "list".
extern const std::vector<std::string> NotationNames;
PositionNotation NotationOf(const std::string& name);

// Words of the command line that the parser would not pass on as they are: a board that begins
// with a neutral piece ("-Q6/8/..." or "-*1b7/...") begins with "-", which the parser takes for
// an option, and it reads a word in brackets, such as the FEN tag [FEN "..."], as a list of
// values split at commas. Before parsing, such a word is changed so that the parser leaves it alone
// (the other neutral sign "~", a blank after the "]"); PositionText gives it back as it was.
// A word is a board when it begins with a whole first rank, or when it looks like a board
// (BeginsLikeFenBoard: "-C7/8/...", whose error the position reader then names) and does not
// begin with one of the parser's short options (shortNames, the letters of all of them), which
// may hold its value: "-d/tmp/out".
void ProtectPositionWords(std::vector<std::string>& args, std::string_view shortNames);

// The position text of the words; "-" alone reads all of standard input. False, with why,
// when standard input could not be read.
bool PositionText(const std::vector<std::string>& words, std::string& text, std::string& why);

// The position of the command line's words (or of standard input for "-") in the notation
// named by format, onto board. False, with the message reported, when it cannot be read; for
// the name of a file instead of a position, the message shows how command (such as "diagram
// convert") reads the file through standard input.
bool ReadWordsPosition(const std::vector<std::string>& words, const std::string& format,
                       const char* command, Board& board);

// All bytes of a file, or of standard input for "-", when there are at most limit of them
// (no more than limit + 1 are read). False, with why ("NAME: reason"), when it cannot be read
// or holds more: the reason is then tooLarge (for a position text or a saved diagram
// TooLargeText with PositionReadLimit, as in the editor).
bool ReadWholeFile(const std::string& path, size_t limit, const char* tooLarge, std::string& text,
                   std::string& why);
