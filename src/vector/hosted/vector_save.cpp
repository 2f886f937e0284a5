// The print formats' save where the host draws them (a web page, which loads its print module
// on the first such save): the board goes to the host as its position text with the format,
// the host hands back the file's bytes, and they are saved through the same safe saving as the
// PCX. A host that cannot draw them fails the save as a drawing that could not be made.
#include "vector/vector_save.h"

#include "export/whole_file.h"
#include "platform/hosts/host.h"
#include "position/position_writers.h"

#include <cstring>
#include <string>
#include <vector>

ExportResult SaveVectorDiagram(const uint8_t* name, int format, const Board& board) {
  ExportResult result;
  result.File.Assign(name);
  std::vector<uint8_t> bytes;
  if (!Host.DrawPrint(WriteFairyFen(board).c_str(), format, bytes)) {
    result.Cause = ExportDrawingFailed;
    return result;
  }
  const std::string_view target(reinterpret_cast<const char*>(result.File.Ptr() + 1),
                                result.File.Length());
  const WholeFileResult saved = SaveWholeFile(target, bytes.data(), bytes.size());
  if (saved.Ok) {
    result.Ok = true;
    return result;
  }
  result.Cause = ExportOutputFailed;
  result.FileStep = saved.Step;
  result.Code = saved.Code;
  result.SystemError = saved.SystemError;
  std::memcpy(result.LeftBehind, saved.LeftBehind, sizeof result.LeftBehind);
  return result;
}
