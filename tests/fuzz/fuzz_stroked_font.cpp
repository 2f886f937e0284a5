// Fuzz target for the stroked-font loader: the input is a font file. It is loaded as font 1 and,
// when the loader keeps it, every character it claims is measured and drawn at a small and the
// largest size, horizontally and upward, from points inside and at the edges of the screen.
// Nothing a font file holds may make the loader or the stroke interpreter touch memory outside
// the font's tables or the video planes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "graphics/stroked_font.h"
#include "graphics/text.h"
#include "platform/machine/bios_video.h"

namespace {
std::string Folder; // private scratch folder with a trailing slash

void RemoveFolder() {
  std::remove((Folder + "TRIP.CHR").c_str());
  std::remove((Folder + "next.tmp").c_str());
  rmdir(Folder.c_str());
}

void Setup() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/fuzz_stroked_font.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("fuzz_stroked_font: mkdtemp");
    std::abort();
  }
  Folder = pattern + "/";
  std::atexit(RemoveFolder);
  FontDirectory.AssignText(Folder.c_str());
  BiosSetVideoMode(VideoModeGraphics);
  InitText();
}

// Each input becomes a new file under the font's name, so that no cached copy of an earlier
// input with the same size and time stamp can be read in its place.
void WriteFont(const uint8_t* data, size_t size) {
  const std::string next = Folder + "next.tmp";
  FILE* f = std::fopen(next.c_str(), "wb");
  if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0 ||
      std::rename(next.c_str(), (Folder + "TRIP.CHR").c_str()) != 0) {
    std::perror("fuzz_stroked_font: writing the font file");
    std::abort();
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (Folder.empty()) Setup();
  WriteFont(data, size);

  SetFont(0, 0, 4); // the ROM font, so that choosing font 1 loads the file anew
  SetFont(1, 0, 1);
  if (!FontLoaded) return 0;

  // All the codes the font claims, as one string.
  uint8_t text[256] = {};
  const unsigned first = FontHeader.FirstChar;
  for (unsigned c = first; c < first + FontHeader.CharCount && text[0] < 255; ++c)
    text[++text[0]] = uint8_t(c);

  static const int16_t sizes[] = {1, 10};
  static const int16_t points[][2] = {{320, 240}, {0, 0}, {639, 479}, {-100, 600}};
  for (int16_t direction = 0; direction <= 1; ++direction)
    for (int16_t charSize : sizes) {
      SetFont(1, direction, charSize);
      (void)TextPixelWidth(text);
      (void)TextPixelHeight(text);
      for (const auto& p : points) {
        SetTextAlign(direction, 1);
        DrawText(p[0], p[1], text);
      }
      for (int k = 1; k <= text[0]; ++k) {
        MovePen(320, 240);
        DrawStrokedChar(text[k]);
      }
    }
  return 0;
}
