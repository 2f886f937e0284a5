// Which names the editor saves as a print format; the same in every build.
#include "export/output_formats.h"
#include "vector/vector_save.h"

#include <string_view>

int PrintFormatOfName(const uint8_t* name) {
  const std::string_view whole(reinterpret_cast<const char*>(name + 1), name[0]);
  // The extension of the last part, after "/" or "\", with at least one character before it.
  const size_t part = whole.find_last_of("/\\");
  const std::string_view last = part == std::string_view::npos ? whole : whole.substr(part + 1);
  const size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return -1;
  const OutputFormat* format = FormatOfExtension(last.substr(dot + 1));
  if (format == nullptr || format->Kind == KindBitmap) return -1;
  return format->Type;
}
