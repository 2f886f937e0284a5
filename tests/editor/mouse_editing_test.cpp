// Presses on the board and the palette in every mode, with the whole screen compared after
// each press and the saved flag checked.
#include "editor/editor_state.h"
#include "editor_harness.h"

namespace {
struct PressCase {
  int X, Y;
  uint8_t Buttons;
  int Row, Column; // the square that changes; -1 for none
  Square After;    // its content afterwards
  int Saved;       // the saved flag afterwards
  const char* What;
};

constexpr Square King = {0, 0, 0, 0};
constexpr Square Empty = {3, 0, 0, 0};
} // namespace

TEST_F(EditorSession, PiecePressesOnTheBoardEdges) {
  const PressCase cases[] = {
      {319, 319, 1, 0, 7, King, 0, "x 319, y 319: h1"},
      {319, 319, 2, 0, 7, Empty, 0, "right press clears h1"},
      {0, 0, 1, 7, 0, King, 0, "x 0, y 0: a8"},
      {320, 100, 1, -1, -1, {}, 0, "x 320 is off the board"},
      {100, 320, 1, -1, -1, {}, 0, "y 320 is off the board"},
      {161, 121, 3, 4, 4, King, 0, "both buttons: a left press on e5"},
      {200, 280, 1, 0, 5, King, 0, "f1"},
      {201, 281, 2, 0, 5, Empty, 0, "other press on f1"},
  };
  for (const PressCase& c : cases) {
    Press(c.X, c.Y, c.Buttons);
    Expect(c.What, [c](Look& look) {
      if (c.Row >= 0) look.Squares[c.Row][c.Column] = c.After;
    });
    Call([c] { EXPECT_EQ(Editor.Saved, c.Saved) << c.What; });
  }
  Key(keys::AltB);
  Key('j');
  Run();
}

TEST_F(EditorSession, PalettePressesSelectThePieceInPieceModesOnly) {
  struct Case {
    int X, Y;
    uint8_t Buttons;
    int Piece;
    const char* What;
  } cases[] = {
      {579, 20, 1, 0, "x 579, y 20: king"},      {618, 259, 1, 5, "x 618, y 259: pawn"},
      {600, 260, 1, 5, "y 260 selects nothing"}, {619, 100, 1, 5, "x 619 selects nothing"},
      {578, 100, 1, 5, "x 578 selects nothing"}, {600, 180, 2, 5, "right press does nothing"},
      {600, 179, 1, 3, "y 179: bishop"},         {600, 180, 1, 4, "y 180: knight"},
  };
  const char letters[] = "KDTLSB";
  for (const Case& c : cases) {
    Press(c.X, c.Y, c.Buttons);
    Expect(c.What, [c, letters](Look& look) {
      look.Piece = uint8_t(c.Piece);
      look.Line = std::string(1, letters[c.Piece]);
    });
    Call([c] {
      EXPECT_EQ(Editor.CurPiece, c.Piece) << c.What;
      EXPECT_EQ(Editor.Saved, 1) << c.What;
    });
  }
  // A knight is placed with the palette's choice, in neutral and turned once.
  Key(keys::AltN);
  Key(keys::AltD);
  Press(100, 100);
  Expect("neutral knight turned once on c6", [](Look& look) {
    look.Mode = 1, look.Color = 1, look.Rotation = 1;
    look.Squares[5][2] = {1, 1, 4, 0};
  });
  // In letter and mark mode the palette does not react.
  Key(keys::AltZ);
  Press(600, 30);
  Expect("letter mode: palette ignored",
         [](Look& look) { look.Mode = 3, look.Line = std::string(1, '\0'); });
  Key(keys::AltM);
  Press(600, 30);
  Expect("mark mode: palette ignored", [](Look& look) { look.Mode = 4; });
  Call([] { EXPECT_EQ(Editor.CurPiece, 4); });
  Key(keys::AltB);
  Key('J');
  Run();
}

// The palette choice replaces the first character of the command line: K e 4, then the knight,
// then Enter places a knight on e4.
TEST_F(EditorSession, PalettePressRewritesTheCommandLetter) {
  Type("e4");
  Press(600, 190);
  Expect("S e 4", [](Look& look) { look.Piece = 4, look.Line = "Se4"; });
  Key(keys::Enter);
  Expect("knight on e4", [](Look& look) { look.Squares[3][4] = {0, 0, 4, 0}; });
  // With an empty line the palette leaves the line empty.
  Key(keys::Backspace); // S, blank: the 4 is no file
  Key(keys::Backspace); // S alone, cursor on it
  Key(keys::Del);
  Press(600, 30);
  Expect("empty line stays empty", [](Look& look) { look.Piece = 0, look.Line = ""; });
  Call([] { EXPECT_EQ(Editor.InputLine.Length(), 0); });
  Key(keys::AltB);
  Key('j');
  Run();
}

TEST_F(EditorSession, LetterAndMarkPresses) {
  Key(keys::AltZ);
  Press(41, 281); // b1 before any character: the content of an empty square
  Expect("letter mode, no character yet",
         [](Look& look) { look.Mode = 3, look.Line = std::string(1, '\0'); });
  Call([] {
    EXPECT_EQ(Editor.Saved, 0) << "an unchanged square still counts";
    EXPECT_EQ(Diagram[0][1].Color, 3);
    EXPECT_EQ(Diagram[0][1].Symbol, 0);
  });
  Key(keys::AltD); // the rotation is stored with a letter, though never shown
  Type("q");
  Press(81, 281);
  Expect("q on c1", [](Look& look) {
    look.Rotation = 1, look.Line = "q";
    look.Squares[0][2] = {3, 1, 'q', 0};
  });
  Call([] { EXPECT_EQ(Diagram[0][2].Rotation, 1) << "a press stores the rotation too"; });
  Press(81, 281, 2);
  Expect("c1 cleared", [](Look& look) { look.Squares[0][2] = Empty; });

  Key(keys::AltW);
  Press(81, 281);
  Expect("king turned once on c1", [](Look& look) {
    look.Mode = 0, look.Line = "K";
    look.Squares[0][2] = {0, 1, 0, 0};
  });
  Key(keys::AltM);
  Press(81, 281);
  Expect("c1 marked", [](Look& look) {
    look.Mode = 4, look.Line = std::string(1, '\0');
    look.Squares[0][2].Marked = 1;
  });
  Press(120, 281);
  Expect("d1 marked", [](Look& look) { look.Squares[0][3].Marked = 1; });
  Key(keys::AltW);
  Press(81, 281, 2);
  Expect("the mark stays when the piece goes", [](Look& look) {
    look.Mode = 0, look.Line = "K";
    look.Squares[0][2] = {3, 0, 0, 1};
  });
  Key(keys::AltM);
  Press(81, 281, 2);
  Expect("c1 unmarked", [](Look& look) {
    look.Mode = 4, look.Line = std::string(1, '\0');
    look.Squares[0][2].Marked = 0;
  });
  Key(keys::AltB);
  Key('j');
  Run();
}
