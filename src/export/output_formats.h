// The output formats, in one table: what each is called (--type), the extension that names it,
// the extension a file gets when only the format is known, and its kind, which says who writes
// it. Everything that names, recognises or lists the formats reads this table: the render
// command and its messages, the batch's names, the editor's save and the print outputs. To add
// a format, add its OutputType and a line to OutputFormats (output_formats.cpp), then its
// writer where its kind is written.
//
// The table lives here, with the PCX writer, because this is the lowest room that every one of
// its readers sees: the print outputs (src/vector), the editor and the command-line tool stand
// above it, and a table in any of them would have the others reach upwards.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum OutputType : uint8_t { OutputNone, OutputPcx, OutputPng, OutputSvg, OutputPdf, OutputEps };

// Who writes a format.
enum OutputKind : uint8_t {
  // The editor's 640 x 640 monochrome diagram, written by the PCX writer (src/export); it
  // takes no print options and no file name but its own, so it cannot go to standard output.
  KindBitmap,
  // A picture in pixels: the editor's picture enlarged by a whole factor (the command-line
  // tool's PNG writer), or the print drawing rasterised at a resolution (src/vector), which is
  // also what the editor saves.
  KindRaster,
  // The print drawing in curves (src/vector): every shape a path, sized in millimetres.
  KindPrint,
};

struct OutputFormat {
  OutputType Type;
  const char* Name;         // as --type names it, and the extension without its dot, any case
  const char* NumberedName; // the extension given to a file named by its format alone
  OutputKind Kind;
};

// In the order in which messages and help texts list them.
extern const OutputFormat OutputFormats[5];

// The entry of a type; null for OutputNone.
const OutputFormat* FormatOf(OutputType type);
// The entry that --type names ("pcx", exactly); null for any other name.
const OutputFormat* FormatNamed(std::string_view name);
// The entry of an extension without its dot, in any case ("PNG"); null for any other.
const OutputFormat* FormatOfExtension(std::string_view extension);

// The names of all formats, for an option's list of choices.
std::vector<std::string> FormatNames();
// The formats listed for a message, each behind before, the last joined by "or":
// FormatList(".") is ".pcx, .png, .svg, .pdf or .eps". With streams only those that can go to
// standard output are listed.
std::string FormatList(std::string_view before, bool streams = false);
