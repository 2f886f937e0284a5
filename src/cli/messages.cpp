// Messages on standard error; a progress bar on the terminal is taken away before a message
// and drawn again after it. What a message quotes of the input (positions, names) may hold
// control characters, which the terminal would obey: they are shown as U+FFFD.
#include "cli/messages.h"

#include "cli/progress.h"
#include "platform/dos_files.h"
#include "platform/key_words.h"

#include <cstdio>
#include <cstring>

namespace {

// The text with every control character (but the tab), every C1 control and every malformed
// byte as U+FFFD: one character for each character that the position reader counts.
std::string Printable(std::string_view text) {
  std::string out;
  const int length = int(text.size());
  for (int pos = 0; pos < length;) {
    const int at = pos;
    const uint32_t c = NextUtf8(text.data(), length, pos);
    if ((c < 0x20 && c != '\t') || (c >= 0x7F && c < 0xA0) || c == 0xFFFD) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(text.data() + at, size_t(pos - at));
    }
  }
  return out;
}

} // namespace

void Report(std::string_view what) {
  ProgressHide();
  std::fprintf(stderr, "diagram: %s\n", Printable(what).c_str());
  ProgressShow();
}

void ReportUsage(std::string_view what, std::string_view command) {
  std::fprintf(stderr, "diagram: %s\nRun '%.*s --help' for more information.\n",
               Printable(what).c_str(), int(command.size()), command.data());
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
  const std::string_view shown = LineOf(text, error.Line > 0 ? error.Line : 1);
  if (!showText || error.Column <= 0 || shown.find_first_not_of(" \t") == std::string_view::npos) {
    Report(what);
    return;
  }
  // The caret stands under the column's character: columns count characters, so the bytes
  // that continue a UTF-8 sequence take no place; a tab is copied to keep the alignment.
  const std::string line = Printable(shown);
  std::string caret;
  int column = 1;
  for (size_t i = 0; i < line.size() && column < error.Column; ++i) {
    const uint8_t c = uint8_t(line[i]);
    if ((c & 0xC0) == 0x80) continue;
    caret += c == '\t' ? '\t' : ' ';
    ++column;
  }
  ProgressHide();
  std::fprintf(stderr, "diagram: %s\n  %s\n  %s^\n", Printable(what).c_str(), line.c_str(),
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
