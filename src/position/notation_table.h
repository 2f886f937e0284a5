// The notations, in one table: the name that --format, --to and the editor's --format give, the
// reader, the writer, and the test by which a text is told to be in it when the notation is
// not named (auto). The readers (ReadPosition), the names of the options, their lists of
// choices and the help texts that list the notations all read this table. To add a notation,
// add its PositionNotation (position_notation.h), its reader (a file of its own, declared in
// notations.h), its recognition test (recognition.cpp, or beside the reader when it reads the
// reader's own words) and a line to Notations (notation_table.cpp); a writer, if it has one.
#pragma once
#include "board/board.h"
#include "position/notations.h"
#include "position/position_error.h"
#include "position/position_notation.h"
#include "position/position_notes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// How a text is told to be in a notation when none is named.
enum Recognition : uint8_t {
  RecognisedNever, // only when named (auto itself, the Fairy FEN with S for the knight)
  // The text begins with a mark of the notation's own, which no other notation's text begins
  // with: a PGN tag, a LaTeX command, a colour heading, a Popeye keyword. These tests claim
  // texts apart from each other and are asked first.
  RecognisedByMark,
  // The first word has the shape of an entry (the piece list); asked after the marks, since a
  // keyword has that shape as well.
  RecognisedByShape,
  // What no test claims: the Fairy FEN, whose messages about ranks fit a text that was meant as
  // a board best.
  RecognisedOtherwise,
};

struct NotationEntry {
  const char* Name;
  PositionNotation Notation;
  // From the first character of the text to its end, into a board that starts empty; null for
  // auto.
  bool (*Read)(TextCursor& cursor, Board& board, ReadContext& context, PositionError& error);
  Recognition Recognised;
  // Whether the text, at its first character that is not a blank, is in the notation; for
  // RecognisedByMark and RecognisedByShape.
  bool (*Recognises)(const TextCursor& text);
  // The whole text of the board, ending in a line end, with what the notation could not say
  // in gaps; null for a notation that is only read.
  std::string (*Write)(const Board& board, const PositionNotes& notes, WrittenGaps& gaps);
  // How a warning names the written text ("the Popeye input"), and the warning when the board
  // has characters or marked squares, which the notation cannot carry; null when it can.
  const char* Written;
  const char* MarksLeftOut;
  // The writer carries what the text held beside the board (stipulation, author, source and
  // the other notes); where it does not, diagram convert says what it left out.
  bool CarriesNotes = false;
};

// In the order in which the options and help texts list them.
extern const NotationEntry Notations[8];

// The entry of a notation, or of a name as the options give it; null for none.
const NotationEntry* NotationEntryOf(PositionNotation notation);
const NotationEntry* NotationEntryNamed(std::string_view name);

// The names, all or only those with a writer, for an option's list of choices.
std::vector<std::string> NotationNamesOf(bool writtenOnly);
// The names for a help text or a message, the last joined by "or": "auto, fen, fen-s, list,
// popeye, latex, pgn or english". remarks puts words in brackets after a name: {"fen-s", "S
// for the knight"} gives "fen-s (S for the knight)".
std::string
NotationList(bool writtenOnly,
             const std::vector<std::pair<std::string_view, std::string_view>>& remarks = {});

// The notation of the text at c (its first character that is not a blank), as the tests of the
// table tell it.
PositionNotation RecogniseNotation(const TextCursor& c);
// Forms of text that hold no position we read, named so that the message says what the text
// looks like instead of complaining about its first character; null when none. Asked of a text
// that no test claimed.
const char* UnreadForm(const TextCursor& c);
