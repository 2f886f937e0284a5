// The table of output formats and its look-ups.
#include "export/output_formats.h"

const OutputFormat OutputFormats[5] = {
    {OutputPcx, "pcx", ".PCX", KindBitmap}, {OutputPng, "png", ".png", KindRaster},
    {OutputSvg, "svg", ".svg", KindPrint},  {OutputPdf, "pdf", ".pdf", KindPrint},
    {OutputEps, "eps", ".eps", KindPrint},
};

const OutputFormat* FormatOf(OutputType type) {
  for (const OutputFormat& format : OutputFormats)
    if (format.Type == type) return &format;
  return nullptr;
}

const OutputFormat* FormatNamed(std::string_view name) {
  for (const OutputFormat& format : OutputFormats)
    if (name == format.Name) return &format;
  return nullptr;
}

const OutputFormat* FormatOfExtension(std::string_view extension) {
  for (const OutputFormat& format : OutputFormats) {
    const std::string_view name = format.Name;
    if (extension.size() != name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < name.size() && same; ++k) {
      char c = extension[k];
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      same = c == name[k];
    }
    if (same) return &format;
  }
  return nullptr;
}

std::vector<std::string> FormatNames() {
  std::vector<std::string> names;
  for (const OutputFormat& format : OutputFormats)
    names.push_back(format.Name);
  return names;
}

std::string FormatList(std::string_view before, bool streams) {
  std::vector<const OutputFormat*> listed;
  for (const OutputFormat& format : OutputFormats)
    if (!streams || format.Kind != KindBitmap) listed.push_back(&format);
  std::string list;
  for (size_t k = 0; k < listed.size(); ++k) {
    if (k > 0) list += k + 1 == listed.size() ? " or " : ", ";
    list.append(before).append(listed[k]->Name);
  }
  return list;
}
