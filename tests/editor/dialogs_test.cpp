// The file-name prompt and the quit confirmation: saving, cancelling, a failed save, the keys
// and presses the prompt ignores, and every answer zone of the confirmation.
#include "editor/editor_state.h"
#include "editor/main_loop.h"
#include "editor_harness.h"
#include "input/events.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {
bool SameTable(const HandlerTable& a, const HandlerTable& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string LineText() {
  return std::string(reinterpret_cast<const char*>(Editor.InputLine.Ptr()) + 1,
                     Editor.InputLine.Length());
}

// The size of a PCX image as Pillow reads it, or "" when it cannot.
std::string PillowSize(const std::string& path) {
  const std::string cmd = "/usr/bin/python3 -c \"import sys; from PIL import Image; "
                          "im = Image.open(sys.argv[1]); print(im.size[0], im.size[1])\" '" +
                          path + "' 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return "";
  char buffer[64] = {};
  const bool got = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
  pclose(pipe);
  return got ? std::string(buffer) : "";
}
} // namespace

// Save, save again with Esc, then quitting asks; "Nein" restores the screen, "Ja" ends.
TEST_F(EditorSession, SaveThenCancelThenQuitAsks) {
  // Pieces under the confirmation box, so its restoring can be seen.
  Press(210, 290);
  Press(250, 250);
  Key(keys::AltM);
  Press(290, 210);
  Key(keys::AltW);
  Key(keys::Right); // the reset line has its cursor on the piece letter
  Type("e4");
  Expect("before saving", [](Look& l) {
    l.Squares[0][5] = {0, 0, 0, 0};
    l.Squares[1][6] = {0, 0, 0, 0};
    l.Squares[2][7].Marked = 1;
    l.Line = "Ke4";
  });
  Key(keys::AltP);
  Expect("prompt open", [](Look& l) { l.Prompt = true; });
  Call([] {
    EXPECT_EQ(Editor.Saved, 0);
    EXPECT_EQ(Editor.FileNameEntry, 1);
    EXPECT_TRUE(SameTable(ActiveHandlers, FileNameHandlers));
  });
  // Hot keys and presses do nothing in the prompt; the underline blinks in the prompt field.
  Key(keys::AltW);
  Key(keys::AltB);
  Press(450, 110); // a menu item
  Press(100, 100); // a square
  Press(600, 30);  // the palette
  Type("Diag");
  Ticks(9);
  Expect("typed name, underline in the prompt", [](Look& l) {
    l.PromptLine = "Diag";
    l.PromptUnderline = 5;
  });
  Call([] {
    EXPECT_EQ(Editor.Mode, 0);
    EXPECT_EQ(Editor.QuitRequested, 0);
    EXPECT_EQ(Diagram[5][2].Color, 3);
  });
  Key(keys::Enter);
  Expect("prompt closed, screen restored",
         [](Look& l) { l.Prompt = false, l.PromptLine = "", l.PromptUnderline = 0; });
  Call([this] {
    EXPECT_TRUE(FileExists(Folder + "/Diag.PCX"));
    EXPECT_EQ(PillowSize(Folder + "/Diag.PCX"), "640 640\n");
    EXPECT_EQ(Editor.Saved, 1);
    EXPECT_EQ(Editor.FileNameEntry, 0);
    EXPECT_EQ(Editor.FieldX, 399);
    EXPECT_EQ(Editor.FieldY, 240);
    EXPECT_EQ(LineText(), "Ke4");
    EXPECT_EQ(Editor.CursorPos, 3);
    EXPECT_TRUE(SameTable(ActiveHandlers, PieceModeHandlers));
  });
  // Save again, cancelled with Esc: the unchanged diagram now counts as unsaved.
  Key(keys::AltP);
  Type("other");
  Key(keys::Esc);
  Expect("cancelled: nothing saved, screen restored");
  Call([this] {
    EXPECT_FALSE(FileExists(Folder + "/other.PCX"));
    EXPECT_EQ(Editor.Saved, 0);
    EXPECT_EQ(LineText(), "Ke4");
    EXPECT_EQ(Editor.CursorPos, 3);
  });

  Key(keys::AltB);
  Expect("confirmation", [](Look& l) { l.Confirm = true; });
  Key('n');
  Expect("Nein: box gone, menu and f1..h3 redrawn", [](Look& l) { l.Confirm = false; });
  Call([] {
    EXPECT_EQ(Editor.QuitRequested, 0);
    EXPECT_EQ(Editor.RedrawRow, 1);
    EXPECT_EQ(Editor.RedrawCol, 6);
  });
  // The command line goes on where it was: Enter places the king.
  Key(keys::Enter);
  Expect("king on e4", [](Look& l) { l.Squares[3][4] = {0, 0, 0, 0}; });
  Key(keys::AltB);
  Key('j');
  Run();
}

// After a successful save, unmarking alone keeps the diagram saved: quit ends at once.
TEST_F(EditorSession, UnmarkAfterSaveQuitsAtOnce) {
  Key(keys::AltM);
  Press(10, 10);
  Key(keys::AltP);
  Type("saved.img");
  Key(keys::Enter);
  Press(10, 10, 2);
  Expect("unmarked after saving", [](Look& l) { l.Mode = 4, l.Line = std::string(1, '\0'); });
  Call([this] {
    EXPECT_EQ(Editor.Saved, 1);
    EXPECT_TRUE(FileExists(Folder + "/saved.img")) << "a name with a dot is used unchanged";
  });
  Key(keys::AltB);
  Run();
}

// A save that fails keeps the prompt open with the name; the program goes on. The name also
// shows the prompt's limit of 48 characters and its control characters.
TEST_F(EditorSession, FailedSaveKeepsThePromptOpen) {
  const std::string name = "missing/" + std::string(40, 'a'); // 48 characters
  Key(keys::AltP);
  Key(keys::Tab);
  Key(0x0001); // Ctrl+A
  Expect("control characters are stored", [](Look& l) {
    l.Prompt = true;
    l.PromptLine = "\t\x01";
  });
  Call([] { EXPECT_EQ(Editor.CursorPos, 3); });
  Key(keys::Backspace);
  Key(keys::Backspace);
  Key(keys::Backspace); // at position 1: nothing
  Key(keys::Del);       // behind the last character: nothing
  Type(name);
  Type("z"); // the 49th character is dropped
  Expect("48 characters", [name](Look& l) { l.PromptLine = name; });
  Call([name] {
    EXPECT_EQ(LineText(), name);
    EXPECT_EQ(Editor.CursorPos, 49);
  });
  Key(keys::Enter);
  Expect("the export failed: the prompt stays with the name");
  Call([this, name] {
    EXPECT_EQ(Editor.Saved, 0);
    EXPECT_EQ(Editor.FileNameEntry, 1);
    EXPECT_EQ(LineText(), name);
    EXPECT_FALSE(FileExists(Folder + "/missing"));
  });
  // Correct the name: drop the folder part and save.
  Key(keys::Home);
  for (int i = 0; i < 8; ++i)
    Key(keys::Del);
  Key(keys::Enter);
  Expect("saved after the correction", [](Look& l) { l.Prompt = false, l.PromptLine = ""; });
  Call([this] {
    EXPECT_EQ(Editor.Saved, 1);
    EXPECT_TRUE(FileExists(Folder + "/" + std::string(40, 'a') + ".PCX"));
  });
  Key(keys::AltB);
  Run();
}

// Every answer of the confirmation, after a row of events that answer nothing.
struct AnswerCase {
  const char* Name;
  bool Press; // a press at (X, Y) with Buttons, else the key word
  int X, Y;
  uint8_t Buttons;
  uint16_t KeyWord;
  bool Yes; // "Ja": the program ends
};

void PrintTo(const AnswerCase& answer, std::ostream* os) {
  *os << answer.Name;
}

std::string AnswerName(const testing::TestParamInfo<AnswerCase>& answer) {
  return answer.param.Name;
}

class ConfirmAnswer : public EditorSession, public testing::WithParamInterface<AnswerCase> {};

TEST_P(ConfirmAnswer, AnswersAndNonAnswers) {
  const AnswerCase& a = GetParam();
  Press(100, 100);
  Want.Squares[5][2] = {0, 0, 0, 0};
  Key(keys::AltB);
  Press(290, 290);    // right outline of "Ja"
  Press(300, 290);    // between the buttons
  Press(289, 300, 2); // bottom outline
  Press(380, 280);    // right outline of "Nein"
  Press(219, 290);    // left of "Ja"
  Key(keys::AltJ);    // no character byte
  Key(0x3100);        // Alt+N
  Key('x');
  Key(keys::Esc);
  Ticks(20);
  Expect("the dialog still stands", [](Look& l) { l.Confirm = true; });
  Call([] { EXPECT_EQ(Editor.QuitRequested, 1); });
  if (a.Press && a.Yes)
    LastPress(a.X, a.Y, a.Buttons);
  else if (a.Press)
    Press(a.X, a.Y, a.Buttons);
  else
    Key(a.KeyWord);
  if (!a.Yes) {
    Expect("Nein: dialog gone", [](Look& l) { l.Confirm = false; });
    Call([] { EXPECT_EQ(Editor.QuitRequested, 0); });
    Press(140, 140); // editing goes on in the same mode
    Expect("editing goes on", [](Look& l) { l.Squares[4][3] = {0, 0, 0, 0}; });
    Key(keys::AltB);
    Key('J');
  }
  Run();
  EXPECT_EQ(Editor.QuitRequested, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, ConfirmAnswer,
    testing::Values(AnswerCase{"LowerJ", false, 0, 0, 0, 0x246A, true},
                    AnswerCase{"UpperJ", false, 0, 0, 0, 0x244A, true},
                    AnswerCase{"LowerN", false, 0, 0, 0, 0x316E, false},
                    AnswerCase{"UpperN", false, 0, 0, 0, 0x314E, false},
                    AnswerCase{"JaCorner", true, 289, 299, 1, 0, true},
                    AnswerCase{"JaTopLeftRightButton", true, 220, 280, 2, 0, true},
                    AnswerCase{"NeinTopRight", true, 379, 280, 1, 0, false},
                    AnswerCase{"NeinBottomLeftRightButton", true, 310, 299, 2, 0, false}),
    AnswerName);
