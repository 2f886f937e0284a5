// The PCX writer: header defaults, run-length encoding of scan lines into the output buffer,
// and the safe finish of the file (temporary file, commit, rename).
#include "export/pcx_writer.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unistd.h>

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

void PcxWriteBlock(const uint8_t* data, uint32_t count) {
  const uint32_t lineLength = PcxHeader.BytesPerLine;
  if (lineLength == 0) return;
  uint32_t left = lineLength; // bytes left in the current scan line
  uint32_t pos = 0;
  while (pos < count) {
    const uint8_t b = data[pos];
    uint32_t limit = left < count - pos ? left : count - pos;
    uint32_t run = 1;
    while (run < limit && data[pos + run] == b)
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
    left -= run;
    if (left == 0) left = lineLength;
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
