// The PCX writer: header defaults, run-length encoding of scan lines into the output buffer,
// and the safe finish of the file through the file layer's replacement in one step (temporary
// file, commit, rename).
#include "export/pcx_writer.h"

#include <bit>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PCX_VECTOR_ENCODER 1
#endif

#include "platform/files/dos_files.h"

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
PcxSinkProc PcxSink;

uint8_t PcxFaultStep;
int PcxFaultError;

// The file being written: a temporary file beside the file of the final name, which it
// replaces when complete.
static FileReplacement PcxOutput;

static std::string_view FinalName() {
  return std::string_view(reinterpret_cast<const char*>(PcxFileName.Ptr() + 1),
                          PcxFileName.Length());
}

// Keeps the first failure since PcxOpen, with the step of writing the file it arose in.
static void NoteFault(uint16_t code, uint8_t step, int error) {
  if (code == DosOk || PcxFault != DosOk) return;
  PcxFault = code;
  PcxFaultStep = step;
  PcxFaultError = error;
}

// Writes buffered bytes to the file, or to PcxSink where one is set.
static uint16_t WriteOut(const uint8_t* data, uint16_t count) {
  return PcxSink != nullptr ? PcxSink(data, count) : FileWrite(PcxOutput.File, data, count);
}

// Writes buffered bytes and notes a failure with the system's error behind it.
static void WriteOutNoting(const uint8_t* data, uint16_t count) {
  const uint16_t result = WriteOut(data, count);
  NoteFault(result, FileStepWrite, PcxSink != nullptr ? 0 : FileSystemError);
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
  PcxFaultStep = 0;
  PcxFaultError = 0;
  uint16_t result = FileBeginReplace(FinalName(), PcxOutput);
  if (result != DosOk) {
    NoteFault(result, PcxOutput.FailedStep, PcxOutput.SystemError);
    PcxError = 1;
    return;
  }
  result = FileWrite(PcxOutput.File, &PcxHeader, sizeof PcxHeader);
  if (result != DosOk) {
    NoteFault(result, FileStepWrite, FileSystemError);
    PcxError = 1;
    FileAbandonReplace(PcxOutput);
    return;
  }
  PcxBufPos = 0;
}

void PcxFlush() {
  // After a failed write the file is lost anyway; later buffers are not written.
  if (PcxFault == DosOk) WriteOutNoting(PcxBuffer, PcxBufferSize);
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

// Encodes one scan line of 16 or more bytes to out, which has room for 2 x length + 1 bytes,
// and returns the place after the code. No branch depends on the picture: each run costs one
// bit search, one table look-up and one store.
uint8_t* EncodeLineFast(const uint8_t* line, uint32_t length, uint8_t* out) {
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
  return out;
}

#if defined(PCX_VECTOR_ENCODER)
// The vector encoder: a whole scan line of 32..255 bytes without a loop over its runs.
//
// The picture's lines are mostly short runs (a full board's line holds about 37 runs in 80
// bytes, two thirds of them single bytes), so the run-by-run loop above pays a table look-up, a
// store and a hard-to-predict branch for nearly every second byte. This one works 32 bytes at a
// time and never branches on the picture: for every byte it computes, with vector operations,
// the code of the run that would end there (C0h + length; the run's start comes from a running
// maximum of the positions where the value changes), pairs it with the byte itself, and then
// keeps only the code bytes that belong in the file (code and value where a run ends, the value
// alone for a lone byte below C0h), packing them together with a byte shuffle chosen by a table
// from the bit mask of the kept bytes. Positions live in bytes, hence the limit of 255 bytes per
// line; a line with a run longer than 63 (which needs more than one code) is handed back to the
// loop above.

// For each 8-bit mask: the places of its set bits in ascending order, i.e. the shuffle that
// packs the kept bytes of an 8-byte group to its front. The upper table is the same for the
// upper 8 bytes of a 16-byte register (places 8..15). Unused places select byte 0; what they
// store lies behind the code and is overwritten by the next store or never written out.
struct PackTable {
  uint64_t Lower[256];
  uint64_t Upper[256];
  constexpr PackTable() : Lower(), Upper() {
    for (uint32_t m = 0; m < 256; ++m) {
      uint32_t n = 0;
      for (uint32_t bit = 0; bit < 8; ++bit)
        if ((m >> bit & 1) != 0) {
          Lower[m] |= uint64_t(bit) << (8 * n);
          Upper[m] |= uint64_t(bit + 8) << (8 * n);
          ++n;
        }
    }
  }
};
constexpr PackTable PackShuffles;

// Stores the bytes of pairs whose bits are set in keep (bit k for byte k, 16 bits), packed
// together, and returns the place after them. Always stores 16 bytes' worth: up to 8 bytes
// behind the result may be overwritten.
__attribute__((target("avx2,popcnt"))) inline uint8_t* PackStore(uint8_t* out, __m128i pairs,
                                                                 uint32_t keep) {
  const uint32_t lower = keep & 0xFF;
  const uint32_t upper = keep >> 8 & 0xFF;
  const __m128i shuffle =
      _mm_set_epi64x(int64_t(PackShuffles.Upper[upper]), int64_t(PackShuffles.Lower[lower]));
  const __m128i packed = _mm_shuffle_epi8(pairs, shuffle);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
  out += _mm_popcnt_u32(lower);
  // The upper eight bytes go to a place of any alignment, so they are stored as an integer.
  const uint64_t high = uint64_t(_mm_extract_epi64(packed, 1));
  std::memcpy(out, &high, sizeof high);
  return out + _mm_popcnt_u32(upper);
}

// 0xFF in the last 32 bytes: a window from place 32 - k keeps all but the first k lanes.
alignas(32) constexpr uint8_t LaneWindow[64] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The 32 bytes of v moved up by one lane across the two 128-bit halves (AVX2 shifts bytes only
// within a half), lane 0 becoming 0: each lane then holds its predecessor.
__attribute__((target("avx2"))) inline __m256i LanesUp(__m256i v) {
  return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 15);
}
// The same moved down by one lane, lane 31 becoming 0: each lane holds its successor.
__attribute__((target("avx2"))) inline __m256i LanesDown(__m256i v) {
  return _mm256_alignr_epi8(_mm256_permute2x128_si256(v, v, 0x81), v, 1);
}
// Lane 15 of the lower half in every lane of the upper half, 0 in the lower half: what the
// running maximum of the upper half has to take over from the lower one.
__attribute__((target("avx2"))) inline __m256i LowerLastToUpper(__m256i v) {
  return _mm256_shuffle_epi8(_mm256_permute2x128_si256(v, v, 0x08), _mm256_set1_epi8(15));
}
// Lane 31 in every lane.
__attribute__((target("avx2"))) inline __m256i BroadcastLast(__m256i v) {
  return _mm256_shuffle_epi8(_mm256_permute2x128_si256(v, v, 0x11), _mm256_set1_epi8(15));
}

// The code of one 32-byte step of a line, found but not yet stored: the pairs of code and value
// of every byte and the masks of those that go into the file (see StoreStepCode).
struct StepCode {
  __m256i Low, High;          // the pairs of bytes 0..7 and 16..23, and of 8..15 and 24..31
  uint32_t KeepLow, KeepHigh; // bit k for byte k of Low and of High
};

// Finds the code of one 32-byte step of a line, the bytes line[at + skip .. at + 31]. runStart
// carries the start of the run going on from step to step and longest the largest run length
// - 1 seen. The first step of a line (at 0) has no byte before it, the last one (ending at the
// line's end) none after it; skip > 0 only in the last one, where it overlaps its predecessor
// because the length is not a multiple of 32. Written as a template so that each kind of step
// carries only its own work and no branch on its kind. Inner: the line lies inside the block
// handed over, with a byte before and after it.
template <bool First, bool Last, bool Inner>
__attribute__((target("avx2,popcnt"), always_inline)) inline StepCode
FindStepCode(const uint8_t* line, uint32_t at, uint32_t skip, __m256i& runStart, __m256i& longest) {
  const __m256i lanes =
      _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                       22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
  const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + at));
  // Each byte's predecessor and successor within the line, loaded where they are there and
  // moved in from here at the ends of the line: the first byte starts at 0 anyway, whatever it
  // is compared with, and the last byte is forced to end a run.
  // Inside a block (Inner) the bytes just before and after the line are those of its
  // neighbours and may be loaded instead, which spares the moves across the halves.
  const __m256i before = First && !Inner
                             ? LanesUp(here)
                             : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + at - 1));
  const __m256i after = Last && !Inner
                            ? LanesDown(here)
                            : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + at + 1));
  // The lanes before at + skip belong to the step before and are masked out.
  const __m256i window =
      Last ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(LaneWindow + 32 - skip))
           : _mm256_set1_epi8(-1);
  __m256i ends = _mm256_andnot_si256(_mm256_cmpeq_epi8(here, after), window);
  if (Last) ends = _mm256_or_si256(ends, _mm256_cmpeq_epi8(lanes, _mm256_set1_epi8(31)));
  // The start of each byte's run: the largest position up to it where a run starts, first
  // within each 16-byte half, then from the lower half into the upper one, then from the steps
  // before.
  const __m256i place = _mm256_add_epi8(lanes, _mm256_set1_epi8(char(at)));
  __m256i start = _mm256_andnot_si256(_mm256_cmpeq_epi8(here, before), place);
  start = _mm256_max_epu8(start, _mm256_bslli_epi128(start, 1));
  start = _mm256_max_epu8(start, _mm256_bslli_epi128(start, 2));
  start = _mm256_max_epu8(start, _mm256_bslli_epi128(start, 4));
  start = _mm256_max_epu8(start, _mm256_bslli_epi128(start, 8));
  start = _mm256_max_epu8(start, LowerLastToUpper(start));
  if (!First) start = _mm256_max_epu8(start, runStart);
  if (!Last) runStart = BroadcastLast(start);
  // Run length - 1; in the lanes before at + skip it means nothing and is left out of longest.
  const __m256i distance = _mm256_sub_epi8(place, start);
  longest = _mm256_max_epu8(longest, Last ? _mm256_and_si256(distance, window) : distance);
  const __m256i code = _mm256_add_epi8(distance, _mm256_set1_epi8(char(0xC1)));
  // A lone byte below C0h is written without a code: the code is dropped where both the
  // distance and the byte's excess over BFh are 0.
  const __m256i excess = _mm256_subs_epu8(here, _mm256_set1_epi8(char(0xBF)));
  const __m256i dropCode =
      _mm256_cmpeq_epi8(_mm256_or_si256(distance, excess), _mm256_setzero_si256());
  const __m256i keepCode = _mm256_andnot_si256(dropCode, ends);
  // Code and value side by side, as they go into the file, and the masks of those kept. The
  // unpacks work within each half: low holds the pairs of bytes 0..7 and 16..23, high those of
  // bytes 8..15 and 24..31.
  const uint32_t keepLow = uint32_t(_mm256_movemask_epi8(_mm256_unpacklo_epi8(keepCode, ends)));
  const uint32_t keepHigh = uint32_t(_mm256_movemask_epi8(_mm256_unpackhi_epi8(keepCode, ends)));
  return StepCode{_mm256_unpacklo_epi8(code, here), _mm256_unpackhi_epi8(code, here), keepLow,
                  keepHigh};
}

// Stores the code of a step found by FindStepCode, without the bytes skipped in the last one,
// and returns the place after it.
__attribute__((target("avx2,popcnt"), always_inline)) inline uint8_t*
StoreStepCode(const StepCode& step, uint32_t skip, uint8_t* out) {
  if (skip < 16) {
    out = PackStore(out, _mm256_castsi256_si128(step.Low), step.KeepLow);
    out = PackStore(out, _mm256_castsi256_si128(step.High), step.KeepHigh);
  }
  out = PackStore(out, _mm256_extracti128_si256(step.Low, 1), step.KeepLow >> 16);
  return PackStore(out, _mm256_extracti128_si256(step.High, 1), step.KeepHigh >> 16);
}

// Encodes one scan line of 32..255 bytes to out, which has room for 2 x length + 8 bytes, and
// returns the place after the code; null when the line holds a run longer than 63 bytes (the
// caller then encodes it with EncodeLineFast).
template <uint32_t FixedLength, bool Inner>
__attribute__((target("avx2,popcnt"), always_inline)) inline uint8_t*
EncodeLineSteps(const uint8_t* line, uint32_t length, uint8_t* out) {
  if constexpr (FixedLength != 0) length = FixedLength;
  // All steps are found first and stored afterwards: the steps' searches do not depend on one
  // another (but for the short carry of runStart), so the processor overlaps them, while the
  // stores have to follow each other.
  __m256i runStart = _mm256_setzero_si256();
  __m256i longest = _mm256_setzero_si256();
  StepCode steps[8]; // ceil(255 / 32)
  uint32_t count = 1;
  uint32_t lastSkip = 0;
  if (length == 32) {
    steps[0] = FindStepCode<true, true, Inner>(line, 0, 0, runStart, longest);
  } else {
    steps[0] = FindStepCode<true, false, Inner>(line, 0, 0, runStart, longest);
    uint32_t done = 32;
    for (; done + 32 < length; done += 32)
      steps[count++] = FindStepCode<false, false, Inner>(line, done, 0, runStart, longest);
    lastSkip = done - (length - 32);
    steps[count++] =
        FindStepCode<false, true, Inner>(line, length - 32, lastSkip, runStart, longest);
  }
  for (uint32_t k = 0; k + 1 < count; ++k)
    out = StoreStepCode(steps[k], 0, out);
  out = StoreStepCode(steps[count - 1], lastSkip, out);
  // A distance of 63 or more is a run of 64 or more bytes, which this code cannot express.
  if (_mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_min_epu8(longest, _mm256_set1_epi8(63)),
                                             _mm256_set1_epi8(62))) != 0)
    return nullptr;
  return out;
}

// The same for a single line, called from code built for any processor.
__attribute__((target("avx2,popcnt"))) uint8_t* EncodeLineVector(const uint8_t* line,
                                                                 uint32_t length, uint8_t* out) {
  return EncodeLineSteps<0, false>(line, length, out);
}

// Encodes up to lines whole scan lines of 32..255 bytes (FixedLength, when not 0) from data
// straight into the buffer, as long as the next one has room there, and returns how many it did:
// it stops before a line without room and before one with a run longer than 63 bytes.
template <uint32_t FixedLength>
__attribute__((target("avx2,popcnt"), always_inline)) inline uint32_t
EncodeLinesSteps(const uint8_t* data, uint32_t lines, uint32_t length) {
  if constexpr (FixedLength != 0) length = FixedLength;
  uint8_t* out = PcxBuffer + PcxBufPos;
  const uint8_t* const limit = PcxBuffer + PcxBufferSize - (2 * length + 8);
  uint32_t done = 0;
  for (; done < lines && out <= limit; ++done) {
    const uint8_t* const line = data + done * length;
    uint8_t* const end = done > 0 && done + 1 < lines
                             ? EncodeLineSteps<FixedLength, true>(line, length, out)
                             : EncodeLineSteps<FixedLength, false>(line, length, out);
    if (end == nullptr) break;
    out = end;
  }
  PcxBufPos = uint16_t(out - PcxBuffer);
  return done;
}

// The same, called from code built for any processor. Looping over the lines here rather than
// in the caller lets the vector constants stay in registers from line to line. The diagram's
// lines are 80 bytes (640 pixels) and get a copy of the loop made for that length.
__attribute__((target("avx2,popcnt"))) uint32_t EncodeLinesVector(const uint8_t* data,
                                                                  uint32_t lines, uint32_t length) {
  return length == 80 ? EncodeLinesSteps<80>(data, lines, length)
                      : EncodeLinesSteps<0>(data, lines, length);
}

// Whether this processor runs the vector encoder; asked once.
bool VectorEncoderUsable() {
  static const bool usable = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  }();
  return usable;
}
#endif

// Encodes one scan line of 16 or more bytes to out, which has room for 2 x length + 8 bytes,
// and returns the place after the code.
uint8_t* EncodeLine(const uint8_t* line, uint32_t length, uint8_t* out) {
#if defined(PCX_VECTOR_ENCODER)
  if (length >= 32 && length <= 255 && VectorEncoderUsable())
    if (uint8_t* end = EncodeLineVector(line, length, out)) return end;
#endif
  return EncodeLineFast(line, length, out);
}

// Lines up to this length whose code might not fit into the rest of the buffer are encoded
// into LineCode first and then appended through the buffer, flushing it where it fills up, so
// that they need not take the slow byte-wise path (a few lines before every flush would).
constexpr uint32_t LineCodeLimit = 255;
uint8_t LineCode[2 * LineCodeLimit + 8];

// Appends count encoded bytes through the buffer, flushing it exactly where PcxPutByte would:
// when a byte arrives for a full buffer.
void PutBytes(const uint8_t* bytes, uint32_t count) {
  while (count > 0) {
    if (PcxBufPos == PcxBufferSize) {
      PcxFlush();
      PcxBufPos = 0;
    }
    const uint32_t part =
        count < uint32_t(PcxBufferSize - PcxBufPos) ? count : uint32_t(PcxBufferSize - PcxBufPos);
    std::memcpy(PcxBuffer + PcxBufPos, bytes, part);
    PcxBufPos = uint16_t(PcxBufPos + part);
    bytes += part;
    count -= part;
  }
}

} // namespace

void PcxWriteBlock(const uint8_t* data, uint32_t count) {
  const uint32_t lineLength = PcxHeader.BytesPerLine;
  if (lineLength == 0) return;
  // A run never reaches across the end of a scan line, so the lines are encoded one by one; a
  // last part line (count not a multiple of the line length) is a line of its own.
  uint32_t pos = 0;
  while (pos < count) {
    const uint32_t length = count - pos < lineLength ? count - pos : lineLength;
#if defined(PCX_VECTOR_ENCODER)
    // As many whole lines as go straight into the buffer at once; the line it stops before
    // takes the way below.
    if (length == lineLength && length >= 32 && length <= 255 && VectorEncoderUsable()) {
      const uint32_t done = EncodeLinesVector(data + pos, (count - pos) / length, length);
      pos += done * length;
      if (done > 0) continue;
    }
#endif
    const uint32_t room = uint32_t(PcxBufferSize - PcxBufPos);
    if (length < 16) {
      EncodeLineBytewise(data + pos, length);
    } else if (2 * length + 8 <= room) {
      PcxBufPos = uint16_t(EncodeLine(data + pos, length, PcxBuffer + PcxBufPos) - PcxBuffer);
    } else if (length <= LineCodeLimit) {
      PutBytes(LineCode, uint32_t(EncodeLine(data + pos, length, LineCode) - LineCode));
    } else {
      EncodeLineBytewise(data + pos, length);
    }
    pos += length;
  }
}

bool PcxClose() {
  if (PcxBufPos > 0 && PcxFault == DosOk) WriteOutNoting(PcxBuffer, PcxBufPos);
  if (PcxFault != DosOk) {
    FileAbandonReplace(PcxOutput);
    return false;
  }
  const uint16_t result = FileFinishReplace(PcxOutput);
  NoteFault(result, PcxOutput.FailedStep, PcxOutput.SystemError);
  return result == DosOk;
}

void PcxAbandon() {
  FileAbandonReplace(PcxOutput);
}

const char* PcxLeftBehind() {
  return PcxOutput.LeftBehind;
}
