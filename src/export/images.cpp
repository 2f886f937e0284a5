// Loading of the screen image set small.bit and the glyph file bigfont.fon at start-up, and the
// image numbering shared by both image sets. A missing or short file leaves the tables (or
// their rest) at 0, that is blank; nothing is reported and start-up goes on. Anything but a
// regular file of those names (a FIFO, a device, a folder) counts as missing and is never
// opened, so start-up cannot wait on it. How far the glyphs came is noted (GlyphFileLoad), so that
// a saved diagram never silently lacks a character.
#include "export/images.h"

#include "platform/files/dos_files.h"

ScreenImageSet ScreenImages;
uint8_t GlyphTable[256 * 64];
GlyphLoadRecord GlyphFileLoad;

int ImageIndex(uint8_t color, uint8_t rotation, uint8_t symbol, uint8_t shade) {
  if (color == ColorNone) return shade * ImagesPerShade;
  return shade * ImagesPerShade + 3 + PieceImageNumber(color, rotation, symbol);
}

// Reads count bytes; a short read fills what the file holds and leaves the rest untouched.
static void ReadInto(DosFile& file, void* buffer, uint32_t count) {
  uint32_t got = 0;
  FileRead(file, buffer, count, got);
}

void LoadScreenImages() {
  DosFile file;
  if (FileOpenData("small.bit", file) != DosOk) return;
  // Images 1, 2, 76 and 77 are never shown; the two moves pass over them.
  ReadInto(file, ScreenImages.EmptyImage[0], sizeof ScreenImages.EmptyImage[0]);
  FileSeek(file, 600);
  ReadInto(file, ScreenImages.PieceImages[0], sizeof ScreenImages.PieceImages[0]);
  ReadInto(file, ScreenImages.EmptyImage[1], sizeof ScreenImages.EmptyImage[1]);
  FileSeek(file, 15600);
  ReadInto(file, ScreenImages.PieceImages[1], sizeof ScreenImages.PieceImages[1]);
  FileClose(file);
}

void LoadGlyphs() {
  DosFile file;
  GlyphFileLoad = GlyphLoadRecord{};
  GlyphFileLoad.Code = FileOpenData("bigfont.fon", file);
  if (GlyphFileLoad.Code != DosOk) {
    GlyphFileLoad.SystemError = FileSystemError;
    GlyphFileLoad.Loaded = 0;
    return;
  }
  GlyphFileLoad.Code = FileRead(file, GlyphTable, sizeof GlyphTable, GlyphFileLoad.Loaded);
  if (GlyphFileLoad.Code != DosOk) GlyphFileLoad.SystemError = FileSystemError;
  FileClose(file);
}
