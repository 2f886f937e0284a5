// Where the commands get their positions: the words of the command line joined by spaces (so
// that an unquoted piece list works), or standard input for "-"; and the notation option.
#pragma once
#include "position/position_text.h"

#include <string>
#include <string_view>
#include <vector>

// The notations the option --format names: all of the table of notations (notation_table.h).
extern const std::vector<std::string> NotationNames;
PositionNotation NotationOf(const std::string& name);

// What the parser needs to know of a command's options to tell them from the other words.
struct OptionShape {
  std::string Short; // the letter, or empty
  std::string Long;  // the name without "--", or empty
  bool TakesValue;
};

// The parser would not pass every word on as it was typed: it reads a word in brackets as a
// list of values split at commas ("[FEN \"...\"]", "[wKe1 Dd1, sKe8]"), and takes a board that
// begins with "-" ("-Q6/8/...", "-L7/8/...") for an option. So before parsing, every word after
// the command that is neither an option nor an option's value (options are those of shapes) is
// taken out of args and put back as a placeholder, which the parser leaves alone;
// PositionText and TypedWord give the words back as typed. A word that begins with "-" is a
// board when it begins with a whole first rank, or when it looks like one (BeginsLikeFenBoard:
// "-C7/8/...", whose error the position reader then names) and does not begin with a short
// option's letter ("-d/tmp/out"); after "--" every word is. commands names the commands, so
// that the first of them in args is found.
void ProtectPositionWords(std::vector<std::string>& args, const std::vector<std::string>& commands,
                          const std::vector<OptionShape>& shapes);
// The word as typed for a word that the parser saw (a placeholder, or any other word as it is).
const std::string& TypedWord(const std::string& seen);

// Says on standard error what the diagram leaves out of the text read with notes (its author,
// stipulation, twins, ...), if anything: "note: the diagram leaves out ...".
void ReportLeftOut(const PositionNotes& notes);

// The position text of the words; "-" alone reads all of standard input. False, with why,
// when standard input could not be read.
bool PositionText(const std::vector<std::string>& words, std::string& text, std::string& why);

// The position of the command line's words (or of standard input for "-") in the notation
// named by format, onto board, with the notes of the text (author, stipulation, ... of a Popeye
// input or a LaTeX diagram) into notes for the writers. False, with the message reported, when
// it cannot be read; for the name of a file instead of a position, the message shows how
// command (such as "diagram convert") reads the file through standard input.
bool ReadWordsPosition(const std::vector<std::string>& words, const std::string& format,
                       const char* command, Board& board, PositionNotes& notes);

// The notations that --to and read --format write: those of the table that have a writer.
extern const std::vector<std::string> WrittenNotations;
// The board in the notation named (one of WrittenNotations), ending in a line end; what the
// notation leaves out is added to warnings, one sentence each ("the piece list leaves out
// ...").
std::string WriteNotation(const std::string& name, const Board& board, const PositionNotes& notes,
                          std::vector<std::string>& warnings);

// All bytes of a file, or of standard input for "-", when there are at most limit of them
// (no more than limit + 1 are read). False, with why ("NAME: reason"), when it cannot be read
// or holds more: the reason is then tooLarge (for a position text or a saved diagram
// TooLargeText with PositionReadLimit, as in the editor).
bool ReadWholeFile(const std::string& path, size_t limit, const char* tooLarge, std::string& text,
                   std::string& why);
