// Helpers of the saved-diagram reader's tests.
#include "reader_support.h"

#include "export/diagram_export.h"
#include "export/images.h"
#include "support/test_paths.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

void ReaderTest::SetUp() {
  Dir = ScratchDir();
  ASSERT_EQ(chdir(Dir.c_str()), 0) << Dir;
}

void ReaderTest::UseDeliveredData() {
  for (const char* name : {"pieces.bit", "bigfont.fon"}) {
    Bytes data = ReadBytes(DataDir() + "/" + name);
    ASSERT_FALSE(data.empty()) << name;
    WriteBytes(name, data);
  }
  LoadGlyphs();
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  ASSERT_TRUE(out.good()) << path;
}

Board EmptyBoard() {
  Board b;
  for (auto& row : b.Squares)
    for (auto& s : row)
      s = EmptySquare;
  return b;
}

Board RandomContents(std::mt19937& random) {
  Board b = EmptyBoard();
  for (auto& row : b.Squares)
    for (auto& s : row) {
      const uint32_t kind = random() % 4;
      if (kind == 0) continue; // empty
      if (kind == 3) {
        s = Square{3, uint8_t(random() % 4), uint8_t(random() % 256), 0};
        continue;
      }
      s = Square{uint8_t(random() % 3), uint8_t(random() % 4), uint8_t(random() % 6), 0};
    }
  return b;
}

void RandomMarks(std::mt19937& random, Board& board) {
  auto mark = [&](int r, int c) {
    if (r >= 0 && r < 8 && c >= 0 && c < 8) board[r][c].Marked = 1;
  };
  switch (random() % 6) {
  case 0: // scattered squares, some touching only at corners
    for (int k = int(random() % 12); k > 0; --k)
      mark(int(random() % 8), int(random() % 8));
    break;
  case 1: { // a ring around an unmarked hole, anywhere, also cut by the edges
    const int r0 = int(random() % 8) - 1, c0 = int(random() % 8) - 1;
    const int h = 3 + int(random() % 3), w = 3 + int(random() % 3);
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c)
        if (r == r0 || r == r0 + h - 1 || c == c0 || c == c0 + w - 1) mark(r, c);
    break;
  }
  case 2: { // a rectangle touching one or two edges
    const int r0 = random() % 2 ? 0 : int(random() % 8), c0 = random() % 2 ? 0 : int(random() % 8);
    const int h = 1 + int(random() % 8), w = 1 + int(random() % 8);
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c)
        mark(r, c);
    break;
  }
  case 3: // the whole board
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        mark(r, c);
    break;
  case 4: // dense random marking: many regions, holes and corners at once
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if (random() % 2) mark(r, c);
    break;
  default: { // a blob grown from a seed
    int r = int(random() % 8), c = int(random() % 8);
    for (int k = 0; k < 20; ++k) {
      mark(r, c);
      const int d = int(random() % 4);
      r = std::clamp(r + (d == 0) - (d == 1), 0, 7);
      c = std::clamp(c + (d == 2) - (d == 3), 0, 7);
    }
  }
  }
}

std::string BoardText(const Board& board) {
  std::string text;
  for (int r = 7; r >= 0; --r) {
    for (int c = 0; c < 8; ++c) {
      const Square& s = board[r][c];
      text += " " + std::to_string(s.Color) + ":" + std::to_string(s.Rotation) + ":" +
              std::to_string(s.Symbol) + (s.Marked ? "*" : "");
    }
    text += "\n";
  }
  return text;
}

std::string FirstBoardDifference(const Board& got, const Board& want) {
  for (int r = 7; r >= 0; --r)
    for (int c = 0; c < 8; ++c) {
      const Square& g = got[r][c];
      const Square& w = want[r][c];
      if (g.Color != w.Color || g.Rotation != w.Rotation || g.Symbol != w.Symbol ||
          g.Marked != w.Marked) {
        std::string name = {char('a' + c), char('1' + r)};
        return name + " is " + std::to_string(g.Color) + ":" + std::to_string(g.Rotation) + ":" +
               std::to_string(g.Symbol) + (g.Marked ? "*" : "") + ", expected " +
               std::to_string(w.Color) + ":" + std::to_string(w.Rotation) + ":" +
               std::to_string(w.Symbol) + (w.Marked ? "*" : "");
      }
    }
  return "";
}

Bytes ComposedPixels(const Board& board) {
  Bytes pixels(size_t(DiagramLines) * DiagramLineBytes);
  EXPECT_TRUE(ComposeDiagram(board, pixels.data()));
  return pixels;
}

Bytes ExportedFile(const Board& board, const std::string& name) {
  uint8_t text[64] = {uint8_t(name.size())};
  for (size_t i = 0; i < name.size(); ++i)
    text[i + 1] = uint8_t(name[i]);
  EXPECT_TRUE(ExportDiagram(text, board)) << name;
  return ReadBytes(name);
}

bool RunPython(const std::string& script) {
  WriteBytes("script.py", Bytes(script.begin(), script.end()));
  return std::system("/usr/bin/python3 script.py") == 0;
}

Bytes PillowPcx(const Bytes& pixels, const std::string& transform) {
  return PillowFile(pixels, transform, "PCX");
}

Bytes PillowFile(const Bytes& pixels, const std::string& transform, const std::string& format) {
  WriteBytes("pixels.raw", pixels);
  const bool ran =
      RunPython("from PIL import Image\n"
                "im = Image.frombytes('1', (640, 640), open('pixels.raw', 'rb').read())\n"
                "im = " +
                transform + "\nim.save('pillow.out', '" + format + "')\n");
  EXPECT_TRUE(ran) << "Pillow could not write the picture";
  return ReadBytes("pillow.out");
}
