// The table of notations: that every notation is named once and found by its name, that what a
// writer writes is told to be its own notation again, and that a text opening with any command
// the Popeye reader lets an input begin with is read as a Popeye input.
#include "position/notation_table.h"
#include "position/position_text.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

Board SmallBoard() {
  Board board;
  for (auto& row : board.Squares)
    for (Square& square : row)
      square = EmptySquare;
  board[0][4] = Square{0, 0, 0, 0}; // wKe1
  board[0][0] = Square{0, 0, 2, 0}; // wTa1
  board[7][4] = Square{2, 0, 0, 0}; // sKe8
  return board;
}

TEST(NotationTable, NamesEveryNotationOnceAndFindsItByName) {
  std::set<int> notations;
  std::set<std::string> names;
  for (const NotationEntry& entry : Notations) {
    EXPECT_TRUE(notations.insert(entry.Notation).second) << entry.Name;
    EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name;
    PositionNotation named = NotationAuto;
    ASSERT_TRUE(NotationNamed(entry.Name, named)) << entry.Name;
    EXPECT_EQ(named, entry.Notation) << entry.Name;
    EXPECT_EQ(NotationEntryOf(entry.Notation), &entry) << entry.Name;
    EXPECT_EQ(entry.Read == nullptr, entry.Notation == NotationAuto) << entry.Name;
    const bool tested =
        entry.Recognised == RecognisedByMark || entry.Recognised == RecognisedByShape;
    EXPECT_EQ(entry.Recognises != nullptr, tested) << entry.Name;
  }
  EXPECT_EQ(notations.size(), size_t(NotationEnglishList) + 1);
  PositionNotation named = NotationLatex;
  EXPECT_FALSE(NotationNamed("FEN", named));
  EXPECT_FALSE(NotationNamed("", named));
  EXPECT_EQ(named, NotationLatex);
}

// A writer's text read without naming its notation comes back as that notation, claimed by
// its own test alone, and gives the board back.
TEST(NotationTable, TellsEveryWrittenTextToBeItsOwnNotation) {
  const Board board = SmallBoard();
  PositionNotes notes;
  notes.Author = "A. Composer";
  notes.Stipulation = "#2";
  for (const NotationEntry& entry : Notations) {
    if (entry.Write == nullptr) continue;
    WrittenGaps gaps;
    const std::string text = entry.Write(board, notes, gaps);
    ASSERT_TRUE(text.ends_with("\n")) << entry.Name;
    const TextCursor cursor = StartCursor(text);
    EXPECT_EQ(RecogniseNotation(cursor), entry.Notation) << entry.Name << ": " << text;
    for (const NotationEntry& other : Notations) {
      if (&other != &entry && other.Recognised == RecognisedByMark) {
        EXPECT_FALSE(other.Recognises(cursor)) << other.Name << " claims " << entry.Name;
      }
    }
    Board back;
    PositionError error;
    ASSERT_TRUE(ReadPosition(text, NotationAuto, back, error)) << text << error.Message;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        EXPECT_EQ(back[r][c].Symbol * 10 + back[r][c].Color,
                  board[r][c].Symbol * 10 + board[r][c].Color)
            << entry.Name << " " << r << c;
  }
}

TEST(NotationTable, ListsTheNamesForHelpTexts) {
  EXPECT_EQ(NotationList(false), "auto, fen, fen-s, list, popeye, latex, pgn or english");
  EXPECT_EQ(NotationList(true, {{"fen", "the default"}}),
            "fen (the default), list, popeye, latex or english");
  EXPECT_EQ(NotationNamesOf(true).size(), 5u);
}

// Every command an input may begin with makes the text a Popeye input, in each language and
// abbreviated; the commands that end a problem or go on to the next do not.
TEST(PopeyeRecognition, TakesEveryCommandThatMayBeginAnInput) {
  struct Case {
    const char* Text;
    const char* Source; // the origin the notes get; otherwise the first line is noted as
                        // left out, but after beginproblem
  };
  const Case cases[] = {
      {"source Die Schwalbe 1990\npieces white ke1 black ke8", "Die Schwalbe 1990"},
      {"Source Feenschach\npieces white ke1 black ke8", "Feenschach"},
      {"sou Problemist\npieces white ke1 black ke8", "Problemist"},
      {"option NoBoard\npieces white ke1 black ke8", nullptr},
      {"opti Try\npieces white ke1 black ke8", nullptr},
      {"protocole solution.txt\npieces white ke1 black ke8", nullptr},
      {"sforderung #3\npieces white ke1 black ke8", nullptr},
      {"senonce #3\npieces white ke1 black ke8", nullptr},
      {"zeroposition\npieces white ke1 black ke8", nullptr},
      {"nullstellung\npieces white ke1 black ke8", nullptr},
      {"positioninitiale\npieces white ke1 black ke8", nullptr},
      {"quelle Die Schwalbe\npieces white ke1 black ke8", "Die Schwalbe"},
      {"beginproblem\npieces white ke1 black ke8\nendproblem", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecogniseNotation(StartCursor(c.Text)), NotationPopeye) << c.Text;
    Board board;
    PositionNotes notes;
    PositionError error;
    ASSERT_TRUE(ReadPositionNoted(c.Text, NotationAuto, board, notes, error))
        << c.Text << ": " << error.Message;
    EXPECT_EQ(board[0][4].Color, 0) << c.Text;
    EXPECT_EQ(board[7][4].Color, 2) << c.Text;
    const std::string text = c.Text;
    if (c.Source != nullptr) {
      EXPECT_EQ(notes.Source, c.Source) << c.Text;
    } else if (!text.starts_with("beginproblem")) {
      ASSERT_FALSE(notes.Lines.empty()) << c.Text;
      EXPECT_EQ(notes.Lines[0], text.substr(0, text.find('\n'))) << c.Text;
    }
  }
  for (const char* text : {"endproblem", "finprobleme", "nextproblem", "asuivre x"})
    EXPECT_NE(RecogniseNotation(StartCursor(text)), NotationPopeye) << text;
}

} // namespace
