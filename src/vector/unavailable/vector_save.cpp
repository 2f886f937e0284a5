// The print formats' save in a build without cairo and libspng (the web build): a name ending
// in .svg, .pdf, .eps or .png is not saved as anything else; the save fails and the editor's
// note on standard error says that this build lacks the format.
#include "vector/vector_save.h"

ExportResult SaveVectorDiagram(const uint8_t* name, int, const Board&) {
  ExportResult result;
  result.File.Assign(name);
  result.Cause = ExportFormatUnavailable;
  return result;
}
