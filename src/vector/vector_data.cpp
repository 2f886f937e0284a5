// The loader of the outline files. The whole file is read, its checksum (Adler-32) compared,
// then every field checked as it is taken: the header against the kind expected, each shape's
// key above the one before, each layer's paint and operation count, each operation's kind in
// its place within a closed contour and each point within the bounds of the file's units.
// Files of the first version ("DGV1", without cubic curves) still load, as copies of the data
// files made before the cubics may lie in a diagram's folder.
#include "vector/vector_data.h"

#include "board/board.h"
#include "platform/files/dos_files.h"

#include <cstring>

VectorSet VectorPieces;
VectorSet VectorChars;
VectorSet VectorCaption;

namespace {

constexpr uint32_t MaxFileSize = 4u << 20;
constexpr uint16_t MaxUnits = 16384;
constexpr uint16_t MaxLayers = 16;
constexpr uint16_t MaxOps = 4096;
constexpr uint8_t PieceParts = 3;
uint32_t ParsedSets = 0; // the serial of the set parsed last

struct Reader {
  const uint8_t* Data;
  size_t Size;
  size_t Pos;
  bool Ok;

  const uint8_t* Take(size_t n) {
    if (!Ok || Size - Pos < n) {
      Ok = false;
      return nullptr;
    }
    const uint8_t* at = Data + Pos;
    Pos += n;
    return at;
  }
  uint8_t U8() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
  }
  uint16_t U16() {
    const uint8_t* p = Take(2);
    return p ? uint16_t(p[0] | p[1] << 8) : 0;
  }
  int16_t I16() { return int16_t(U16()); }
  uint32_t U32() {
    const uint8_t* p = Take(4);
    return p ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
             : 0;
  }
};

// One layer's operations: closed contours only, every point within -limit..limit (glyphs) or
// -units..2 x units (pieces); cubic curves only where the file's version has them.
bool ReadOps(Reader& in, uint16_t count, int low, int high, bool cubics, VectorSet& set) {
  bool inContour = false;
  for (uint16_t i = 0; i < count; ++i) {
    VectorOp op = {};
    op.Kind = in.U8();
    int points = 0;
    switch (op.Kind) {
    case VectorMove:
      if (inContour) return false;
      inContour = true;
      points = 1;
      break;
    case VectorLine:
    case VectorQuad:
    case VectorCubic:
      if (!inContour || (op.Kind == VectorCubic && !cubics)) return false;
      points = VectorOpPoints(op.Kind);
      break;
    case VectorClose:
      if (!inContour) return false;
      inContour = false;
      break;
    default: return false;
    }
    for (int k = 0; k < points; ++k) {
      op.X[k] = in.I16();
      op.Y[k] = in.I16();
      if (op.X[k] < low || op.X[k] > high || op.Y[k] < low || op.Y[k] > high) return false;
    }
    if (!in.Ok) return false;
    set.Ops.push_back(op);
  }
  return !inContour;
}

bool Parse(const uint8_t* data, size_t size, uint8_t kind, VectorSet& set) {
  if (size < 18) return false;
  Reader check = {data + size - 4, 4, 0, true};
  if (check.U32() != Adler32(data, size - 4)) return false;
  Reader in = {data, size - 4, 0, true};
  const uint8_t* magic = in.Take(4);
  const bool cubics = std::memcmp(magic, "DGV2", 4) == 0;
  if (!cubics && std::memcmp(magic, "DGV1", 4) != 0) return false;
  set.Kind = in.U8();
  const uint8_t reserved = in.U8();
  set.Units = in.U16();
  set.Ascent = in.I16();
  set.Descent = in.I16();
  const uint16_t shapes = in.U16();
  if (set.Kind != kind || reserved != 0 || set.Units == 0 || set.Units > MaxUnits || shapes == 0 ||
      shapes > MaxVectorShapes)
    return false;
  const int units = set.Units;
  if (kind == VectorKindPieces &&
      (set.Ascent != 0 || set.Descent != 0 || shapes != PieceParts * PieceTypeCount))
    return false;
  if (kind == VectorKindGlyphs &&
      (set.Ascent <= 0 || set.Ascent > 2 * units || set.Descent < 0 || set.Descent > 2 * units))
    return false;
  const int low = kind == VectorKindPieces ? -units : -4 * units;
  const int high = kind == VectorKindPieces ? 2 * units : 4 * units;
  for (uint16_t s = 0; s < shapes; ++s) {
    VectorShape shape;
    shape.Key = in.U32();
    shape.Advance = in.I16();
    const uint16_t layers = in.U16();
    if (!in.Ok || layers > MaxLayers) return false;
    if (!set.Shapes.empty() && shape.Key <= set.Shapes.back().Key) return false;
    if (kind == VectorKindPieces && (shape.Key != uint32_t(s / PieceParts * 4 + s % PieceParts) ||
                                     shape.Advance != 0 || layers == 0))
      return false;
    if (kind == VectorKindGlyphs && (shape.Advance < 0 || shape.Advance > 4 * units)) return false;
    shape.FirstLayer = uint32_t(set.Layers.size());
    shape.LayerCount = layers;
    for (uint16_t l = 0; l < layers; ++l) {
      VectorLayer layer;
      layer.Paint = in.U8();
      const uint16_t ops = in.U16();
      if (!in.Ok || layer.Paint > PaintPaper || ops == 0 || ops > MaxOps) return false;
      layer.FirstOp = uint32_t(set.Ops.size());
      layer.OpCount = ops;
      if (!ReadOps(in, ops, low, high, cubics, set)) return false;
      set.Layers.push_back(layer);
    }
    set.Shapes.push_back(shape);
  }
  return in.Ok && in.Pos == in.Size;
}

// Loads one file into set unless it is loaded already; false with why and failure otherwise.
bool LoadOne(const char* name, uint8_t kind, VectorSet& set, std::string& why,
             VectorLoadRecord& failure) {
  if (set.Loaded) return true;
  failure = VectorLoadRecord{OutlineUnreadable, name, 0, 0};
  DosFile file;
  uint16_t code = FileOpenData(name, file);
  if (code != DosOk) {
    failure.Code = code;
    failure.SystemError = FileSystemError;
    if (FileMissing(code, FileSystemError)) {
      failure.Fault = OutlineMissing;
      why = std::string(name) +
            ": no such file in the current folder nor among the installed data files";
    } else {
      why = std::string(name) + " cannot be opened";
    }
    return false;
  }
  uint32_t size = 0;
  std::vector<uint8_t> bytes;
  code = FileSize(file, size);
  bool read = code == DosOk;
  if (read && size <= MaxFileSize) {
    bytes.resize(size);
    uint32_t got = 0;
    code = FileRead(file, bytes.data(), size, got);
    read = code == DosOk && got == size;
  }
  const int error = FileSystemError;
  FileClose(file);
  if (!read && code != DosShortRead) { // a file cut short meanwhile is damaged as any other
    failure.Code = code;
    failure.SystemError = error;
    why = std::string(name) + " cannot be read";
    return false;
  }
  if (!read || size > MaxFileSize || !ParseVectorSet(bytes.data(), bytes.size(), kind, set)) {
    failure.Fault = OutlineDamaged;
    why = std::string(name) + " is damaged";
    return false;
  }
  failure = VectorLoadRecord();
  return true;
}

} // namespace

uint32_t Adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521u;
    b = (b + a) % 65521u;
  }
  return b << 16 | a;
}

bool ParseVectorSet(const uint8_t* data, size_t size, uint8_t kind, VectorSet& set) {
  set = VectorSet();
  if (data == nullptr || !Parse(data, size, kind, set)) {
    set = VectorSet();
    return false;
  }
  set.Loaded = true;
  set.Serial = ++ParsedSets;
  return true;
}

const VectorShape* FindShape(const VectorSet& set, uint32_t key) {
  size_t lo = 0, hi = set.Shapes.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (set.Shapes[mid].Key < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < set.Shapes.size() && set.Shapes[lo].Key == key ? &set.Shapes[lo] : nullptr;
}

bool LoadVectorData(std::string& why, VectorLoadRecord& failure) {
  failure = VectorLoadRecord();
  return LoadOne("pieces.vec", VectorKindPieces, VectorPieces, why, failure) &&
         LoadOne("chars.vec", VectorKindGlyphs, VectorChars, why, failure) &&
         LoadOne("caption.vec", VectorKindGlyphs, VectorCaption, why, failure);
}

bool LoadVectorData(std::string& why) {
  VectorLoadRecord failure;
  return LoadVectorData(why, failure);
}
