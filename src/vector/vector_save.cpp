// The editor's save of the print formats with cairo and libspng: the outlines loaded on the
// first such save, the picture drawn into memory in the default print style (the board 45 mm
// wide; a PNG at EditorPngDpi) and saved as a whole through the safe saving.
#include "vector/vector_save.h"

#include "vector/saved_picture.h"
#include "vector/vector_data.h"
#include "vector/vector_output.h"

#include <string>
#include <vector>

ExportResult SaveVectorDiagram(const uint8_t* name, int format, const Board& board) {
  ExportResult result;
  result.File.Assign(name);
  std::string why;
  std::vector<uint8_t> bytes;
  RasterSize raster;
  raster.Dpi = EditorPngDpi;
  VectorLoadRecord failure;
  if (!LoadVectorData(why, failure)) {
    result.Cause = ExportDrawingFailed;
    result.OutlineFile = failure.File;
    result.OutlineFault = failure.Fault;
    result.Code = failure.Code;
    result.SystemError = failure.SystemError;
    return result;
  }
  if (!RenderVector(board, VectorStyle(), OutputType(format), raster, bytes, why)) {
    result.Cause = ExportDrawingFailed;
    return result;
  }
  SaveDrawnPicture(bytes.data(), bytes.size(), result);
  return result;
}
