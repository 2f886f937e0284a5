// The print formats' save where the host draws them (a web page, which loads its print module
// on the first such save): the board goes to the host as its position text with the format,
// the host hands back the file's bytes, and they are saved through the same safe saving as the
// PCX. A host that cannot draw them fails the save as a drawing that could not be made.
#include "vector/vector_save.h"

#include "platform/hosts/host.h"
#include "position/position_writers.h"
#include "vector/saved_picture.h"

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
  SaveDrawnPicture(bytes.data(), bytes.size(), result);
  return result;
}
