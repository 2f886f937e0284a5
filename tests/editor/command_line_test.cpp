// The command line: typed square commands, the filter, the editing keys and the blinking
// underline, each step checked against the line, the cursor position and the whole screen.
#include "editor/editor_state.h"
#include "editor_harness.h"

namespace {
struct LineCase {
  std::vector<uint16_t> Keys;
  std::string Line;                  // expected line bytes afterwards
  int Cursor;                        // expected cursor position
  std::function<void(Look&)> Change; // further expected changes (board, palette, mode)
  const char* What;
};

const std::string Blank(1, '\0');
} // namespace

class CommandLine : public EditorSession {
protected:
  // Each case: its keys, then the expected line, cursor and screen.
  void Cases(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
      for (uint16_t k : c.Keys)
        Key(k);
      Expect(c.What, [c](Look& look) {
        look.Line = c.Line;
        if (c.Change) c.Change(look);
      });
      Call([c] {
        const std::string line(reinterpret_cast<const char*>(Editor.InputLine.Ptr()) + 1,
                               Editor.InputLine.Length());
        EXPECT_EQ(line, c.Line) << c.What;
        EXPECT_EQ(Editor.CursorPos, c.Cursor) << c.What;
      });
    }
  }
};

TEST_F(CommandLine, PieceCommands) {
  using namespace keys;
  Cases({
      {{}, "K", 2, nullptr, "start state"},
      {{'e'}, "Ke", 3, nullptr, "file e"},
      {{'4'}, "Ke4", 3, nullptr, "rank 4"},
      {{Enter},
       "Ke4",
       2,
       [](Look& l) {
         l.Squares[3][4] = {0, 0, 0, 0};
       },
       "king on e4"},
      {{'d'}, "Kd4", 3, nullptr, "file d replaces e"},
      {{Enter},
       "Kd4",
       2,
       [](Look& l) {
         l.Squares[3][3] = {0, 0, 0, 0};
       },
       "king on d4"},
      {{Home}, "Kd4", 1, nullptr, "Home"},
      {{'s'}, "Sd4", 2, [](Look& l) { l.Piece = 4; }, "s selects the knight"},
      {{'x'}, "S" + Blank + "4", 2, nullptr, "x is no file: blanked"},
      {{Enter}, "S" + Blank + "4", 2, nullptr, "incomplete: Enter does nothing"},
      {{'H'}, "Sh4", 3, nullptr, "capital H is stored lower case"},
      {{'0'}, "Sh" + Blank, 3, nullptr, "rank 0 refused"},
      {{'9'}, "Sh" + Blank, 3, nullptr, "rank 9 refused"},
      {{Enter}, "Sh" + Blank, 3, nullptr, "blank rank: Enter does nothing"},
      {{'8'}, "Sh8", 3, nullptr, "rank 8 accepted"},
      {{'1'}, "Sh1", 3, nullptr, "rank 1 replaces 8; the cursor stays on 3"},
      {{Enter},
       "Sh1",
       2,
       [](Look& l) {
         l.Squares[0][7] = {0, 0, 4, 0};
       },
       "knight on h1"},
      {{Home, 'q'}, "Sh1", 2, nullptr, "q is no piece: the current letter stays"},
      {{Right, Right, Right}, "Sh1", 3, nullptr, "Right stops at 3"},
      {{Home, Left}, "Sh1", 1, nullptr, "Left at position 1 does nothing"},
      {{Backspace}, "Sh1", 1, nullptr, "Backspace at position 1 does nothing"},
      {{End}, "Sh1", 3, nullptr, "End: behind the line, pulled back to 3"},
      {{Del}, "Sh", 3, nullptr, "Del on the rank"},
      {{Del}, "Sh", 3, nullptr, "Del behind the last character does nothing"},
      {{Esc}, "S", 1, nullptr, "Esc: the piece letter alone"},
      {{End, Backspace}, "", 1, nullptr, "Backspace empties the one-character line"},
      {{'b'}, "B", 2, [](Look& l) { l.Piece = 5; }, "the next character is a piece letter"},
  });
  Key(keys::AltB);
  Key('j');
  Run();
}

TEST_F(CommandLine, LetterAndMarkCommands) {
  using namespace keys;
  Cases({
      {{AltZ}, Blank, 1, [](Look& l) { l.Mode = 3; }, "letter mode: blank line"},
      {{'x'}, "x", 2, nullptr, "lower-case x kept"},
      {{'b', '2', Enter},
       "xb2",
       2,
       [](Look& l) {
         l.Squares[1][1] = {3, 0, 'x', 0};
       },
       "x on b2"},
      {{Home, '\t'}, "\tb2", 2, nullptr, "any character is a letter"},
      {{Esc}, Blank, 1, nullptr, "Esc forgets the letter"},
      {{AltM}, Blank, 2, [](Look& l) { l.Mode = 4; }, "mark mode: cursor on 2"},
      {{Home}, Blank, 2, nullptr, "Home cannot reach position 1"},
      {{Left}, Blank, 2, nullptr, "Left cannot reach position 1"},
      {{'g', '7'}, Blank + "g7", 3, nullptr, "g7"},
      {{Home}, Blank + "g7", 2, nullptr, "Home goes to 2"},
      {{Enter}, Blank + "g7", 2, [](Look& l) { l.Squares[6][6].Marked = 1; }, "g7 marked"},
      {{Esc}, Blank, 2, nullptr, "Esc in mark mode"},
  });
  Call([] { EXPECT_EQ(Editor.CurLetter, 0); });
  Key(keys::AltB);
  Key('n');
  Key(keys::AltB);
  Key('j');
  Run();
}

// The underline appears after nine tick events under the cursor's cell, vanishes after nine
// more, and a redraw of the field removes it.
TEST_F(EditorSession, UnderlineBlinksEveryNineTicks) {
  Ticks(8);
  Expect("eight ticks: no underline yet");
  Ticks(1);
  Expect("ninth tick: underline under position 2", [](Look& l) { l.LineUnderline = 2; });
  Ticks(9);
  Expect("gone again", [](Look& l) { l.LineUnderline = 0; });
  Ticks(9);
  Key('e');
  Expect("typing redraws the field without it", [](Look& l) { l.Line = "Ke"; });
  Ticks(9);
  Expect("back under position 3", [](Look& l) { l.LineUnderline = 3; });
  Key(keys::AltB);
  Run();
}
