// The editor's save of the print formats with cairo and libspng: the outlines loaded on the
// first such save, the picture drawn into memory in the default print style (the board 45 mm
// wide; a PNG at EditorPngDpi) and saved as a whole through the safe saving.
#include "vector/vector_save.h"

#include "export/diagram_export.h"
#include "export/pcx_writer.h"
#include "export/whole_file.h"
#include "platform/files/dos_files.h"
#include "vector/vector_data.h"
#include "vector/vector_output.h"

#include <string>
#include <vector>

bool SaveVectorDiagram(const uint8_t* name, int format, const Board& board) {
  ExportFailure = ExportFailureRecord();
  PcxFileName.Assign(name);
  std::string why;
  std::vector<uint8_t> bytes;
  RasterSize raster;
  raster.Dpi = EditorPngDpi;
  if (!LoadVectorData(why)) {
    ExportFailure.Cause = ExportDrawingFailed;
    ExportFailure.OutlineFile = VectorLoadFailure.File;
    ExportFailure.OutlineFault = VectorLoadFailure.Fault;
    ExportFailure.Code = VectorLoadFailure.Code;
    ExportFailure.SystemError = VectorLoadFailure.SystemError;
    return false;
  }
  if (!RenderVector(board, VectorStyle(), OutputType(format), raster, bytes, why)) {
    ExportFailure.Cause = ExportDrawingFailed;
    return false;
  }
  const std::string_view target(reinterpret_cast<const char*>(PcxFileName.Ptr() + 1),
                                PcxFileName.Length());
  uint8_t step = 0;
  uint16_t code = 0;
  if (SaveWholeFile(target, bytes.data(), bytes.size(), step, code)) return true;
  ExportFailure.Cause = ExportOutputFailed;
  ExportFailure.FileStep = step;
  ExportFailure.Code = code;
  ExportFailure.SystemError = FileSystemError;
  return false;
}
