// Fuzz target for the readers of the three data files: small.bit and bigfont.fon as the editor
// loads them at start, pieces.bit as the export reads it image by image. The input damages one
// of the delivered files: it is cut to (or grown to) a chosen length and bytes of the input are
// written over it at a chosen place; the other two stay intact. Then the screen images and the
// glyphs are loaded and a board that uses pieces, letters and marks is composed and saved.
//
// Input: byte 0 picks the file (modulo 3), bytes 1-3 the length and 4-6 the place (each 24-bit
// little-endian, taken modulo what fits), the rest is written at the place.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "board/board.h"
#include "export/diagram_export.h"
#include "export/images.h"
#include "platform/machine/short_string.h"

namespace {
const char* const Names[3] = {"small.bit", "pieces.bit", "bigfont.fon"};
std::vector<uint8_t> Delivered[3]; // the files of data/
std::string Folder;                // private scratch folder, the current folder while fuzzing
Board Sample;
uint8_t Image[DiagramLines * DiagramLineBytes];

void RemoveFolder() {
  for (const char* name : Names)
    std::remove((Folder + "/" + name).c_str());
  std::remove((Folder + "/next.tmp").c_str());
  std::remove((Folder + "/FUZZ.PCX").c_str());
  rmdir(Folder.c_str());
}

[[noreturn]] void Die(const std::string& what) {
  std::perror(("fuzz_data_files: " + what).c_str());
  std::abort();
}

std::vector<uint8_t> ReadWhole(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) Die("cannot read " + path);
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

// A new file under the name each time (written aside, then renamed), so that no cached copy of
// an earlier version with the same size and time stamp is read in its place.
void WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen("next.tmp", "wb");
  if (f == nullptr ||
      (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) ||
      std::fclose(f) != 0 || std::rename("next.tmp", name) != 0)
    Die(std::string("writing ") + name);
}

void Setup() {
  for (int k = 0; k < 3; ++k)
    Delivered[k] = ReadWhole(std::string(DIAG_SOURCE_DIR "/data/") + Names[k]);
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/fuzz_data_files.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) Die("mkdtemp");
  Folder = pattern;
  std::atexit(RemoveFolder);
  if (chdir(Folder.c_str()) != 0) Die("chdir");
  // Every colour, type and rotation somewhere, characters over the whole code range, and marked
  // regions of several shapes.
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) {
      const int k = row * 8 + column;
      Square& s = Sample[row][column];
      s.Color = uint8_t(k % 4);
      s.Rotation = uint8_t((k / 4) % 4);
      s.Symbol = s.Color == 3 ? uint8_t(k * 4 + 1) : uint8_t((k + k / 24) % 6);
      s.Marked = uint8_t((k % 3 == 0) || (row == 4 && column > 2));
    }
}

uint32_t Bits24(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (Folder.empty()) Setup();
  if (size < 7) return -1; // not an input of this target: keep it out of the corpus

  const int which = data[0] % 3;
  for (int k = 0; k < 3; ++k) {
    if (k != which) {
      WriteFile(Names[k], Delivered[k]);
      continue;
    }
    std::vector<uint8_t> damaged = Delivered[k];
    damaged.resize(Bits24(data + 1) % (Delivered[k].size() + 1025), 0);
    if (!damaged.empty()) {
      const size_t place = Bits24(data + 4) % damaged.size();
      for (size_t j = 7; j < size && place + j - 7 < damaged.size(); ++j)
        damaged[place + j - 7] = data[j];
    }
    WriteFile(Names[k], damaged);
  }

  LoadScreenImages();
  LoadGlyphs();
  (void)ComposeDiagram(Sample, Image);
  (void)ExportDiagram(Str("FUZZ").Ptr(), Sample);
  return 0;
}
