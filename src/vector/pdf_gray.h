// The finished PDF made pure black and white for print: cairo writes every colour as DeviceRGB
// ("0 0 0 rg") with an ExtGState of full opacity and puts the page into a transparency group.
// A printer's RIP may take such black for four-colour black, and the group for transparency to
// flatten. The page's operators are rewritten with libqpdf into DeviceGray ("0 g", "1 g"), the
// opaque ExtGStates and the transparency groups dropped, and the TrimBox set to the MediaBox; the
// file's identity is worked out from its content, with no creation date. A single diagram is
// rewritten in memory; a sheet from its file into another, read by libqpdf from the file as it
// needs it and written a stream at a time, so that its memory does not grow with its pages.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct PdfRewrite {
  bool Ok = false;
  std::string Why; // what libqpdf reported when it failed
};

// Rewrites pdf in place; on failure pdf is left as it was.
PdfRewrite RewritePdfGray(std::vector<uint8_t>& pdf);
// Reads the PDF in (an open file, read from its start) and writes it rewritten to out; both stay
// open for the caller to close. On failure what out holds is no PDF.
PdfRewrite RewritePdfGrayFile(FILE* in, FILE* out);
