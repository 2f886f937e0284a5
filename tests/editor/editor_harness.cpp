// The editor test support: scratch folder, script building, and the expected picture painted
// from the data files and the layout rules (board squares of 40 pixels, panel, items, labels,
// command field, palette, prompt and confirmation box), never by the drawing code under test.
#include "editor_harness.h"

#include "editor/editor.h"
#include "editor/editor_state.h"
#include "platform/machine/bios_video.h"
#include "support/test_paths.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

void Picture::Fill(int x1, int y1, int x2, int y2, uint8_t c) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      Set(x, y, c);
}

void Picture::Outline(int x1, int y1, int x2, int y2, uint8_t c) {
  for (int x = x1; x <= x2; ++x) {
    Set(x, y1, c);
    Set(x, y2, c);
  }
  for (int y = y1; y <= y2; ++y) {
    Set(x1, y, c);
    Set(x2, y, c);
  }
}

void Picture::XorFrame(int x1, int y1, int x2, int y2) {
  for (int x = x1 + 1; x < x2; ++x) {
    Set(x, y1, At(x, y1) ^ 15);
    Set(x, y2, At(x, y2) ^ 15);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    Set(x1, y, At(x1, y) ^ 15);
    Set(x2, y, At(x2, y) ^ 15);
  }
}

void Picture::XorRow(int x1, int x2, int y) {
  for (int x = x1; x <= x2; ++x)
    Set(x, y, At(x, y) ^ 15);
}

void Picture::Bits(int x, int y, const uint8_t* data, int bytesPerRow, int rows, uint8_t c) {
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < bytesPerRow * 8; ++k)
      if (data[r * bytesPerRow + k / 8] & (0x80 >> (k % 8))) Set(x + k, y + r, c);
}

void Picture::Glyph(int x, int top, uint8_t code, uint8_t c) {
  Bits(x, top, RomFont8x16 + 16 * code, 1, 16, c);
}

void Picture::Text(int x, int y, const std::string& bytes, uint8_t c) {
  for (size_t i = 0; i < bytes.size(); ++i)
    Glyph(x + 8 * int(i), y - 7, uint8_t(bytes[i]), c);
}

Look::Look() {
  for (auto& row : Squares.Squares)
    for (Square& s : row)
      s = EmptySquare;
}

const std::vector<uint8_t>& ScreenImageFile() {
  static std::vector<uint8_t> data;
  if (data.empty()) {
    std::ifstream in(DataDir() + "/small.bit", std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_EQ(data.size(), 30000u) << "small.bit in the data folder";
    data.resize(30000, 0);
  }
  return data;
}

namespace {
const uint8_t* ImageBytes(const Look& look, int number) {
  static const std::vector<uint8_t> blank(200, 0);
  if (look.BlankImages) return blank.data();
  return ScreenImageFile().data() + 200 * number;
}

bool MarkedAt(const Look& look, int row, int column) {
  if (row < 0 || row > 7 || column < 0 || column > 7) return false;
  return look.Squares[row][column].Marked != 0;
}

// Labels with the position (from 1) of their hot letter.
struct LabelLook {
  const char* Text;
  int Hot;
};
const LabelLook Labels[8] = {{"Wei\xE1", 1},   {"Neutral", 1}, {"Schwarz", 1},   {"Zeichen", 1},
                             {"Markieren", 1}, {"Drehen", 1},  {"sPeichern", 2}, {"Beenden", 1}};

void PaintLabel(Picture& p, int x, int y, const std::string& text, int hot, uint8_t colour) {
  for (size_t i = 0; i < text.size(); ++i)
    p.Glyph(x + 8 * int(i), y - 7, uint8_t(text[i]), int(i) + 1 == hot ? colour : 0);
}

void PaintSquare(Picture& p, const Look& look, int r, int c) {
  const Square& s = look.Squares[r][c];
  const int x = 40 * c, y = 40 * (7 - r);
  const int shade = ((r + c) % 2 == 1) ? 0 : 1;
  p.Fill(x, y, x + 39, y + 39, 1);
  if (s.Color == 3) {
    p.Bits(x, y, ImageBytes(look, shade * 75), 5, 40, 15);
    p.Glyph(x + 16, y + 13, s.Symbol, 0);
  } else {
    p.Bits(x, y, ImageBytes(look, shade * 75 + 3 + (s.Symbol + 6 * s.Rotation) * 3 + s.Color), 5,
           40, 15);
  }
  if (s.Marked) {
    if (!MarkedAt(look, r - 1, c))
      for (int i = 0; i < 40; ++i)
        p.Set(x + i, y + 39, 0);
    if (!MarkedAt(look, r + 1, c))
      for (int i = 0; i < 40; ++i)
        p.Set(x + i, y, 0);
    if (!MarkedAt(look, r, c - 1))
      for (int i = 0; i < 40; ++i)
        p.Set(x, y + i, 0);
    if (!MarkedAt(look, r, c + 1))
      for (int i = 0; i < 40; ++i)
        p.Set(x + 39, y + i, 0);
  }
}
} // namespace

Picture Render(const Look& look) {
  Picture p;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      PaintSquare(p, look, r, c);

  p.Fill(379, 0, 619, 280, 11);
  for (int i = 0; i < 8; ++i) {
    p.Fill(399, 20 + 20 * i, 559, 40 + 20 * i, 15);
    PaintLabel(p, 409, 30 + 20 * i, Labels[i].Text, Labels[i].Hot, 3);
  }
  p.Fill(399, 240, 429, 260, 15);
  p.Text(402, 250, look.Line, 0);
  if (look.LineUnderline)
    p.XorRow(399 + 8 * look.LineUnderline - 5, 399 + 8 * look.LineUnderline + 2, 258);
  p.XorFrame(399, 20 + 20 * look.Mode, 559, 40 + 20 * look.Mode);
  for (int i = 0; i < 6; ++i) {
    p.Fill(579, 20 + 40 * i, 618, 59 + 40 * i, 1);
    p.Bits(579, 20 + 40 * i, ImageBytes(look, 3 + (i + 6 * look.Rotation) * 3 + look.Color), 5, 40,
           15);
  }
  p.Outline(579, 20 + 40 * look.Piece, 618, 59 + 40 * look.Piece, 0);

  if (look.Prompt) {
    p.Fill(0, 339, 449, 409, 11);
    p.Text(23, 359, "Dateiname eingeben:", 0);
    p.Fill(20, 379, 429, 399, 15);
    p.Text(23, 389, look.PromptLine, 0);
    if (look.PromptUnderline)
      p.XorRow(20 + 8 * look.PromptUnderline - 5, 20 + 8 * look.PromptUnderline + 2, 397);
  }
  if (look.Confirm) {
    p.Fill(200, 200, 400, 330, 15);
    p.Outline(200, 200, 400, 330, 12);
    p.Text(220, 230, "Nicht gespeichert!", 0);
    p.Text(220, 250, "Trotzdem Beenden?", 0);
    p.Outline(220, 280, 290, 300, 0);
    PaintLabel(p, 247, 290, "Ja", 1, 4);
    p.Outline(310, 280, 380, 300, 0);
    PaintLabel(p, 329, 290, "Nein", 1, 4);
  }
  return p;
}

namespace {
// The pointer is parked with its tip on the bottom-right pixel; that corner is not compared.
bool UnderParkedPointer(int x, int y) {
  return x >= 624 && y >= 464;
}
} // namespace

void ExpectScreen(const Look& look, const std::string& where) {
  const Picture want = Render(look);
  int wrong = 0;
  std::string first;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (UnderParkedPointer(x, y)) continue;
      const int got = ScreenPixel(x, y);
      if (got == want.At(x, y)) continue;
      if (wrong < 8)
        first += " (" + std::to_string(x) + "," + std::to_string(y) + ")=" + std::to_string(got) +
                 " want " + std::to_string(want.At(x, y));
      ++wrong;
    }
  EXPECT_EQ(wrong, 0) << where << ":" << first;
  if (wrong) {
    static int shots = 0;
    SaveScreenPng((ScratchDir() + "/mismatch" + std::to_string(++shots) + ".png").c_str());
  }
}

int SquareMismatches(const Look& look, int row, int column) {
  const Picture want = Render(look);
  int wrong = 0;
  for (int y = 40 * (7 - row); y < 40 * (8 - row); ++y)
    for (int x = 40 * column; x < 40 * (column + 1); ++x)
      if (ScreenPixel(x, y) != want.At(x, y)) ++wrong;
  return wrong;
}

std::string SquareName(int row, int column) {
  return std::string(1, char('a' + column)) + char('1' + row);
}

void EditorSession::SetUp() {
  Folder = ScratchDir();
  for (const char* name : {"small.bit", "pieces.bit", "bigfont.fon"}) {
    std::ifstream in(DataDir() + "/" + name, std::ios::binary);
    ASSERT_TRUE(in) << "data file " << name;
    std::ofstream out(Folder + "/" + name, std::ios::binary);
    out << in.rdbuf();
  }
  ASSERT_EQ(chdir(Folder.c_str()), 0);
  Steps.push_back(ScriptMouse(639, 479, 0));
}

void EditorSession::RemoveDataFile(const char* name) {
  std::remove((Folder + "/" + name).c_str());
}

void EditorSession::Key(uint16_t word) {
  Steps.push_back(ScriptKey(word));
}

void EditorSession::Type(const std::string& text) {
  for (char c : text)
    Key(keys::Char(c));
}

void EditorSession::Press(int x, int y, uint8_t buttons) {
  Steps.push_back(ScriptMouse(x, y, buttons));
  Steps.push_back(ScriptMouse(x, y, 0));
}

void EditorSession::LastPress(int x, int y, uint8_t buttons) {
  Steps.push_back(ScriptMouse(x, y, buttons));
}

void EditorSession::MovePointer(int x, int y) {
  Steps.push_back(ScriptMouse(x, y, 0));
}

void EditorSession::Ticks(int events) {
  for (int i = 0; i < events; ++i)
    Steps.push_back(ScriptTicks(1));
}

void EditorSession::Close() {
  Steps.push_back(ScriptClose());
}

void EditorSession::Call(std::function<void()> action) {
  Steps.push_back(ScriptCall(std::move(action)));
}

void EditorSession::SaveFails(const std::string& typed, const std::string& file) {
  Key(keys::AltP);
  Type(typed);
  Key(keys::Enter);
  Expect("the save failed: the prompt stays", [typed](Look& l) {
    l.Prompt = true;
    l.PromptLine = typed;
  });
  Call([this, file] {
    EXPECT_EQ(Editor.Saved, 0);
    struct stat st;
    EXPECT_NE(stat((Folder + "/" + file).c_str(), &st), 0);
  });
}

void EditorSession::Expect(const std::string& what, std::function<void(Look&)> change) {
  Call([this, what, change] {
    if (change) change(Want);
    ExpectScreen(Want, what);
  });
}

void EditorSession::Run() {
  StartHeadlessHost(Steps);
  RunEditor();
  EXPECT_TRUE(HeadlessScriptDone()) << "the editor ended before the script was used up";
}
