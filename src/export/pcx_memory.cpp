// The PCX writer pointed at memory: the header as PcxOpen writes it, the scan lines through
// PcxWriteBlock with the buffer's bytes sent to a sink that appends them, and the rest of the
// buffer as PcxClose writes it.
#include "export/pcx_memory.h"

#include "export/diagram_export.h"
#include "export/pcx_writer.h"
#include "platform/files/dos_files.h"

#include <cstring>

namespace {
std::vector<uint8_t>* Target = nullptr;

uint16_t Append(const uint8_t* data, uint16_t count) {
  Target->insert(Target->end(), data, data + count);
  return DosOk;
}
} // namespace

void EncodeDiagramPcx(const uint8_t* image, std::vector<uint8_t>& out) {
  PcxInitHeader(); // the header of the export's picture: 640 x 640
  PcxHeader.VDpi = DiagramLines;
  PcxHeader.YMax = uint16_t(PcxHeader.VDpi - 1);
  out.resize(sizeof PcxHeader);
  std::memcpy(out.data(), &PcxHeader, sizeof PcxHeader);
  Target = &out;
  const PcxSinkProc before = PcxSink;
  PcxSink = Append;
  PcxFault = DosOk;
  PcxBufPos = 0;
  PcxWriteBlock(image, uint32_t(DiagramLines) * DiagramLineBytes);
  if (PcxBufPos > 0) Append(PcxBuffer, PcxBufPos);
  PcxBufPos = 0;
  PcxSink = before;
  Target = nullptr;
}
