// Fuzz target for the saved-diagram reader: the PCX and PNG decoders, the matching of cells
// against the catalogue and the solving of the marks, with the delivered data files in a
// scratch folder.
//
// Input: when it starts with the PCX mark (byte 10) or the PNG signature's first byte (0x89) it
// is the file itself (seeds: the export's file, Pillow's, ImageMagick's with the palette after
// the pixels, a header palette white first, 8 bits, PNG files; a PNG file gets the checksums
// of its chunks made right first). Otherwise it changes the
// picture of a sample diagram: each 3 bytes name a byte of the picture (the first two, modulo
// its length) and a value to exclusive-or into it (the third); the picture is then encoded as
// the export would and read. A picture that is read must draw itself again: the board read
// back is composed and compared with the decoded pixels, and a difference aborts. A picture
// saved with the earlier piece design reads back too, so a picture that the current design
// does not draw again must be drawn again by the earlier one (its pieces.bit, which the tests
// keep, in a folder of its own).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "board/board.h"
#include "export/diagram_export.h"
#include "position/pcx_decoder.h"
#include "position/saved_diagram.h"

namespace {
const char* const Names[2] = {"pieces.bit", "bigfont.fon"};
std::string Folder;
uint8_t Sample[DiagramPixelBytes]; // the sample diagram's picture
uint8_t Pixels[DiagramPixelBytes];
uint8_t Again[DiagramPixelBytes];
std::vector<uint8_t> Encoded;

void RemoveFolder() {
  for (const char* name : Names) {
    std::remove((Folder + "/earlier/" + name).c_str());
    std::remove((Folder + "/" + name).c_str());
  }
  rmdir((Folder + "/earlier").c_str());
  rmdir(Folder.c_str());
}

[[noreturn]] void Die(const std::string& what) {
  std::perror(("fuzz_saved_diagram: " + what).c_str());
  std::abort();
}

void CopyData(const char* name, const std::string& from, const std::string& to) {
  FILE* in = std::fopen(from.c_str(), "rb");
  FILE* out = std::fopen(to.c_str(), "wb");
  if (in == nullptr || out == nullptr) Die("copying " + from);
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
    if (std::fwrite(buffer, 1, n, out) != n) Die("writing " + std::string(name));
  std::fclose(in);
  if (std::fclose(out) != 0) Die("writing " + std::string(name));
  // Dated an hour back, so that the reader keeps its catalogue from one input to the next.
  const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  if (utimensat(AT_FDCWD, to.c_str(), times, 0) != 0) Die("dating " + to);
}

void Setup() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/fuzz_saved_diagram.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) Die("mkdtemp");
  Folder = pattern;
  std::atexit(RemoveFolder);
  if (chdir(Folder.c_str()) != 0) Die("chdir");
  if (mkdir("earlier", 0700) != 0) Die("mkdir earlier");
  for (const char* name : Names)
    CopyData(name, std::string(DIAG_SOURCE_DIR "/data/") + name, name);
  CopyData("pieces.bit", DIAG_SOURCE_DIR "/tests/position/earlier/pieces.bit",
           "earlier/pieces.bit");
  CopyData("bigfont.fon", DIAG_SOURCE_DIR "/data/bigfont.fon", "earlier/bigfont.fon");
  // Pieces, characters and marked regions: a ring, a corner region and single squares.
  Board board;
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) {
      const int k = row * 8 + column;
      Square& s = board[row][column];
      s.Color = uint8_t(k % 4);
      s.Rotation = uint8_t((k / 4) % 4);
      s.Symbol = s.Color == 3 ? uint8_t(k * 4 + 1) : uint8_t((k + k / 24) % 6);
      s.Marked = uint8_t(
          (row >= 2 && row <= 4 && column >= 2 && column <= 4 && !(row == 3 && column == 3)) ||
          (row >= 6 && column >= 6) || k % 11 == 0);
    }
  if (!ComposeDiagram(board, Sample)) Die("composing the sample");
}

// A PNG input with the checksum of every chunk made right, so that the fuzzer's changes reach
// the decoding of the chunks instead of all ending at their checksums.
std::vector<uint8_t> PngInput;
void FixPngChecksums(const uint8_t* data, size_t size) {
  static uint32_t table[256];
  if (table[1] == 0)
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k)
        c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
  PngInput.assign(data, data + size);
  for (size_t at = 8; at + 12 <= size;) {
    const uint8_t* p = PngInput.data() + at;
    const size_t length = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | p[3];
    if (length > size - at - 12) break;
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 4; i < 8 + length; ++i)
      crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    crc ^= 0xFFFFFFFFu;
    uint8_t* end = PngInput.data() + at + 8 + length;
    end[0] = uint8_t(crc >> 24), end[1] = uint8_t(crc >> 16), end[2] = uint8_t(crc >> 8);
    end[3] = uint8_t(crc);
    at += 12 + length;
  }
}

// The picture as a PCX file, as the export encodes it.
void Encode(const uint8_t* pixels) {
  static const uint8_t head[16] = {10, 5, 1, 1, 0, 0, 0, 0, 0x7F, 2, 0x7F, 2, 0x80, 2, 0x80, 2};
  Encoded.assign(128, 0);
  std::memcpy(Encoded.data(), head, sizeof head);
  Encoded[65] = 1;
  Encoded[66] = 80;
  for (int y = 0; y < DiagramSize; ++y) {
    const uint8_t* line = pixels + DiagramRowBytes * y;
    for (int i = 0; i < DiagramRowBytes;) {
      int run = 1;
      while (i + run < DiagramRowBytes && line[i + run] == line[i] && run < 63)
        ++run;
      if (run > 1 || line[i] >= 0xC0) Encoded.push_back(uint8_t(0xC0 | run));
      Encoded.push_back(line[i]);
      i += run;
    }
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (Folder.empty()) Setup();
  const uint8_t* file = data;
  size_t length = size;
  if (size == 0 || (data[0] != 10 && data[0] != 0x89)) {
    std::memcpy(Pixels, Sample, sizeof Pixels);
    for (size_t i = 0; i + 3 <= size; i += 3)
      Pixels[(data[i] | data[i + 1] << 8) % DiagramPixelBytes] ^= data[i + 2];
    Encode(Pixels);
    file = Encoded.data();
    length = Encoded.size();
  }
  if (size > 0 && data[0] == 0x89) {
    FixPngChecksums(data, size);
    file = PngInput.data();
  }
  Board board;
  PositionError error;
  if (!ReadSavedDiagram(file, length, board, error)) {
    if (error.Message[0] == 0) Die("a refusal without a message");
    return 0;
  }
  PositionError again;
  if (!DecodeDiagramPicture(file, length, Pixels, again)) Die("read, but the decoder refuses it");
  if (!ComposeDiagram(board, Again)) Die("composing the board read");
  if (std::memcmp(Again, Pixels, sizeof Pixels) != 0) {
    if (chdir("earlier") != 0) Die("chdir earlier");
    const bool composed = ComposeDiagram(board, Again);
    if (chdir("..") != 0) Die("chdir back");
    if (!composed) Die("composing the board read with the earlier pieces");
  }
  if (std::memcmp(Again, Pixels, sizeof Pixels) != 0) {
    std::fprintf(stderr, "fuzz_saved_diagram: the board read draws another picture\n");
    std::abort();
  }
  return 0;
}
