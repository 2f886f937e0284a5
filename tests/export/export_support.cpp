// Helpers of the export tests: scratch folder, files, synthetic data, the reference renderer,
// the PCX decoder and the PNM reader.
#include "export_support.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "support/test_paths.h"

void ExportTest::SetUp() {
  Dir = ScratchDir();
  ASSERT_EQ(chdir(Dir.c_str()), 0) << Dir;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  ASSERT_TRUE(out.good()) << path;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListDir(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A byte that varies with the image number, the row and the column, with runs here and there
// (the first bytes of a row repeat for some images) so that the encoder meets both.
static uint8_t PatternByte(int image, int row, int col) {
  if ((image + row) % 5 == 0 && col < 6) return uint8_t(0xC0 + image % 64);
  return uint8_t(image * 37 + row * 11 + col * 101 + (row * col) % 7);
}

Bytes SyntheticPieces() {
  Bytes data(120000);
  for (int n = 0; n < 150; ++n)
    for (int row = 0; row < 80; ++row)
      for (int col = 0; col < 10; ++col)
        data[size_t(800 * n + 10 * row + col)] = PatternByte(n, row, col);
  return data;
}

Bytes SyntheticSmall() {
  Bytes data(30000);
  for (int n = 0; n < 150; ++n)
    for (int k = 0; k < 200; ++k)
      data[size_t(200 * n + k)] = uint8_t(n * 53 + k * 7 + 1);
  return data;
}

Bytes SyntheticGlyphs() {
  Bytes data(16384);
  for (int c = 0; c < 256; ++c)
    for (int k = 0; k < 64; ++k)
      data[size_t(64 * c + k)] = uint8_t((c * 29 + k * 13) ^ (k % 2 ? 0x5A : 0xA5));
  return data;
}

Board EmptyBoard() {
  Board b;
  for (auto& row : b.Squares)
    for (auto& s : row)
      s = EmptySquare;
  return b;
}

Board SampleBoard() {
  Board b = EmptyBoard();
  // Ranks 3..6: pieces in every colour, each type, each rotation somewhere.
  for (int r = 2; r <= 5; ++r)
    for (int c = 0; c < 8; ++c) {
      int k = (r - 2) * 8 + c;
      b[r][c] = Square{uint8_t(k % 3), uint8_t((k / 6) % 4), uint8_t(k % 6), 0};
    }
  b[5][7] = Square{2, 3, 5, 0}; // black pawn, three quarter turns: the last image of a block
  b[5][6] = Square{0, 0, 0, 0}; // white king
  // Rank 7: characters on both shades.
  const uint8_t letters[8] = {'A', 'z', 0xE1, 0xFF, 1, '#', 'K', 0x80};
  for (int c = 0; c < 8; ++c)
    b[6][c] = Square{3, 0, letters[c], 0};
  b[7][0] = Square{3, 0, 'Q', 0};
  // Marks: a1 alone in its corner; h8, g8, h7 around the other corner (h7 a letter square);
  // a8 (a letter) alone; d1 and e1 on the bottom edge; c4, d4, c5 (pieces) in the middle;
  // f3 and g4 touching only at a corner; b5 a marked piece square on its own.
  const int marks[][2] = {{0, 0}, {7, 7}, {7, 6}, {6, 7}, {7, 0}, {0, 3}, {0, 4},
                          {3, 2}, {3, 3}, {4, 2}, {2, 5}, {3, 6}, {4, 1}};
  for (auto& m : marks)
    b[m[0]][m[1]].Marked = 1;
  return b;
}

static int Bit(const Bytes& data, size_t byte, int x) {
  return (data[byte] >> (7 - x)) & 1;
}

Bytes ReferenceImage(const Board& board, const Bytes& pieces, const Bytes& glyphs) {
  auto marked = [&](int r, int c) {
    return r >= 0 && r < 8 && c >= 0 && c < 8 && board[r][c].Marked != 0;
  };
  Bytes image(640 * 640);
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 640; ++x) {
      const int c = x / 80, r = 7 - y / 80, px = x % 80, py = y % 80;
      const Square& s = board[r][c];
      const bool dark = (r + c) % 2 == 0;
      int n = dark ? 75 : 0;
      if (s.Color != 3) n += 3 + 3 * (s.Symbol + 6 * s.Rotation) + s.Color;
      int v = Bit(pieces, size_t(800 * n + 10 * py + px / 8), px % 8);
      if (s.Color == 3 && px >= 32 && px < 48 && py >= 24 && py < 56 &&
          Bit(glyphs, size_t(64 * s.Symbol + 2 * (py - 24) + (px - 32) / 8), (px - 32) % 8))
        v = 0;
      if (s.Marked) {
        if ((py < 2 && !marked(r + 1, c)) || (py >= 78 && !marked(r - 1, c)) ||
            (px < 2 && !marked(r, c - 1)) || (px >= 78 && !marked(r, c + 1)))
          v = 0;
      }
      image[size_t(640 * y + x)] = uint8_t(v);
    }
  return image;
}

static int Word(const Bytes& f, size_t at) {
  return f[at] | f[at + 1] << 8;
}

DecodedPcx DecodePcx(const Bytes& file) {
  DecodedPcx d;
  if (file.size() < 128) return d.Error = "shorter than a header", d;
  if (file[0] != 10 || file[2] != 1 || file[3] != 1 || file[65] != 1)
    return d.Error = "not a 1-bit one-plane run-length PCX", d;
  d.Width = Word(file, 8) - Word(file, 4) + 1;
  d.Height = Word(file, 10) - Word(file, 6) + 1;
  const int perLine = Word(file, 66);
  if (d.Width <= 0 || d.Height <= 0 || perLine * 8 < d.Width) return d.Error = "bad sizes", d;
  d.Pixels.assign(size_t(d.Width) * size_t(d.Height), 0);
  size_t at = 128;
  Bytes line(static_cast<size_t>(perLine));
  for (int y = 0; y < d.Height; ++y) {
    int filled = 0;
    while (filled < perLine) {
      if (at >= file.size()) return d.Error = "data ends in line " + std::to_string(y), d;
      int count = 1;
      uint8_t value = file[at++];
      if (value >= 0xC0) {
        count = value - 0xC0;
        if (at >= file.size()) return d.Error = "data ends in a run", d;
        value = file[at++];
      }
      if (filled + count > perLine)
        return d.Error = "a run crosses the end of line " + std::to_string(y), d;
      for (int i = 0; i < count; ++i)
        line[size_t(filled++)] = value;
    }
    for (int x = 0; x < d.Width; ++x)
      d.Pixels[size_t(y * d.Width + x)] = uint8_t((line[size_t(x / 8)] >> (7 - x % 8)) & 1);
  }
  if (at != file.size())
    return d.Error = std::to_string(file.size() - at) + " bytes after the image", d;
  d.Ok = true;
  return d;
}

Bytes ReadPnm(const std::string& path, int& width, int& height) {
  Bytes f = ReadFile(path);
  size_t at = 0;
  auto token = [&]() {
    std::string t;
    while (at < f.size()) {
      char ch = char(f[at]);
      if (ch == '#') {
        while (at < f.size() && f[at] != '\n')
          ++at;
      } else if (isspace(static_cast<unsigned char>(ch))) {
        if (!t.empty()) break;
        ++at;
      } else {
        t += ch;
        ++at;
      }
    }
    return t;
  };
  std::string magic = token();
  if (magic != "P4" && magic != "P5" && magic != "P6") return {};
  width = std::stoi(token());
  height = std::stoi(token());
  int maxval = magic == "P4" ? 1 : std::stoi(token());
  ++at; // the single white space before the raster
  Bytes pixels(size_t(width) * size_t(height));
  const size_t rowBytes = magic == "P4"   ? size_t((width + 7) / 8)
                          : magic == "P5" ? size_t(width)
                                          : size_t(width) * 3;
  if (f.size() < at + rowBytes * size_t(height)) return {};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* row = f.data() + at + rowBytes * size_t(y);
      int v;
      if (magic == "P4") {
        v = ((row[x / 8] >> (7 - x % 8)) & 1) ? 0 : 1; // PBM: 1 is black
      } else {
        const uint8_t* p = magic == "P5" ? row + x : row + 3 * x;
        const int n = magic == "P5" ? 1 : 3;
        bool white = true, black = true;
        for (int i = 0; i < n; ++i) {
          white = white && p[i] == maxval;
          black = black && p[i] == 0;
        }
        if (!white && !black) return {};
        v = white ? 1 : 0;
      }
      pixels[size_t(y * width + x)] = uint8_t(v);
    }
  return pixels;
}

std::string FirstDifference(const Bytes& got, const Bytes& want, int width) {
  if (got.size() != want.size())
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i]) {
      int diffs = int(std::count_if(got.begin(), got.end(), [&, k = size_t(0)](uint8_t g) mutable {
        return g != want[k++];
      }));
      return "pixel (" + std::to_string(int(i) % width) + ", " + std::to_string(int(i) / width) +
             ") is " + std::to_string(got[i]) + ", expected " + std::to_string(want[i]) + "; " +
             std::to_string(diffs) + " pixels differ";
    }
  return "";
}
