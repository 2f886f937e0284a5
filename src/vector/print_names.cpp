// Which names the editor saves as a print format; the same in every build.
#include "vector/vector_output.h"
#include "vector/vector_save.h"

#include <string_view>

int PrintFormatOfName(const uint8_t* name) {
  const int length = name[0];
  // At least one character of the name before the extension, and not a folder separator.
  if (length < 5 || name[length - 3] != '.' || name[length - 4] == '/' || name[length - 4] == '\\')
    return -1;
  char ext[3];
  for (int k = 0; k < 3; ++k) {
    char c = char(name[length - 2 + k]);
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    ext[k] = c;
  }
  const std::string_view e(ext, 3);
  if (e == "svg") return formatSvg;
  if (e == "pdf") return formatPdf;
  if (e == "eps") return formatEps;
  if (e == "png") return formatPng;
  return -1;
}
