// The safe saving of a whole file through the file layer's replacement.
#include "export/whole_file.h"

#include "platform/files/dos_files.h"

bool SaveWholeFile(std::string_view name, const uint8_t* data, size_t size, uint8_t& step,
                   uint16_t& code) {
  static FileReplacement replacement; // two paths of 4 KiB: kept off the stack
  step = 0;
  code = FileBeginReplace(name, replacement);
  if (code != DosOk) {
    step = replacement.FailedStep;
    return false;
  }
  code = size > UINT32_MAX ? uint16_t(DosShortWrite)
                           : FileWrite(replacement.File, data, uint32_t(size));
  if (code != DosOk) {
    step = FileStepWrite;
    FileAbandonReplace(replacement);
    return false;
  }
  code = FileFinishReplace(replacement);
  if (code != DosOk) {
    step = replacement.FailedStep;
    return false;
  }
  return true;
}
