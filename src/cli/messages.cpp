// Messages on standard error; a progress bar on the terminal is taken away before a message
// and drawn again after it. What a message quotes of the input (positions, names) may hold
// control characters, which the terminal would obey: they are shown as U+FFFD.
#include "cli/messages.h"

#include "cli/progress.h"
#include "platform/files/dos_files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

void Report(std::string_view what) {
  ProgressHide();
  std::fprintf(stderr, "diagram: %s\n", PrintableText(what).c_str());
  ProgressShow();
}

void ReportUsage(std::string_view what, std::string_view command) {
  std::fprintf(stderr, "diagram: %s\nRun '%.*s --help' for more information.\n",
               PrintableText(what).c_str(), int(command.size()), command.data());
}

std::string PositionErrorText(std::string_view where, const PositionError& error) {
  char place[32];
  if (error.Column > 0) {
    std::snprintf(place, sizeof place, ":%d:%d: ", error.Line > 0 ? error.Line : 1, error.Column);
  } else {
    std::snprintf(place, sizeof place, ":%d: ", error.Line > 0 ? error.Line : 1);
  }
  std::string what(where);
  what += place;
  what += error.Message;
  return what;
}

void ReportPositionError(std::string_view where, std::string_view text, const PositionError& error,
                         bool showText) {
  const std::string what = PositionErrorText(where, error);
  const std::string place = showText ? ErrorPlace(text, error) : "";
  ProgressHide();
  std::fprintf(stderr, "diagram: %s\n%s", PrintableText(what).c_str(), place.c_str());
  ProgressShow();
}

bool StandardOutputWritten() {
  const bool flushed = std::fflush(stdout) == 0;
  return flushed && std::ferror(stdout) == 0;
}

std::string DosErrorText(uint16_t code) {
  switch (code) {
  case DosOk: return "no error";
  case DosFileNotFound: return "no such file";
  case DosPathNotFound: return "no such folder";
  case DosAccessDenied: return "permission denied";
  case DosFileExists: return "a file of that name is in the way";
  case DosShortRead: return "the file is shorter than expected";
  case DosShortWrite: return "not all of it could be written (is the disk full?)";
  default: return SystemErrorText(code);
  }
}

std::string SystemErrorText(int error) {
  switch (error) {
  case EIO: return "input/output error";
  case ENOSPC: return "no space left on the disk";
  case EDQUOT: return "disk quota exceeded";
  case EROFS: return "read-only file system";
  case EACCES: return "permission denied";
  case EPERM: return "operation not permitted";
  case ENOENT: return "no such file or folder";
  case ELOOP: return "too many levels of symbolic links";
  case ENAMETOOLONG: return "name too long";
  case ENOTDIR: return "a part of the path is not a folder";
  case EISDIR: return "is a folder";
  case EFBIG: return "file too large";
  default: break;
  }
  std::string text = std::strerror(error); // "Stale file handle": lower case as the others
  if (text.size() > 1 && std::isupper(uint8_t(text[0])) && std::islower(uint8_t(text[1])))
    text[0] = char(std::tolower(uint8_t(text[0])));
  return text;
}

std::string FileErrorText(uint16_t code, int error) {
  if (error == ENOENT && (code == DosFileNotFound || code == DosPathNotFound))
    return DosErrorText(code);
  return error != 0 ? SystemErrorText(error) : DosErrorText(code);
}
