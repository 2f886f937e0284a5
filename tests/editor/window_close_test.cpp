// Closing the window in each state of the editor: in a mode it is "Beenden"; in the file-name
// prompt it closes the prompt as Esc does and then quits as "Beenden" does, so the question
// comes; while the question stands it changes nothing and is answered with it. Also the symbols
// of the bytes below 20h (section sign, pilcrow) as letters and in a saved file's name.
#include "editor/editor_state.h"
#include "editor/main_loop.h"
#include "editor_harness.h"
#include "input/events.h"
#include "platform/hosts/close_request.h"

#include <cstring>
#include <sys/stat.h>

namespace {
constexpr uint16_t Section = 0x0415; // Shift+3 on a German keyboard
constexpr uint16_t Pilcrow = 0x1314; // AltGr+R on a German keyboard

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string LineText() {
  return std::string(reinterpret_cast<const char*>(Editor.InputLine.Ptr()) + 1,
                     Editor.InputLine.Length());
}
} // namespace

// Nothing changed since the start: closing ends the editor at once, as "Beenden" does.
TEST_F(EditorSession, CloseWithNothingToSaveEndsAtOnce) {
  Expect("start screen");
  Close();
  Run();
  EXPECT_EQ(Editor.QuitRequested, 1);
  EXPECT_FALSE(HeadlessDisplayOpen());
}

// A change, then closing: the question; "Nein" goes on editing, and the request is answered: it
// does not come back. A close while the question stands leaves it standing.
TEST_F(EditorSession, CloseWithUnsavedChangesAsksOnce) {
  Press(100, 100);
  Want.Squares[5][2] = {0, 0, 0, 0};
  Close();
  Expect("the question", [](Look& l) { l.Confirm = true; });
  Close();
  Key('x');
  Ticks(3);
  Expect("a close while it asks changes nothing");
  Call([] {
    EXPECT_EQ(Editor.QuitRequested, 1);
    EXPECT_FALSE(CloseRequestPending());
  });
  Key('n');
  Ticks(3);
  Press(140, 140);
  Expect("Nein: editing goes on, no second question", [](Look& l) {
    l.Confirm = false;
    l.Squares[4][3] = {0, 0, 0, 0};
  });
  Call([] { EXPECT_EQ(Editor.QuitRequested, 0); });
  Close();
  Expect("closing again asks again", [](Look& l) { l.Confirm = true; });
  Key('j');
  Run();
  EXPECT_EQ(Editor.QuitRequested, 1);
}

// In the prompt a typed Alt+B does nothing, but closing the window closes the prompt as Esc
// does (nothing saved, the command line as it was) and then asks, since a cancelled prompt
// counts as a change.
TEST_F(EditorSession, CloseInThePromptIsEscThenBeenden) {
  Type("e4");
  Key(keys::AltP);
  Type("name");
  Key(keys::AltB);
  Expect("prompt with the name; Alt+B did nothing", [](Look& l) {
    l.Line = "Ke4";
    l.Prompt = true;
    l.PromptLine = "name";
  });
  Call([] { EXPECT_EQ(Editor.QuitRequested, 0); });
  Close();
  Expect("the prompt closed, the question asks", [](Look& l) {
    l.Prompt = false;
    l.PromptLine = "";
    l.Confirm = true;
  });
  Call([this] {
    EXPECT_FALSE(FileExists(Folder + "/name.PCX"));
    EXPECT_EQ(Editor.Saved, 0);
    EXPECT_EQ(Editor.Cancelled, 1);
    EXPECT_EQ(Editor.FileNameEntry, 0);
    EXPECT_EQ(Editor.FieldX, 399);
    EXPECT_EQ(Editor.FieldY, 240);
    EXPECT_TRUE(std::memcmp(&ActiveHandlers, &PieceModeHandlers, sizeof ActiveHandlers) == 0);
  });
  Key('n');
  Expect("Nein: back in piece mode", [](Look& l) { l.Confirm = false; });
  Call([] {
    EXPECT_EQ(LineText(), "Ke4");
    EXPECT_EQ(Editor.CursorPos, 3);
    EXPECT_EQ(Editor.QuitRequested, 0);
  });
  // The command line goes on where it was.
  Key(keys::Enter);
  Expect("king on e4", [](Look& l) { l.Squares[3][4] = {0, 0, 0, 0}; });
  // Closing in the prompt with the diagram saved before asks all the same: Esc made it unsaved.
  Key(keys::AltP);
  Type("saved");
  Key(keys::Enter);
  Key(keys::AltP);
  Close();
  Expect("closed in the prompt after a save: the question", [](Look& l) { l.Confirm = true; });
  Call([this] { EXPECT_TRUE(FileExists(Folder + "/saved.PCX")); });
  Key('J');
  Run();
  EXPECT_EQ(Editor.QuitRequested, 1);
  EXPECT_FALSE(HeadlessDisplayOpen());
}

// Enter that saves, then a close: the prompt has ended by the save, and with the diagram saved
// the close ends the editor at once.
TEST_F(EditorSession, CloseRightAfterASaveEndsAtOnce) {
  Press(100, 100);
  Key(keys::AltP);
  Type("d");
  Key(keys::Enter);
  Close();
  Run();
  EXPECT_TRUE(FileExists(Folder + "/d.PCX"));
  EXPECT_EQ(Editor.Saved, 1);
  EXPECT_EQ(Editor.QuitRequested, 1);
}

// The section sign and the pilcrow are letters like any other, and they make a file name that
// reaches the file system as UTF-8.
TEST_F(EditorSession, SectionSignAndPilcrowAsLettersAndInAFileName) {
  Key(keys::AltZ);
  Key(Section);
  Type("c3");
  Key(keys::Enter);
  Key(keys::Home);
  Key(Pilcrow);
  Type("d4");
  Key(keys::Enter);
  Expect("section sign on c3, pilcrow on d4", [](Look& l) {
    l.Mode = 3;
    l.Line = "\x14"
             "d4";
    l.Squares[2][2] = {3, 0, 0x15, 0};
    l.Squares[3][3] = {3, 0, 0x14, 0};
  });
  Key(keys::AltP);
  Key(Section);
  Type("1");
  Key(Pilcrow);
  Expect("the name in the prompt", [](Look& l) {
    l.Prompt = true;
    l.PromptLine = "\x15"
                   "1\x14";
  });
  Key(keys::Enter);
  Expect("saved", [](Look& l) {
    l.Prompt = false;
    l.PromptLine = "";
  });
  Call([this] {
    EXPECT_EQ(Editor.Saved, 1);
    EXPECT_TRUE(FileExists(Folder + "/§1¶.PCX"));
    EXPECT_EQ(Diagram[2][2].Symbol, 0x15);
    EXPECT_EQ(Diagram[3][3].Symbol, 0x14);
  });
  Key(keys::AltB);
  Run();
}
