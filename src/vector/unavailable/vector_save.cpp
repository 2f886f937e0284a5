// The print formats' save in a build without cairo and libspng (the web build): a name ending
// in .svg, .pdf, .eps or .png is not saved as anything else; the save fails and the editor's
// note on standard error says that this build lacks the format.
#include "vector/vector_save.h"

#include "export/diagram_export.h"
#include "export/pcx_writer.h"

bool SaveVectorDiagram(const uint8_t* name, int, const Board&) {
  ExportFailure = ExportFailureRecord();
  PcxFileName.Assign(name);
  ExportFailure.Cause = ExportFormatUnavailable;
  return false;
}
