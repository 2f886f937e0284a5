// Test support for the editor: a scratch folder holding the data files as the current folder,
// a scripted session through the headless host, and an independent picture of what the screen
// must show, painted from the data files, the ROM font table and the screen geometry alone.
#pragma once
#include "board/board.h"
#include "platform/hosts/headless_host.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Key words as the BIOS keyboard service returns them.
namespace keys {
constexpr uint16_t AltW = 0x1100, AltN = 0x3100, AltS = 0x1F00, AltZ = 0x2C00, AltM = 0x3200,
                   AltD = 0x2000, AltP = 0x1900, AltB = 0x3000, AltJ = 0x2400;
constexpr uint16_t Home = 0x4700, Left = 0x4B00, Right = 0x4D00, End = 0x4F00, Del = 0x5300;
constexpr uint16_t Enter = 0x1C0D, Esc = 0x011B, Backspace = 0x0E08, Tab = 0x0F09;
inline uint16_t Char(char c) {
  return uint8_t(c);
}
} // namespace keys

// A 640 x 480 picture of colour numbers with the painting steps the expectations need.
class Picture {
public:
  Picture() : Px(640 * 480, 1) {}
  uint8_t At(int x, int y) const { return Px[y * 640 + x]; }
  void Set(int x, int y, uint8_t c) { Px[y * 640 + x] = c; }
  void Fill(int x1, int y1, int x2, int y2, uint8_t c);
  void Outline(int x1, int y1, int x2, int y2, uint8_t c);
  // An outline in exclusive-or with 15 whose four corners stay as they were.
  void XorFrame(int x1, int y1, int x2, int y2);
  void XorRow(int x1, int x2, int y);
  // The 1-bits of a bitmap of rows x bytesPerRow bytes in colour c.
  void Bits(int x, int y, const uint8_t* data, int bytesPerRow, int rows, uint8_t c);
  // An 8 x 16 ROM glyph with its top row at top.
  void Glyph(int x, int top, uint8_t code, uint8_t c);
  // A string left-aligned at x and vertically centred on y (glyph rows y - 7 .. y + 8).
  void Text(int x, int y, const std::string& bytes, uint8_t c);

private:
  std::vector<uint8_t> Px;
};

// What the editor should show: the diagram and the visible parts of the editor state.
struct Look {
  Look();
  Board Squares;
  int Mode = 0;
  uint8_t Color = 0, Rotation = 0, Piece = 0;
  std::string Line = "K";   // the command line as shown
  int LineUnderline = 0;    // cursor position of a shown underline in the command field, 0 none
  bool Prompt = false;      // the file-name prompt is open
  std::string PromptLine;   // the file name as shown
  int PromptUnderline = 0;  // cursor position of a shown underline in the prompt field
  bool Confirm = false;     // the quit confirmation is open
  bool BlankImages = false; // small.bit was missing: every image is blank
};

// The screen image of small.bit, read from the repository's data folder.
const std::vector<uint8_t>& ScreenImageFile();
Picture Render(const Look& look);
// Compares the screen with the look (the parked pointer's corner left out); on a mismatch
// reports where and saves the screen as PNG into the scratch folder.
void ExpectScreen(const Look& look, const std::string& where);
// Number of pixels of square (row, column) that differ from the look.
int SquareMismatches(const Look& look, int row, int column);
std::string SquareName(int row, int column);

// A fixture that runs the editor in a scratch folder with copies of the data files.
class EditorSession : public testing::Test {
protected:
  void SetUp() override;
  // Leaves a data file out of the scratch folder.
  void RemoveDataFile(const char* name);

  // Script building. The first step parks the pointer in the bottom-right corner.
  void Key(uint16_t word);
  void Type(const std::string& text);
  // A press at (x, y) with the buttons down, then their release at the same place.
  void Press(int x, int y, uint8_t buttons = 1);
  // A press whose release never comes: for a press that ends the program.
  void LastPress(int x, int y, uint8_t buttons = 1);
  // A movement with no button down: the pointer follows to (x, y). Presses leave it parked,
  // since a press reported with a movement does not move it.
  void MovePointer(int x, int y);
  void Ticks(int events); // that many single tick steps, one tick event each
  void Close();           // the window system asks to close the window
  void Call(std::function<void()> action);
  // Changes the expected look, then compares the whole screen with it.
  void Expect(const std::string& what, std::function<void(Look&)> change = nullptr);
  // Alt+P, the name typed and Enter, a save that fails: the prompt stays with the name, nothing
  // is saved and no file of the name (file, in the scratch folder) is there.
  void SaveFails(const std::string& typed, const std::string& file);
  // Runs the editor over the script; it must end by itself with the script used up.
  void Run();

  Look Want;
  std::string Folder;

private:
  std::vector<ScriptStep> Steps;
};
