// Start screen, menu selection by press and by Alt hot key, and quitting with nothing to save.
#include "editor/editor_state.h"
#include "editor/main_loop.h"
#include "editor_harness.h"
#include "input/events.h"
#include "platform/files/dos_files.h"

#include <cerrno>
#include <cstring>

namespace {
bool SameTable(const HandlerTable& a, const HandlerTable& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

TEST_F(EditorSession, StartScreenAndStateThenQuitEndsAtOnce) {
  Expect("start screen");
  Call([] {
    EXPECT_EQ(Editor.Mode, 0);
    EXPECT_EQ(Editor.CurColor, 0);
    EXPECT_EQ(Editor.CurPiece, 0);
    EXPECT_EQ(Editor.CurRotation, 0);
    EXPECT_EQ(Editor.InputLine.Length(), 1);
    EXPECT_EQ(Editor.InputLine[1], 'K');
    EXPECT_EQ(Editor.CursorPos, 2);
    EXPECT_EQ(Editor.Saved, 1);
    EXPECT_EQ(Editor.RedrawRow, -1);
    EXPECT_TRUE(SameTable(ActiveHandlers, PieceModeHandlers));
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        EXPECT_EQ(std::memcmp(&Diagram[r][c], &EmptySquare, sizeof(Square)), 0);
  });
  Key(keys::AltB);
  Run();
  EXPECT_FALSE(HeadlessDisplayOpen()) << "the text mode is set at the end";
}

// Presses around the menu's hit bounds, each followed by a check of mode, colour and screen.
TEST_F(EditorSession, MenuPressesSelectWithinTheHitBoundsOnly) {
  struct Case {
    int X, Y;
    uint8_t Buttons;
    int Mode; // expected afterwards
    const char* What;
  } cases[] = {
      {450, 50, 1, 1, "y 50: neutral"},
      {559, 70, 1, 1, "x 559 selects nothing"},
      {398, 70, 1, 1, "x 398 selects nothing"},
      {399, 79, 1, 2, "x 399, y 79: black"},
      {558, 80, 2, 3, "x 558, y 80, right button: letter"},
      {450, 19, 1, 3, "y 19 selects nothing"},
      {450, 180, 1, 3, "y 180 selects nothing"},
      {450, 100, 1, 4, "y 100: mark"},
      {450, 20, 1, 0, "y 20: white"},
      {450, 30, 1, 0, "white again: one frame"},
  };
  for (const Case& c : cases) {
    Press(c.X, c.Y, c.Buttons);
    Expect(c.What, [c](Look& look) {
      look.Mode = c.Mode;
      if (c.Mode < 3) look.Color = uint8_t(c.Mode);
      // Selecting a mode resets the line: the piece letter in a piece mode, blank otherwise.
      look.Line = c.Mode < 3 ? "K" : std::string(1, '\0');
    });
    Call([c] {
      EXPECT_EQ(Editor.Mode, c.Mode) << c.What;
      EXPECT_EQ(Editor.Saved, 1) << c.What;
    });
  }
  // Rotate through the menu (y 120..139), then quit at its last selecting pixel.
  Press(500, 139);
  Expect("rotated once", [](Look& look) { look.Rotation = 1; });
  LastPress(558, 179);
  Run();
  EXPECT_EQ(Editor.QuitRequested, 1);
}

TEST_F(EditorSession, HotKeysSelectItems) {
  struct Case {
    uint16_t Key;
    const char* What;
    std::function<void(Look&)> Change;
  } cases[] = {
      {keys::AltN, "Alt+N neutral", [](Look& l) { l.Mode = 1, l.Color = 1; }},
      {keys::AltD, "Alt+D rotates", [](Look& l) { l.Rotation = 1; }},
      {keys::AltS, "Alt+S black", [](Look& l) { l.Mode = 2, l.Color = 2; }},
      {keys::AltD, "Alt+D twice", [](Look& l) { l.Rotation = 2; }},
      {keys::AltZ, "Alt+Z letter", [](Look& l) { l.Mode = 3, l.Line = std::string(1, '\0'); }},
      {keys::AltD, "Alt+D three", [](Look& l) { l.Rotation = 3; }},
      {keys::AltM, "Alt+M mark", [](Look& l) { l.Mode = 4; }},
      {keys::AltD, "Alt+D four: back", [](Look& l) { l.Rotation = 0; }},
      {keys::AltW, "Alt+W white", [](Look& l) { l.Mode = 0, l.Color = 0, l.Line = "K"; }},
      {keys::AltW, "Alt+W again", nullptr},
  };
  for (const Case& c : cases) {
    Key(c.Key);
    Expect(c.What, c.Change);
  }
  // A key word with the same character byte but another scan code is no hot key.
  Key(0x1200);
  Expect("an unknown extended key changes nothing");
  Call([] {
    EXPECT_EQ(Editor.Mode, 0);
    EXPECT_TRUE(SameTable(ActiveHandlers, PieceModeHandlers));
  });
  Key(keys::AltZ);
  Call([] { EXPECT_TRUE(SameTable(ActiveHandlers, LetterModeHandlers)); });
  Key(keys::AltM);
  Call([] { EXPECT_TRUE(SameTable(ActiveHandlers, MarkModeHandlers)); });
  Key(keys::AltD);
  Call([] {
    EXPECT_TRUE(SameTable(ActiveHandlers, MarkModeHandlers)) << "rotate keeps the mode";
    EXPECT_EQ(Editor.Mode, 4);
  });
  Key(keys::AltB);
  Run();
}

// Without small.bit the screen shows plain squares and empty palette cells; each missing data
// file is noted once on standard error.
TEST_F(EditorSession, MissingDataFilesAreNotedAndLeaveImagesBlank) {
  RemoveDataFile("small.bit");
  RemoveDataFile("bigfont.fon");
  Want.BlankImages = true;
  Expect("blank images");
  Key(keys::AltB);
  testing::internal::CaptureStderr();
  Run();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("diagedit: small.bit fehlt im aktuellen Ordner"), std::string::npos) << err;
  EXPECT_NE(err.find("diagedit: bigfont.fon fehlt im aktuellen Ordner"), std::string::npos) << err;
  EXPECT_EQ(err.find("pieces.bit"), std::string::npos) << err;
}

// A data file that is there but cannot be read is noted with the system's reason, not as
// missing.
TEST_F(EditorSession, ADataFileThatCannotBeReadIsNotedWithItsReason) {
  PlanFileFault(FileCallRead, EIO); // the first read: small.bit's
  Key(keys::AltB);
  testing::internal::CaptureStderr();
  Run();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("diagedit: small.bit l\xC3\xA4sst sich nicht lesen: Ein-/Ausgabefehler; "
                     "Brett und Palette ohne Bilder"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("fehlt"), std::string::npos) << err;
}

// Every drawing routine hides the pointer while it draws: with the pointer standing on the
// area being drawn, the picture must be intact once the pointer has moved away again. (The
// other sessions keep the pointer parked in a corner that nothing draws on.) A press does not
// move the pointer, so a press on the menu draws with the pointer left on the palette.
TEST_F(EditorSession, DrawingUnderThePointerLeavesThePictureIntact) {
  struct Case {
    int X, Y; // where the pointer stands while the input arrives
    std::function<void()> Input;
    std::function<void(Look&)> Change;
    const char* What;
  } cases[] = {
      {165, 165, [this] { Type("e4"), Key(keys::Enter); },
       [](Look& l) {
         l.Line = "Ke4", l.Squares[3][4] = {0, 0, 0, 0};
       },
       "board square e4"},
      {405, 245, [this] { Key(keys::Home), Type("s"); },
       [](Look& l) { l.Line = "Se4", l.Piece = 4; }, "command field"},
      {590, 30, [this] { Key(keys::Home), Type("d"); },
       [](Look& l) { l.Line = "De4", l.Piece = 1; }, "palette redrawn by the filter"},
      {590, 70, [this] { Press(450, 130); }, [](Look& l) { l.Rotation = 1; },
       "palette redrawn after rotate"},
      {398, 30, [this] { Key(keys::AltN); }, [](Look& l) { l.Mode = 1, l.Color = 1, l.Line = "D"; },
       "selection frame moved"},
      {404, 256, [this] { Ticks(9); }, [](Look& l) { l.LineUnderline = 1; }, "blinking underline"},
      {5, 345, [this] { Key(keys::AltP), Type("ab"); },
       [](Look& l) { l.Prompt = true, l.PromptLine = "ab"; }, "prompt opened"},
      {5, 345, [this] { Key(keys::Esc); },
       [](Look& l) { l.Prompt = false, l.PromptLine = "", l.LineUnderline = 0; }, "prompt closed"},
      {385, 300, [this] { Key(keys::AltB); }, [](Look& l) { l.Confirm = true; },
       "confirmation opened"},
      {385, 300, [this] { Type("n"); }, [](Look& l) { l.Confirm = false; }, "confirmation closed"},
      {398, 45, [this] { Key(keys::AltB), Type("n"); }, nullptr,
       "menu redrawn under the selection frame"},
  };
  for (const Case& c : cases) {
    MovePointer(c.X, c.Y);
    c.Input();
    MovePointer(639, 479);
    Expect(c.What, c.Change);
    // The arrow's tip, in colour 0, follows only a shown pointer.
    Call([c] { EXPECT_EQ(ScreenPixel(639, 479), 0) << c.What << ": the pointer is shown"; });
  }
  Key(keys::AltB);
  Key('j');
  Run();
}
