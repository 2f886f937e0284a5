// Fuzz target for the reader of the caption's faces (caption.ttc): the input is the file. What
// FreeType opens as six scalable faces with a Unicode map has the caption's characters looked
// up and measured in every face, then is closed again.
#include <cstddef>
#include <cstdint>

#include "vector/caption_fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CaptionFace faces[CaptionFaceCount];
  if (!OpenCaptionFaces(data, size, faces)) return 0;
  long total = 0;
  for (const CaptionFace& face : faces)
    for (const uint32_t cp : {0x20u, 0x41u, 0xE4u, 0x3A9u, 0x416u, 0x2014u, 0x265Eu, 0x10FFFFu}) {
      const uint32_t glyph = CaptionGlyph(face, cp);
      total += CaptionAdvance(face, glyph) + face.Ascent + face.Descent + face.Units;
    }
  CloseCaptionFaces(faces);
  return total == 0x7FFFFFFF ? 1 : 0; // keeps the results from being thrown away
}
