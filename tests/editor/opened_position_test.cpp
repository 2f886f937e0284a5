// Starting with a position from the command line: the board shows it at start like any board,
// it counts as saved until it changes, and every way in which a file cannot be opened ends in
// one message that names the file, with nothing opened.
#include "editor/editor_state.h"
#include "editor/opened_position.h"
#include "editor_harness.h"
#include "support/test_paths.h"

#include <cstring>
#include <fstream>

namespace {

// Pieces of all three colours in all four rotations, characters, and a marked region of
// three squares around a corner and a single marked square on the edge.
Board MixedBoard() {
  Board b;
  for (auto& row : b.Squares)
    for (Square& s : row)
      s = EmptySquare;
  b[0][4] = {0, 0, 0, 0};    // white king e1
  b[7][4] = {2, 0, 0, 0};    // black king e8
  b[3][3] = {1, 1, 1, 0};    // neutral queen d4, a quarter turn
  b[5][2] = {2, 2, 4, 1};    // black knight c6, upside down, marked
  b[5][3] = {0, 3, 5, 1};    // white pawn d6, three quarter turns, marked
  b[6][2] = {3, 0, 'x', 1};  // the character x on c7, marked
  b[4][7] = {3, 0, 'A', 1};  // A on h5, marked on its own
  b[1][0] = {3, 0, 0xE1, 0}; // a character beyond ASCII (code page 437) on a2
  b[2][6] = {0, 0, 3, 0};    // white bishop g3
  return b;
}

bool SameBoard(const Board& a, const Board& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string OpenFileError(const std::string& path) {
  EditorArguments args;
  args.OpenFile = true;
  args.File = path;
  std::string err;
  EXPECT_FALSE(OpenPosition(args, err)) << path;
  EXPECT_EQ(Opened.Present, 0) << path;
  return err;
}

} // namespace

TEST_F(EditorSession, OpenedPositionIsDrawnAtStartAndCountsAsSaved) {
  Opened.Squares = MixedBoard();
  Opened.Present = 1;
  Want.Squares = MixedBoard();
  Expect("start screen with the opened position");
  Call([] {
    EXPECT_TRUE(SameBoard(Diagram, MixedBoard()));
    EXPECT_EQ(Editor.Saved, 1);
    EXPECT_EQ(Editor.RedrawRow, -1);
    EXPECT_EQ(Editor.Mode, 0);
    EXPECT_EQ(Editor.CurPiece, 0);
  });
  Key(keys::AltB); // quits at once: nothing to save
  Run();
  EXPECT_FALSE(HeadlessDisplayOpen());
}

TEST_F(EditorSession, ChangingTheOpenedPositionMakesQuitAsk) {
  Opened.Squares = MixedBoard();
  Opened.Present = 1;
  Want.Squares = MixedBoard();
  Press(20, 100, 2); // right press on a6: clears an empty square, still a change
  Key(keys::AltB);
  Expect("confirmation over the opened position", [](Look& l) { l.Confirm = true; });
  Key('j');
  Run();
}

TEST(OpenedPosition, NothingNamedOpensNothing) {
  std::string err;
  EXPECT_TRUE(OpenPosition(EditorArguments(), err));
  EXPECT_EQ(Opened.Present, 0);
  EXPECT_EQ(err, "");
}

TEST(OpenedPosition, FilesThatCannotBeOpened) {
  const std::string dir = ScratchDir();
  WriteFile(dir + "/text.pcx", "wKe1 sKe8\n");
  WriteFile(dir + "/nul.txt", std::string("wKe1\0sKe8", 9));
  WriteFile(dir + "/huge.txt", std::string((4u << 20) + 1, ' '));
  struct Case {
    std::string Path;
    std::string Err; // the whole message
  } cases[] = {
      {dir + "/missing.txt", "diagedit: " + dir + "/missing.txt: No such file or directory\n"},
      {dir, "diagedit: " + dir + ": Is a directory\n"},
      {dir + "/text.pcx", "diagedit: " + dir + "/text.pcx: not a PCX picture\n"},
      {dir + "/nul.txt",
       "diagedit: " + dir + "/nul.txt: neither a position text nor a saved diagram (PCX)\n"},
      {dir + "/huge.txt",
       "diagedit: " + dir + "/huge.txt: too large for a position or a saved diagram\n"},
      // A position typed without --position names no file; the message says what was meant.
      {"wKe1 sKe8",
       "diagedit: wKe1 sKe8: No such file or directory\n"
       "diagedit: a position given as text needs --position: diagedit --position 'wKe1 "
       "sKe8'\n"},
      {"8/8/8/4k3/8/8/8/4K3",
       "diagedit: 8/8/8/4k3/8/8/8/4K3: No such file or directory\n"
       "diagedit: a position given as text needs --position: diagedit --position "
       "'8/8/8/4k3/8/8/8/4K3'\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OpenFileError(c.Path), c.Err);
}
