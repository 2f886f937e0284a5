// Starting with a position from the command line: the board shows it at start like any board,
// it counts as saved until it changes, and every way in which a file cannot be opened ends in
// one message that names the file, with nothing opened.
#include "editor/editor_state.h"
#include "editor/opened_position.h"
#include "editor_harness.h"
#include "support/test_paths.h"

#include "export/diagram_export.h"
#include "export/images.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Pieces of all three colours in all four rotations, characters, and a marked region of
// three squares around a corner and a single marked square on the edge.
Board EmptyBoard() {
  Board b;
  for (auto& row : b.Squares)
    for (Square& s : row)
      s = EmptySquare;
  return b;
}

Board MixedBoard() {
  Board b = EmptyBoard();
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

// Equal boards; the squares that differ are reported.
testing::AssertionResult SameBoard(const Board& a, const Board& b) {
  std::string differ;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const Square &x = a[r][c], &y = b[r][c];
      if (std::memcmp(&x, &y, sizeof x) == 0) continue;
      char text[64];
      std::snprintf(text, sizeof text, " %c%d {%d %d %d %d} not {%d %d %d %d}", 'a' + c, r + 1,
                    x.Color, x.Rotation, x.Symbol, x.Marked, y.Color, y.Rotation, y.Symbol,
                    y.Marked);
      differ += text;
    }
  if (differ.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "squares differ:" << differ;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

EditorArguments FileArguments(const std::string& path) {
  EditorArguments args;
  args.OpenFile = true;
  args.File = path;
  return args;
}

EditorArguments TextArguments(const std::string& text) {
  EditorArguments args;
  args.OpenText = true;
  args.PositionText = text;
  return args;
}

// The position "wKe1 sKe8 nTLf8 wTRa1h1" as a board.
Board PieceListBoard() {
  Board b = EmptyBoard();
  b[0][4] = {0, 0, 0, 0};
  b[7][4] = {2, 0, 0, 0};
  b[7][5] = {1, 3, 2, 0};
  b[0][0] = {0, 1, 2, 0};
  b[0][7] = {0, 1, 2, 0};
  return b;
}

// Writes text as the file position.txt in folder and opens it as diagedit FILE does.
bool OpenTextFile(const std::string& folder, const std::string& text, std::string& err) {
  const std::string path = folder + "/position.txt";
  WriteFile(path, text);
  Opened = OpenedPosition();
  return OpenPosition(FileArguments(path), err);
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
  WriteFile(dir + "/latin1.txt", "wKe1\nsKe8 ch8 \xE9\n");
  WriteFile(dir + "/latin1-fen.txt", "\xEF\xBB\xBF"
                                     "8/8/8/8/8/8/8/'\xC3\xA9'\xE9 w\n");
  WriteFile(dir + "/utf16.txt", std::string("\xFF\xFEw\0K\0e\0001\0", 10));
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
      // The place of the first byte that is not UTF-8, in characters, and the byte.
      {dir + "/latin1.txt", "diagedit: " + dir +
                                "/latin1.txt: line 2, column 10: byte 0xE9 is not UTF-8 text (the "
                                "file must be UTF-8)\n  sKe8 ch8 \xEF\xBF\xBD\n           ^\n"},
      {dir + "/latin1-fen.txt", "diagedit: " + dir +
                                    "/latin1-fen.txt: line 1, column 18: byte 0xE9 is not UTF-8 "
                                    "text (the file must be UTF-8)\n  8/8/8/8/8/8/8/'\xC3\xA9'"
                                    "\xEF\xBF\xBD w\n" +
                                    std::string(19, ' ') + "^\n"},
      {dir + "/utf16.txt",
       "diagedit: " + dir + "/utf16.txt: UTF-16 text (a position text is read as UTF-8)\n"},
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

// The text of --position reaches the board through the position reader and start-up.
TEST_F(EditorSession, PositionTextIsDrawnAtStart) {
  std::string err;
  ASSERT_TRUE(OpenPosition(TextArguments("wKe1 sKe8 nTLf8 wTRa1h1"), err)) << err;
  EXPECT_EQ(err, "");
  ASSERT_EQ(Opened.Present, 1);
  EXPECT_TRUE(SameBoard(Opened.Squares, PieceListBoard()));
  Want.Squares = PieceListBoard();
  Expect("start screen with the piece list");
  Call([] { EXPECT_EQ(Editor.Saved, 1); });
  Key(keys::AltB);
  Run();
}

// Position files as editors leave them: a line end at the end, Windows line ends, a byte
// order mark, the position spread over lines; and standard input.
TEST_F(EditorSession, PositionFilesOfEveryUsualShape) {
  const std::string texts[] = {
      "wKe1 sKe8 nTLf8 wTRa1h1\n",
      "wKe1 sKe8 nTLf8 wTRa1h1\r\n",
      "\xEF\xBB\xBFwKe1 sKe8 nTLf8 wTRa1h1\n",
      "wKe1\nsKe8\nnTLf8\nwTRa1h1\n",
      "R3K1nR/8/8/8/8/8/8/4k3\n", // the same in Fairy FEN, turned upside down: ranks 8..1
  };
  Board fen = EmptyBoard();
  fen[7][0] = {0, 0, 2, 0};
  fen[7][4] = {0, 0, 0, 0};
  fen[7][6] = {2, 0, 4, 0};
  fen[7][7] = {0, 0, 2, 0};
  fen[0][4] = {2, 0, 0, 0};
  for (const std::string& text : texts) {
    std::string err;
    EXPECT_TRUE(OpenTextFile(Folder, text, err)) << text << ": " << err;
    const Board& want = text[0] == 'R' ? fen : PieceListBoard();
    EXPECT_TRUE(SameBoard(Opened.Squares, want)) << text;
  }
  WriteFile(Folder + "/stdin.txt", "wKe1 sKe8 nTLf8 wTRa1h1\n");
  ASSERT_NE(std::freopen((Folder + "/stdin.txt").c_str(), "r", stdin), nullptr);
  Opened = OpenedPosition();
  std::string err;
  EXPECT_TRUE(OpenPosition(FileArguments("-"), err)) << err;
  EXPECT_TRUE(SameBoard(Opened.Squares, PieceListBoard()));
}

// Files in the notations of solvers, LaTeX sheets, PGN and magazines open as the same board;
// what the diagram leaves out of them, and an S read as a marker, are said on standard error.
TEST_F(EditorSession, PositionFilesInEveryNotation) {
  const std::string texts[] = {
      "beginproblem\nauthor A. Composer\nstipulation #2\n"
      "pieces white ke1 ra1h1 black ke8 neutral rf8\nendproblem\n",
      "Anfangproblem\nSteine Weiss Ke1 Ta1h1 Schwarz Ke8 Neutral Tf8\nEnde\n",
      "\\begin{diagram}\n\\pieces[3+1+1]{wKe1, wTa1h1, sKe8, nTf8}\n\\end{diagram}\n",
      "[Event \"?\"]\n[FEN \"4k-r2/8/8/8/8/8/8/R3K2R w - - 0 1\"]\n\n*\n",
      "White: Ke1 Ra1 Rh1; Black: Ke8; Neutral: Rf8\n",
      "Wei\xC3\x9F: Ke1 Ta1 Th1; Schwarz: Ke8; Neutral: Tf8 (3+1+1)\n",
  };
  Board want = PieceListBoard();
  want[7][5].Rotation = 0; // the neutral rook unturned
  want[0][0].Rotation = want[0][7].Rotation = 0;
  for (const std::string& text : texts) {
    std::string err;
    EXPECT_TRUE(OpenTextFile(Folder, text, err)) << text << ": " << err;
    EXPECT_TRUE(SameBoard(Opened.Squares, want)) << text;
    if (text.starts_with("begin")) {
      EXPECT_NE(err.find("note: the diagram leaves out the author A. Composer"), std::string::npos)
          << err;
    }
  }
  std::string err;
  EditorArguments args = TextArguments("8/8/8/8/8/8/8/S3K3");
  Opened = OpenedPosition();
  EXPECT_TRUE(OpenPosition(args, err));
  EXPECT_NE(err.find("warning: 'S' on a1 is read as the square marker"), std::string::npos) << err;
  args.Format = "fen-s";
  err.clear();
  EXPECT_TRUE(OpenPosition(args, err));
  EXPECT_EQ(err, "");
  EXPECT_EQ(Opened.Squares[0][0].Symbol, 4); // the knight
}

// A wrong position names the file, the line and the column, and shows the line with a mark
// under the place; the column counts characters, not bytes.
TEST_F(EditorSession, PositionErrorsNameThePlace) {
  struct Case {
    bool File;
    std::string Text;
    std::string Place; // the message up to the reader's own words
    std::string Shown; // the two lines under it, "" for none
  } cases[] = {
      {true, "wKe1\nsKe8 xx\n", "line 2, column 6: ", "  sKe8 xx\n       ^\n"},
      {true, "wKe1 sKx8\n", "line 1, column 8: ", "  wKe1 sKx8\n         ^\n"},
      {true, "wKe1\r\nsKe8 xx\r\n", "line 2, column 6: ", "  sKe8 xx\n       ^\n"},
      {false, "wKe1 sKx8", "column 8: ", "  wKe1 sKx8\n         ^\n"},
      {false, "8/8/8/8/8/8/8/'\xC3\xA9'\xC3\xA9j5",
       "column 19: ", "  8/8/8/8/8/8/8/'\xC3\xA9'\xC3\xA9j5\n  " + std::string(18, ' ') + "^\n"},
      {false, "wKe1\tsKx8", "column 8: ", "  wKe1\tsKx8\n  " + std::string(4, ' ') + "\t  ^\n"},
      {false, "", "column 1: ", ""},    // nothing to show under an empty line
      {false, "   ", "column 4: ", ""}, // nor under a blank one
      // Control characters and malformed bytes show as U+FFFD: they cannot steer the terminal.
      {false, "wKe1 \x1B[31m\xFF", "column 6: ", "  wKe1 \xEF\xBF\xBD[31m\xEF\xBF\xBD\n       ^\n"},
  };
  for (const Case& c : cases) {
    const std::string path = Folder + "/bad.txt";
    if (c.File) WriteFile(path, c.Text);
    std::string err;
    EXPECT_FALSE(c.File ? OpenPosition(FileArguments(path), err)
                        : OpenPosition(TextArguments(c.Text), err))
        << c.Text;
    EXPECT_EQ(Opened.Present, 0) << c.Text;
    const std::string head =
        "diagedit: " + (c.File ? path : std::string("--position")) + ": " + c.Place;
    ASSERT_EQ(err.rfind(head, 0), 0u) << c.Text << " gave " << err;
    const size_t end = err.find('\n');
    EXPECT_GT(end, head.size()) << "the reader's words are missing: " << err;
    EXPECT_EQ(err.substr(end + 1), c.Shown) << c.Text;
  }
}

// The name of a file that cannot be opened is shown without its control characters.
TEST_F(EditorSession, FileNamesInMessagesCannotSteerTheTerminal) {
  std::string err;
  EXPECT_FALSE(OpenPosition(FileArguments("\x1B]0;x\x07.txt"), err));
  EXPECT_EQ(err, "diagedit: \xEF\xBF\xBD]0;x\xEF\xBF\xBD.txt: No such file or directory\n");
}

// A diagram saved by the export opens as the board that made it; a damaged one is refused with
// the reader's reason, and so is one whose data files are missing.
TEST_F(EditorSession, SavedDiagramOpensAsItsBoard) {
  const Board made = MixedBoard();
  const uint8_t pcxName[] = {8, 'd', 'i', 'a', 'g', '.', 'P', 'C', 'X'};
  LoadGlyphs(); // as start-up does: the export draws characters with them
  ASSERT_TRUE(ExportDiagram(pcxName, made));
  std::string err;
  ASSERT_TRUE(OpenPosition(FileArguments("diag.PCX"), err)) << err;
  EXPECT_TRUE(SameBoard(Opened.Squares, made));

  std::ifstream in("diag.PCX", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WriteFile("cut.pcx", bytes.substr(0, bytes.size() / 2));
  Opened = OpenedPosition();
  err.clear();
  EXPECT_FALSE(OpenPosition(FileArguments("cut.pcx"), err));
  EXPECT_EQ(Opened.Present, 0);
  EXPECT_EQ(err.rfind("diagedit: cut.pcx: ", 0), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;

  RemoveDataFile("pieces.bit");
  err.clear();
  EXPECT_FALSE(OpenPosition(FileArguments("diag.PCX"), err));
  EXPECT_NE(err.find("pieces.bit"), std::string::npos) << err;
}
