// The PCX writer: header defaults, run-length encoding of scan lines into the output buffer,
// and the safe finish of the file (temporary file, commit, rename).
#include "export/pcx_writer.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/dos_files.h"

static_assert(std::endian::native == std::endian::little,
              "the header is written as held in memory and must be little-endian");

const uint8_t PcxPalette[48] = {
    0,  0,   0,   255, 255, 255, 0,   170, 0,  0,   170, 170, 170, 0,   0,   170,
    0,  170, 170, 170, 0,   170, 170, 170, 85, 85,  85,  85,  85,  255, 85,  255,
    85, 85,  255, 255, 255, 85,  85,  255, 85, 255, 255, 255, 85,  255, 255, 255,
};

PcxHeaderRecord PcxHeader;
String255 PcxFileName;
uint8_t PcxError;
uint8_t PcxBuffer[PcxBufferSize];
uint16_t PcxBufPos;
uint16_t PcxFault;

static DosFile PcxFile;
// The temporary file being written: the folder part of PcxFileName followed by a name made of
// the process id and a serial number, so that two editors writing into one folder never meet.
static char PcxTempName[255 + 64];
static uint16_t PcxTempLength;
static uint16_t PcxTempSerial;

static std::string_view TempName() {
  return std::string_view(PcxTempName, PcxTempLength);
}

static std::string_view FinalName() {
  return std::string_view(reinterpret_cast<const char*>(PcxFileName.Ptr() + 1),
                          PcxFileName.Length());
}

// Sets PcxTempName to the next candidate name in the folder of PcxFileName.
static void MakeTempName() {
  int folder = PcxFileName.Length();
  while (folder > 0 && PcxFileName[folder] != '/' && PcxFileName[folder] != '\\')
    --folder;
  std::memcpy(PcxTempName, PcxFileName.Ptr() + 1, size_t(folder));
  PcxTempSerial = uint16_t(PcxTempSerial + 1); // wraps at 65,536; uniqueness comes from the pid
  int n = std::snprintf(PcxTempName + folder, sizeof PcxTempName - size_t(folder), "~pcx%ld-%u.tmp",
                        long(getpid()), unsigned(PcxTempSerial));
  PcxTempLength = uint16_t(folder + n);
}

// Keeps the first failure since PcxOpen.
static void NoteFault(uint16_t code) {
  if (code != DosOk && PcxFault == DosOk) PcxFault = code;
}

// Closes and removes the temporary file.
static void DiscardTemp() {
  if (PcxFile.Fd >= 0) FileClose(PcxFile);
  FileErase(TempName());
}

void PcxInitHeader() {
  PcxHeader.XMin = 0;
  PcxHeader.YMin = 0;
  PcxHeader.HDpi = 640;
  PcxHeader.VDpi = 480;
  PcxHeader.XMax = uint16_t(PcxHeader.HDpi - 1);
  PcxHeader.YMax = uint16_t(PcxHeader.VDpi - 1);
  PcxHeader.BytesPerLine = 80;
  PcxHeader.NPlanes = 1;
  PcxHeader.BitsPerPixel = 1;
  PcxHeader.Encoding = 1;
  PcxHeader.Manufacturer = 10;
  PcxHeader.Version = 5;
  std::memcpy(PcxHeader.Colormap, PcxPalette, sizeof PcxHeader.Colormap);
}

void PcxOpen() {
  PcxFault = DosOk;
  // Exclusive creation: a file that happens to carry the candidate name is never touched.
  uint16_t result = DosFileExists;
  for (int attempt = 0; attempt < 100 && result == DosFileExists; ++attempt) {
    MakeTempName();
    result = FileCreateNew(TempName(), PcxFile);
  }
  if (result != DosOk) {
    PcxFault = result;
    PcxError = 1;
    return;
  }
  result = FileWrite(PcxFile, &PcxHeader, sizeof PcxHeader);
  if (result != DosOk) {
    PcxFault = result;
    PcxError = 1;
    DiscardTemp();
    return;
  }
  PcxBufPos = 0;
}

void PcxFlush() {
  // After a failed write the file is lost anyway; later buffers are not written.
  if (PcxFault == DosOk) NoteFault(FileWrite(PcxFile, PcxBuffer, PcxBufferSize));
}

void PcxPutByte(uint8_t value) {
  if (PcxBufPos == PcxBufferSize) {
    PcxFlush();
    PcxBufPos = 0;
  }
  PcxBuffer[PcxBufPos] = value;
  ++PcxBufPos;
}

namespace {

// Encodes one scan line of length bytes byte by byte through PcxPutByte, which flushes the
// buffer exactly when it is full. Used where the line's code might not fit into the buffer.
void EncodeLineBytewise(const uint8_t* line, uint32_t length) {
  uint32_t pos = 0;
  while (pos < length) {
    const uint8_t b = line[pos];
    uint32_t run = 1;
    while (pos + run < length && line[pos + run] == b)
      ++run;
    uint32_t n = run;
    while (n > 63) {
      PcxPutByte(0xFF); // 0xC0 + 63: a run of 63
      PcxPutByte(b);
      n -= 63;
    }
    if (n == 1) {
      if (b >= 0xC0) PcxPutByte(0xC1); // a lone byte with both top bits set needs a count
      PcxPutByte(b);
    } else {
      PcxPutByte(uint8_t(0xC0 + n));
      PcxPutByte(b);
    }
    pos += run;
  }
}

// The ends of the runs among the 16 bytes line[i .. i + 15] (fewer at the end of the line):
// bit k set where byte i + k is the last of its run, that is where the line ends or the next
// byte differs. Needs length >= 16 and i < length; reads only bytes of the line.
inline uint32_t RunEnds16(const uint8_t* line, uint32_t length, uint32_t i) {
#if defined(__SSE2__)
  if (i + 16 < length) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i + 1));
    return ~uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(here, next))) & 0xFFFF;
  }
  // The line's last 16 bytes, each compared with the one after it; the last byte has none
  // and always ends a run.
  const uint32_t tail = length - 16; // <= i
  const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + tail));
  const uint32_t equal = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(here, _mm_srli_si128(here, 1))));
  return ((~equal & 0xFFFF) | 0x8000) >> (i - tail);
#else
  uint32_t ends = 0;
  for (uint32_t k = 0; k < 16 && i + k < length; ++k)
    if (i + k + 1 == length || line[i + k] != line[i + k + 1]) ends |= 1u << k;
  return ends;
#endif
}

// The same for the 64 bytes from line[from].
inline uint64_t RunEnds(const uint8_t* line, uint32_t length, uint32_t from) {
  uint64_t ends = 0;
  for (uint32_t k = 0; k < 64 && from + k < length; k += 16)
    ends |= uint64_t(RunEnds16(line, length, from + k)) << k;
  return ends;
}

// The code of every run of 1..63 bytes, by length and value: its bytes as they go into the
// buffer (a lone byte below C0h stands for itself, anything else is C0h + length, then the
// value) and, in bits 16 and up, their number.
struct RunCodeTable {
  uint32_t Code[64][256];
  constexpr RunCodeTable() : Code() {
    for (uint32_t n = 1; n < 64; ++n)
      for (uint32_t b = 0; b < 256; ++b)
        Code[n][b] = (n == 1 && b < 0xC0) ? (b | 1u << 16) : ((0xC0 + n) | b << 8 | 2u << 16);
  }
};
constexpr RunCodeTable RunCodes;

// Appends the code of a run of n (1..63) bytes b: one 2-byte store, of which a lone byte keeps
// only the first.
inline uint8_t* PutRun(uint8_t* out, uint64_t n, uint64_t b) {
  const uint32_t code = RunCodes.Code[n][b];
  std::memcpy(out, &code, 2);
  return out + (code >> 16);
}

// Encodes one scan line straight into the buffer, which has room for 2 x length + 1 more
// bytes. No branch depends on the picture: each run costs one bit search, one table look-up
// and one store.
void EncodeLineFast(const uint8_t* line, uint32_t length) {
  uint8_t* out = PcxBuffer + PcxBufPos;
  int64_t last = -1; // the end of the previous run, counted from the segment's first byte
  for (uint32_t from = 0; from < length; from += 64, last -= 64) {
    const uint8_t* segment = line + from;
    uint64_t ends = RunEnds(line, length, from);
    if (ends == 0) continue; // the segment lies inside one run
    // The segment's first run may have begun in an earlier segment and be longer than 63.
    int64_t end = std::countr_zero(ends);
    ends &= ends - 1;
    uint64_t b = segment[end];
    uint64_t n = uint64_t(end - last);
    last = end;
    while (n > 63) {
      out[0] = 0xFF; // 0xC0 + 63: a run of 63
      out[1] = uint8_t(b);
      out += 2;
      n -= 63;
    }
    out = PutRun(out, n, b);
    // The others begin and end within the segment.
    while (ends != 0) {
      const uint64_t here = unsigned(std::countr_zero(ends)); // 0..63, no sign to extend
      ends &= ends - 1;
      out = PutRun(out, here - uint64_t(last), segment[here]);
      last = int64_t(here);
    }
  }
  PcxBufPos = uint16_t(out - PcxBuffer);
}

} // namespace

void PcxWriteBlock(const uint8_t* data, uint32_t count) {
  const uint32_t lineLength = PcxHeader.BytesPerLine;
  if (lineLength == 0) return;
  // A run never reaches across the end of a scan line, so the lines are encoded one by one; a
  // last part line (count not a multiple of the line length) is a line of its own.
  for (uint32_t pos = 0; pos < count; pos += lineLength) {
    const uint32_t length = count - pos < lineLength ? count - pos : lineLength;
    if (length >= 16 && uint32_t(PcxBufPos) + 2 * length + 1 <= PcxBufferSize) {
      EncodeLineFast(data + pos, length);
    } else {
      EncodeLineBytewise(data + pos, length);
    }
  }
}

bool PcxClose() {
  if (PcxBufPos > 0 && PcxFault == DosOk) NoteFault(FileWrite(PcxFile, PcxBuffer, PcxBufPos));
  if (PcxFault == DosOk) NoteFault(FileCommit(PcxFile));
  if (PcxFault != DosOk) {
    DiscardTemp();
    return false;
  }
  NoteFault(FileClose(PcxFile));
  if (PcxFault == DosOk) NoteFault(FileRename(TempName(), FinalName()));
  if (PcxFault != DosOk) {
    FileErase(TempName());
    return false;
  }
  return true;
}

void PcxAbandon() {
  DiscardTemp();
}
