// The safe saving of a whole file through the file layer's replacement.
#include "export/whole_file.h"

#include "platform/files/dos_files.h"

#include <cstring>

// The failure of step with code, and what the replacement left behind.
static void Failure(WholeFileResult& result, uint8_t step, uint16_t code, int error,
                    const FileReplacement& replacement) {
  result.Step = step;
  result.Code = code;
  result.SystemError = error;
  std::memcpy(result.LeftBehind, replacement.LeftBehind, sizeof result.LeftBehind);
}

WholeFileResult SaveWholeFile(std::string_view name, const uint8_t* data, size_t size) {
  static FileReplacement replacement; // four paths of 4 KiB: kept off the stack
  WholeFileResult result;
  uint16_t code = FileBeginReplace(name, replacement);
  if (code != DosOk) {
    Failure(result, replacement.FailedStep, code, replacement.SystemError, replacement);
    return result;
  }
  code = size > UINT32_MAX ? uint16_t(DosShortWrite)
                           : FileWrite(replacement.File, data, uint32_t(size));
  if (code != DosOk) {
    const int error = size > UINT32_MAX ? 0 : FileSystemError;
    FileAbandonReplace(replacement);
    Failure(result, FileStepWrite, code, error, replacement);
    return result;
  }
  code = FileFinishReplace(replacement);
  if (code != DosOk) {
    Failure(result, replacement.FailedStep, code, replacement.SystemError, replacement);
    return result;
  }
  result.Ok = true;
  return result;
}
