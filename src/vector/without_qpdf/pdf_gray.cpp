// The DeviceGray rewrite where libqpdf is not at hand: the web page's print module, built with
// emscripten against the libraries tools/web-libraries.sh makes, which hold no libqpdf. Its PDF
// stays as cairo writes it (DeviceRGB black and white); the desktop programs rewrite theirs.
#include "vector/pdf_gray.h"

PdfRewrite RewritePdfGray(std::vector<uint8_t>&) {
  PdfRewrite result;
  result.Ok = true;
  return result;
}
