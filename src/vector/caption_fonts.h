// The caption's text faces: caption.ttc, a TrueType collection made by
// tools/make_vector_data.py of Noto Serif and Noto Sans, each regular, bold and italic. They are
// read from the file by FreeType (no font lookup of the system), and drawn through cairo as
// text: a PDF embeds the subset it uses and gives the text back to a reader, an SVG turns the
// glyphs into curves. The file is loaded on the first diagram that prints a caption or
// coordinates, so that a drawing without any needs nothing more than the outline files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef struct _cairo_font_face cairo_font_face_t;

enum : uint8_t { CaptionSerif, CaptionSans };                  // the families
enum : uint8_t { CaptionRegular, CaptionBold, CaptionItalic }; // the styles of a family
constexpr int CaptionFaceCount = 6; // family x 3 + style, in the file's order

struct CaptionFace {
  FT_Face Face = nullptr;
  cairo_font_face_t* Cairo = nullptr;
  int Units = 0;   // per em
  int Ascent = 0;  // above the base line, in units (hhea)
  int Descent = 0; // below it, positive
};

// The faces of a collection held in bytes, which must stay while the faces do. False when
// FreeType cannot open one of the six, or one is not scalable, lacks a Unicode map or has an em
// of fewer than 16 or more than 16384 units; the faces opened are then closed again.
bool OpenCaptionFaces(const uint8_t* data, size_t size, CaptionFace (&faces)[CaptionFaceCount]);
void CloseCaptionFaces(CaptionFace (&faces)[CaptionFaceCount]);

struct CaptionFontLoad {
  bool Ok = false;
  std::string Why; // "caption.ttc: no such file ...", "caption.ttc is damaged"
};
// Loads caption.ttc once (the current folder, else the installed copy); a later call returns
// the first one's result.
CaptionFontLoad LoadCaptionFonts();

// A face of the loaded collection.
const CaptionFace& CaptionFaceOf(uint8_t family, uint8_t style);

// The glyph of the code point in the face, 0 when it has none; its advance in units.
uint32_t CaptionGlyph(const CaptionFace& face, uint32_t codePoint);
int CaptionAdvance(const CaptionFace& face, uint32_t glyph);
