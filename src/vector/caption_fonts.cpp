// The caption's faces through FreeType, read from the file layer's data file into memory and
// kept for the process, with one FreeType library for them.
#include "vector/caption_fonts.h"

#include "platform/files/dos_files.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

namespace {

constexpr uint32_t MaxFontFile = 16u << 20;

FT_Library Library = nullptr;
std::vector<uint8_t> FileBytes;
CaptionFace Faces[CaptionFaceCount];
bool Tried = false;
CaptionFontLoad Result;

// The FreeType face goes with the cairo face that draws it, when cairo lets go of that.
const cairo_user_data_key_t FaceKey = {};
void DoneFace(void* face) {
  FT_Done_Face(static_cast<FT_Face>(face));
}

bool StartLibrary() {
  return Library != nullptr || FT_Init_FreeType(&Library) == 0;
}

// Reads the whole data file; false with why.
bool ReadWhole(const char* name, std::vector<uint8_t>& bytes, std::string& why) {
  DosFile file;
  const uint16_t code = FileOpenData(name, file);
  if (code != DosOk) {
    why = std::string(name) +
          (FileMissing(code, FileSystemError)
               ? ": no such file in the current folder nor among the installed data files"
               : " cannot be opened");
    return false;
  }
  uint32_t size = 0, got = 0;
  bool ok = FileSize(file, size) == DosOk && size <= MaxFontFile;
  if (ok) {
    bytes.resize(size);
    ok = FileRead(file, bytes.data(), size, got) == DosOk && got == size;
  }
  FileClose(file);
  if (!ok) why = std::string(name) + " cannot be read";
  return ok;
}

} // namespace

bool OpenCaptionFaces(const uint8_t* data, size_t size, CaptionFace (&faces)[CaptionFaceCount]) {
  if (!StartLibrary() || size > MaxFontFile) return false;
  for (int i = 0; i < CaptionFaceCount; ++i) {
    CaptionFace& f = faces[i];
    f = CaptionFace();
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(Library, data, FT_Long(size), i, &face) != 0) {
      CloseCaptionFaces(faces);
      return false;
    }
    f.Face = face;
    const TT_HoriHeader* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const bool good = FT_IS_SCALABLE(face) && face->units_per_EM >= 16 &&
                      face->units_per_EM <= 16384 && hhea != nullptr &&
                      FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
    if (!good) {
      CloseCaptionFaces(faces);
      return false;
    }
    f.Units = face->units_per_EM;
    f.Ascent = hhea->Ascender;
    f.Descent = -hhea->Descender;
  }
  for (CaptionFace& f : faces) {
    cairo_font_face_t* cairo = cairo_ft_font_face_create_for_ft_face(f.Face, 0);
    if (cairo_font_face_status(cairo) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(cairo, &FaceKey, f.Face, DoneFace) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(cairo);
      CloseCaptionFaces(faces);
      return false;
    }
    f.Cairo = cairo;
  }
  return true;
}

void CloseCaptionFaces(CaptionFace (&faces)[CaptionFaceCount]) {
  // A face that cairo took is freed with cairo's last reference to it (its caches may still
  // hold one); one that cairo never took is freed here.
  for (CaptionFace& f : faces) {
    if (f.Cairo != nullptr)
      cairo_font_face_destroy(f.Cairo);
    else if (f.Face != nullptr)
      FT_Done_Face(f.Face);
    f = CaptionFace();
  }
}

CaptionFontLoad LoadCaptionFonts() {
  if (Tried) return Result;
  Tried = true;
  Result = CaptionFontLoad();
  if (!ReadWhole("caption.ttc", FileBytes, Result.Why)) return Result;
  if (!OpenCaptionFaces(FileBytes.data(), FileBytes.size(), Faces)) {
    Result.Why = "caption.ttc is damaged";
    return Result;
  }
  Result.Ok = true;
  return Result;
}

const CaptionFace& CaptionFaceOf(uint8_t family, uint8_t style) {
  return Faces[(family % 2) * 3 + style % 3];
}

uint32_t CaptionGlyph(const CaptionFace& face, uint32_t codePoint) {
  return face.Face == nullptr ? 0 : FT_Get_Char_Index(face.Face, codePoint);
}

int CaptionAdvance(const CaptionFace& face, uint32_t glyph) {
  FT_Fixed advance = 0;
  if (face.Face == nullptr || FT_Get_Advance(face.Face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
    return 0;
  return int(advance);
}
