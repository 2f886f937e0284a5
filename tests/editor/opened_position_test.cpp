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
      {dir + "/missing.txt",
       "diagedit: " + dir + "/missing.txt: die Datei oder der Ordner fehlt\n"},
      {dir, "diagedit: " + dir + ": ist ein Ordner\n"},
      {dir + "/text.pcx", "diagedit: " + dir + "/text.pcx: kein PCX-Bild\n"},
      {dir + "/nul.txt",
       "diagedit: " + dir +
           "/nul.txt: weder ein Stellungstext noch ein gespeichertes Diagramm (PCX)\n"},
      // The place of the first byte that is not UTF-8, in characters, and the byte.
      {dir + "/latin1.txt",
       "diagedit: " + dir +
           "/latin1.txt: Zeile 2, Spalte 10: das Byte 0xE9 ist kein UTF-8-Text "
           "(die Datei muss UTF-8 sein)\n  sKe8 ch8 \xEF\xBF\xBD\n           ^\n"},
      {dir + "/latin1-fen.txt",
       "diagedit: " + dir +
           "/latin1-fen.txt: Zeile 1, Spalte 18: das Byte 0xE9 ist kein "
           "UTF-8-Text (die Datei muss UTF-8 sein)\n  8/8/8/8/8/8/8/'\xC3\xA9'"
           "\xEF\xBF\xBD w\n" +
           std::string(19, ' ') + "^\n"},
      {dir + "/utf16.txt",
       "diagedit: " + dir + "/utf16.txt: UTF-16-Text (ein Stellungstext wird als UTF-8 gelesen)\n"},
      {dir + "/huge.txt",
       "diagedit: " + dir +
           "/huge.txt: zu groß für eine Stellung oder ein gespeichertes Diagramm\n"},
      // A position typed without --position names no file; the message says what was meant.
      {"wKe1 sKe8",
       "diagedit: wKe1 sKe8: die Datei oder der Ordner fehlt\n"
       "diagedit: eine Stellung als Text braucht --position: diagedit --position 'wKe1 sKe8'\n"},
      {"8/8/8/4k3/8/8/8/4K3",
       "diagedit: 8/8/8/4k3/8/8/8/4K3: die Datei oder der Ordner fehlt\n"
       "diagedit: eine Stellung als Text braucht --position: diagedit --position "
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
      EXPECT_NE(err.find("Hinweis: das Diagramm zeigt nicht: der Autor A. Composer"),
                std::string::npos)
          << err;
    }
  }
  std::string err;
  EditorArguments args = TextArguments("8/8/8/8/8/8/8/S3K3");
  Opened = OpenedPosition();
  EXPECT_TRUE(OpenPosition(args, err));
  EXPECT_NE(err.find("Warnung: 'S' auf a1 wird als Feldmarkierung gelesen"), std::string::npos)
      << err;
  args.Format = "fen-s";
  err.clear();
  EXPECT_TRUE(OpenPosition(args, err));
  EXPECT_EQ(err, "");
  EXPECT_EQ(Opened.Squares[0][0].Symbol, 4); // the knight
}

// A wrong position names the file, the line and the column, says what is wrong in German and
// shows the line with a mark under the place; the column counts characters, not bytes. The
// cases go through the readers of every notation.
TEST_F(EditorSession, PositionErrorsNameThePlace) {
  struct Case {
    bool File;
    std::string Text;
    std::string Said;  // the message after the file's name
    std::string Shown; // the two lines under it, "" for none
  } cases[] = {
      {true, "wKe1\nsKe8 xx\n",
       "Zeile 2, Spalte 6: 'x' gefunden, erwartet: eine Farbe (w, s oder n)",
       "  sKe8 xx\n       ^\n"},
      {true, "wKe1 sKx8\n",
       "Zeile 1, Spalte 8: 'x8' gefunden, erwartet: ein Feld (a1 bis h8) oder eine Drehung (R, U "
       "oder L)",
       "  wKe1 sKx8\n         ^\n"},
      {true, "wKe1\r\nsKe8 xx\r\n",
       "Zeile 2, Spalte 6: 'x' gefunden, erwartet: eine Farbe (w, s oder n)",
       "  sKe8 xx\n       ^\n"},
      {false, "wKe1 sKx8",
       "Spalte 8: 'x8' gefunden, erwartet: ein Feld (a1 bis h8) oder eine Drehung (R, U oder L)",
       "  wKe1 sKx8\n         ^\n"},
      {false, "8/8/8/8/8/8/8/'\xC3\xA9'\xC3\xA9j5",
       "Spalte 19: 'j' gefunden, erwartet: eine Figur (K Q R B N P oder k q r b n p), eine "
       "Ziffer 1 bis 8 f\xC3\xBCr leere Felder, 'c f\xC3\xBCr ein Zeichen oder '/'",
       "  8/8/8/8/8/8/8/'\xC3\xA9'\xC3\xA9j5\n  " + std::string(18, ' ') + "^\n"},
      {false, "wKe1\tsKx8",
       "Spalte 8: 'x8' gefunden, erwartet: ein Feld (a1 bis h8) oder eine Drehung (R, U oder L)",
       "  wKe1\tsKx8\n  " + std::string(4, ' ') + "\t  ^\n"},
      // nothing to show under an empty line, nor under a blank one
      {false, "", "Spalte 1: der Text ist leer, erwartet: eine Fairy-FEN oder eine Figurenliste",
       ""},
      {false, "   ", "Spalte 4: der Text ist leer, erwartet: eine Fairy-FEN oder eine Figurenliste",
       ""},
      // Control characters and malformed bytes show as U+FFFD: they cannot steer the terminal.
      {false, "wKe1 \x1B[31m\xFF", "Spalte 6: U+001B gefunden, erwartet: eine Farbe (w, s oder n)",
       "  wKe1 \xEF\xBF\xBD[31m\xEF\xBF\xBD\n       ^\n"},
      // The words that a message quotes from the text are put into German with it.
      {false, "8/8/8/8/8/8/8/4K3 w - - 0 1 x",
       "Spalte 29: 'x' nach dem Brett gefunden, erwartet: das Textende oder die Erweiterung {...}",
       "  8/8/8/8/8/8/8/4K3 w - - 0 1 x\n  " + std::string(28, ' ') + "^\n"},
      {false, "8/8/8/8/8/8/8/4K3 {marks=",
       "Spalte 26: das Textende gefunden, erwartet: ein Feld (a1 bis h8)",
       "  8/8/8/8/8/8/8/4K3 {marks=\n  " + std::string(25, ' ') + "^\n"},
      {false, "8/8/8/8/8/8/8/9", "Spalte 15: die 1. Reihe hat 9 statt 8 Felder",
       "  8/8/8/8/8/8/8/9\n  " + std::string(14, ' ') + "^\n"},
      {false, "wKe1 sKe8 (2+2)", "Spalte 11: die Steinzahl gibt 2+2 an, die Liste hat aber 1+1",
       "  wKe1 sKe8 (2+2)\n  " + std::string(10, ' ') + "^\n"},
      {false, "wKe1 sKe8 wQd1",
       "Spalte 12: 'Q' nach der Farbe gefunden, erwartet: ein Figurenbuchstabe (K, D, T, L, S "
       "oder B): der deutsche Buchstabe der Dame ist D",
       "  wKe1 sKe8 wQd1\n  " + std::string(11, ' ') + "^\n"},
      {false, "White: Ke1 Xa2; Black: Ke8",
       "Spalte 12: 'X' gefunden, erwartet: ein Figurenbuchstabe (K, Q, R, B, N oder P) oder ein "
       "Feld",
       "  White: Ke1 Xa2; Black: Ke8\n  " + std::string(11, ' ') + "^\n"},
      {true, "beginproblem\npieces white ke1 black ke8 xyz\nendproblem\n",
       "Zeile 2, Spalte 28: 'xyz' bei den Figuren gefunden, erwartet: eine Farbe (white, black "
       "oder neutral), eine Figur und ihre Felder oder ein Befehl",
       "  pieces white ke1 black ke8 xyz\n  " + std::string(27, ' ') + "^\n"},
      {true, "\\begin{diagram}\n\\pieces{wKe1, sKe9}\n\\end{diagram}\n",
       "Zeile 2, Spalte 17: 'e9' gefunden, erwartet: ein Feld (a1 bis h8) oder eine Drehung (R, U "
       "oder L)",
       "  \\pieces{wKe1, sKe9}\n  " + std::string(16, ' ') + "^\n"},
      {true, "[Event \"x\"]\n\n1. e4 *\n",
       "Zeile 1, Spalte 1: die Partie hat kein FEN-Tag: sie beginnt in der Grundstellung, und "
       "ihre Z\xC3\xBCge werden hier nicht ausgef\xC3\xBChrt, erwartet: [FEN \"...\"]",
       "  [Event \"x\"]\n  ^\n"},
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
        "diagedit: " + (c.File ? path : std::string("Stellungstext")) + ": " + c.Said + "\n";
    EXPECT_EQ(err.substr(0, err.find('\n') + 1), head) << c.Text;
    EXPECT_EQ(err.substr(err.find('\n') + 1), c.Shown) << c.Text;
  }
}

// The name of a file that cannot be opened is shown without its control characters.
TEST_F(EditorSession, FileNamesInMessagesCannotSteerTheTerminal) {
  std::string err;
  EXPECT_FALSE(OpenPosition(FileArguments("\x1B]0;x\x07.txt"), err));
  EXPECT_EQ(err, "diagedit: \xEF\xBF\xBD]0;x\xEF\xBF\xBD.txt: die Datei oder der Ordner fehlt\n");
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
