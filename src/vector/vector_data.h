// The outlines of the print outputs: the piece types (pieces.vec), the characters of code page
// 437 for squares (chars.vec) and the proportional face of the caption (caption.vec), made by
// tools/make_vector_data.py from the DejaVu fonts. A file holds shapes, each a few layers of
// closed contours painted in ink or paper; the format is described in that generator.
//
// The loader checks every field: a damaged file loads nothing and is named on standard error.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t MaxVectorShapes = 4096; // in one file

enum : uint8_t { VectorMove, VectorLine, VectorQuad, VectorClose, VectorCubic };
enum : uint8_t { PaintInk, PaintPaper };
enum : uint8_t { VectorKindPieces = 1, VectorKindGlyphs = 2 };

struct VectorOp {
  uint8_t Kind; // VectorMove .. VectorCubic
  int16_t X[3]; // the point (move, line), the control point and the end (quadratic curve), or
  int16_t Y[3]; // the two control points and the end (cubic curve)
};

// How many points an operation of the kind holds.
constexpr int VectorOpPoints(uint8_t kind) {
  return kind == VectorCubic ? 3 : kind == VectorQuad ? 2 : kind == VectorClose ? 0 : 1;
}

struct VectorLayer {
  uint8_t Paint = PaintInk;
  uint32_t FirstOp = 0;
  uint32_t OpCount = 0;
};

struct VectorShape {
  uint32_t Key = 0;
  int16_t Advance = 0;
  uint32_t FirstLayer = 0;
  uint32_t LayerCount = 0;
};

struct VectorSet {
  bool Loaded = false;
  uint32_t Serial = 0; // differs for every set parsed: what was drawn from a set replaced is old
  uint8_t Kind = 0;
  uint16_t Units = 0;              // per square (pieces) or per em (glyphs)
  int16_t Ascent = 0;              // glyphs: above the base line, in units
  int16_t Descent = 0;             // glyphs: below the base line
  std::vector<VectorShape> Shapes; // keys ascending
  std::vector<VectorLayer> Layers;
  std::vector<VectorOp> Ops;
};

// The parts of a piece type in pieces.vec: key = symbol x 4 + part.
enum : uint8_t { PieceWhite, PieceBlack, PieceSilhouette };

// Reads a whole file image of the given kind into set. False for any damage (set then empty,
// Loaded false); a pieces file must hold all three parts of the six piece types.
bool ParseVectorSet(const uint8_t* data, size_t size, uint8_t kind, VectorSet& set);

// The checksum that ends an outline file: Adler-32 of the bytes before it.
uint32_t Adler32(const uint8_t* data, size_t size);

// The shape with key, or null.
const VectorShape* FindShape(const VectorSet& set, uint32_t key);

extern VectorSet VectorPieces;  // pieces.vec
extern VectorSet VectorChars;   // chars.vec, keys the code page 437 codes
extern VectorSet VectorCaption; // caption.vec, keys Unicode code points

enum : uint8_t {
  OutlineLoaded,     // no failure
  OutlineMissing,    // in neither the current folder nor the installed data files
  OutlineUnreadable, // there, but opening or reading it failed: Code and SystemError say why
  OutlineDamaged,    // read, but not an outline file of its kind (or its checksum is wrong)
};
// What failed in a load of the outline files, for the callers' own messages.
struct VectorLoadRecord {
  uint8_t Fault = OutlineLoaded;
  const char* File = ""; // "pieces.vec", "chars.vec" or "caption.vec"
  uint16_t Code = 0;     // the file layer's code of the failed call (OutlineUnreadable)
  int SystemError = 0;   // the system's error behind it, 0 where there was none
};

// Loads the three files once (the current folder, else the installed copies), for every later
// drawing; a file already loaded stays. False when one is missing, cannot be read or is
// damaged: why names it ("pieces.vec is damaged"), and failure says it for the callers' own
// messages (the caller puts it on standard error, in its language). The second form is for
// callers that need only why.
bool LoadVectorData(std::string& why, VectorLoadRecord& failure);
bool LoadVectorData(std::string& why);
