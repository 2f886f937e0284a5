// Showing a position text in a message: printable on any terminal, and the line of an error
// with a caret under its column.
#include "position/position_text.h"
#include "text/utf8.h"

namespace {

// Line n (counted from 1) of text, without its line end.
std::string_view LineOf(std::string_view text, int n) {
  for (int line = 1; line < n; ++line) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  text = text.substr(0, text.find('\n'));
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

} // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  const int length = text.size() > size_t(1 << 30) ? 1 << 30 : int(text.size());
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

std::string ErrorPlace(std::string_view text, const PositionError& error) {
  const std::string_view shown = LineOf(text, error.Line > 0 ? error.Line : 1);
  if (error.Column <= 0 || shown.find_first_not_of(" \t") == std::string_view::npos) return "";
  // The caret stands under the column's character: columns count characters (UTF-8 sequences,
  // as the text cursor counts them), not bytes; a tab is copied to keep the alignment.
  const std::string line = PrintableText(shown);
  const int length = line.size() > size_t(1 << 30) ? 1 << 30 : int(line.size());
  std::string caret;
  for (int pos = 0, column = 1; pos < length && column < error.Column; ++column)
    caret += NextUtf8(line.data(), length, pos) == '\t' ? '\t' : ' ';
  return "  " + line + "\n  " + caret + "^\n";
}
