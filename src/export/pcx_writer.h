// The PCX writer: one-plane PCX files (version 5, run-length encoded) for the diagram export.
// It prepares the 128-byte header, creates the output, encodes the scan lines handed to it in
// blocks through an 8,192-byte buffer and finishes the file. One file is written at a time; all
// state is module-level.
//
// The output never appears half-written under its own name: PcxOpen creates a temporary file
// beside the file PcxFileName names, and only a PcxClose that has seen every write succeed
// commits it and renames it to that name, replacing an older file there (see FileBeginReplace
// for what the name may be: a folder, a device, a FIFO, a socket or a read-only file of that
// name makes PcxOpen fail). Every failure removes the temporary and leaves an older file as it
// was.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/machine/short_string.h"

// The file header, written to the file byte for byte as held in memory (16-bit fields
// little-endian). HDpi and VDpi hold the image's width and height in pixels.
struct PcxHeaderRecord {
  uint8_t Manufacturer;  // 10
  uint8_t Version;       // 5
  uint8_t Encoding;      // 1 = run-length
  uint8_t BitsPerPixel;  // 1
  uint16_t XMin, YMin;   // 0, 0
  uint16_t XMax, YMax;   // HDpi - 1, VDpi - 1
  uint16_t HDpi, VDpi;   // width and height in pixels
  uint8_t Colormap[48];  // PcxPalette
  uint8_t Reserved;      // 0
  uint8_t NPlanes;       // 1
  uint16_t BytesPerLine; // 80
  uint16_t PaletteInfo;  // 0
  uint8_t Filler[58];    // 0
};
static_assert(sizeof(PcxHeaderRecord) == 128);
static_assert(offsetof(PcxHeaderRecord, XMin) == 4 && offsetof(PcxHeaderRecord, VDpi) == 14);
static_assert(offsetof(PcxHeaderRecord, Colormap) == 16 &&
              offsetof(PcxHeaderRecord, Reserved) == 64);
static_assert(offsetof(PcxHeaderRecord, BytesPerLine) == 66 &&
              offsetof(PcxHeaderRecord, Filler) == 70);

constexpr uint16_t PcxBufferSize = 8192;

// The 16 colours of the VGA default palette as RGB triples; for 1-bit images entry 0 (black)
// and entry 1 (white) count.
extern const uint8_t PcxPalette[48];

extern PcxHeaderRecord PcxHeader;
extern String255 PcxFileName; // the file to write, set by the caller before PcxOpen
extern uint8_t PcxError;      // 1 after a failed PcxOpen; the caller clears it
extern uint8_t PcxBuffer[PcxBufferSize];
extern uint16_t PcxBufPos; // where the next encoded byte goes; PcxBufferSize = full
// The DOS error code of the first write or file failure since PcxOpen (DosOk while none); a
// failed buffer flush is recorded here and reported by PcxClose. PcxFaultStep tells at which
// step of writing the file it arose (FileStepLook .. FileStepRename of the file layer), and
// PcxFaultError the system's error number behind it (0 where there was none).
extern uint16_t PcxFault;
extern uint8_t PcxFaultStep;
extern int PcxFaultError;

// Where the buffer's bytes go instead of the file, when set: called by PcxFlush and by the
// final write of PcxClose with the bytes to write, it returns a DOS error code (DosOk on
// success), which counts as the file write's would. Null (the default) writes to the file. The
// benchmarks use it to measure the encoder into memory; the export leaves it null.
using PcxSinkProc = uint16_t (*)(const uint8_t* data, uint16_t count);
extern PcxSinkProc PcxSink;

// Sets the header defaults: a 640 x 480 image of 1 bit per pixel, 80 bytes per line. Fields
// without a default keep their value (0 from program start).
void PcxInitHeader();
// Looks at the file of the name PcxFileName, creates the temporary output file beside it and
// writes the header; sets PcxError (and removes the temporary) when any of that fails.
// Precondition: PcxError is 0.
void PcxOpen();
// Encodes count bytes of whole scan lines (a multiple of BytesPerLine) and appends them through
// the buffer. A run never reaches across the end of a scan line.
void PcxWriteBlock(const uint8_t* data, uint32_t count);
// Appends one encoded byte, flushing a full buffer first.
void PcxPutByte(uint8_t value);
// Writes the full buffer to the file; a failure is kept in PcxFault.
void PcxFlush();
// Writes the rest of the buffer, commits and closes the file and renames it to PcxFileName.
// True when all of that and every write since PcxOpen succeeded; otherwise the temporary is
// removed, an older file of that name is left as it was, and the result is false.
bool PcxClose();
// Gives up the file being written (after a failure of the caller's own): closes and removes
// the temporary; an older file of the final name is left as it was.
void PcxAbandon();
// The temporary file that the latest failed PcxOpen, PcxClose or PcxAbandon could not remove,
// by its path for the user to remove ("" when none was left behind).
const char* PcxLeftBehind();
