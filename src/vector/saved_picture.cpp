// The print save's writing of the drawn file; see saved_picture.h.
#include "vector/saved_picture.h"

#include "export/whole_file.h"

#include <cstring>
#include <string_view>

void SaveDrawnPicture(const uint8_t* data, size_t size, ExportResult& result) {
  const std::string_view target(reinterpret_cast<const char*>(result.File.Ptr() + 1),
                                result.File.Length());
  const WholeFileResult saved = SaveWholeFile(target, data, size);
  if (saved.Ok) {
    result.Ok = true;
    return;
  }
  result.Cause = ExportOutputFailed;
  result.FileStep = saved.Step;
  result.Code = saved.Code;
  result.SystemError = saved.SystemError;
  std::memcpy(result.LeftBehind, saved.LeftBehind, sizeof result.LeftBehind);
}
