// Messages on standard error; a progress bar on the terminal is taken away before a message
// and drawn again after it.
#include "cli/messages.h"

#include "cli/progress.h"
#include "platform/dos_files.h"

#include <cstdio>
#include <cstring>

void Report(std::string_view what) {
  ProgressHide();
  std::fprintf(stderr, "diagram: %.*s\n", int(what.size()), what.data());
  ProgressShow();
}

void ReportUsage(std::string_view what, std::string_view command) {
  std::fprintf(stderr, "diagram: %.*s\nRun '%.*s --help' for more information.\n", int(what.size()),
               what.data(), int(command.size()), command.data());
}

// Line n (counted from 1) of text, without its line end.
static std::string_view LineOf(std::string_view text, int n) {
  for (int line = 1; line < n; ++line) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  text = text.substr(0, text.find('\n'));
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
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
  if (!showText || error.Column <= 0) {
    Report(what);
    return;
  }
  // The caret stands under the column's character: columns count characters, so the bytes
  // that continue a UTF-8 sequence take no place; a tab is copied to keep the alignment.
  const std::string_view line = LineOf(text, error.Line > 0 ? error.Line : 1);
  std::string caret;
  int column = 1;
  for (size_t i = 0; i < line.size() && column < error.Column; ++i) {
    const uint8_t c = uint8_t(line[i]);
    if ((c & 0xC0) == 0x80) continue;
    caret += c == '\t' ? '\t' : ' ';
    ++column;
  }
  ProgressHide();
  std::fprintf(stderr, "diagram: %s\n  %.*s\n  %s^\n", what.c_str(), int(line.size()), line.data(),
               caret.c_str());
  ProgressShow();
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
  default: return std::strerror(code);
  }
}
