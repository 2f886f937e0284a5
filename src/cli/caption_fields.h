// The options of the print outputs (sizes, frame, coordinates, flip, caption) as the render
// command takes them, and the caption fields of a batch line.
#pragma once
#include "cli/output_files.h"
#include "position/position_text.h"
#include "vector/vector_output.h"

#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

struct PrintOptions {
  std::string Size;
  std::string DarkSquares = "hatch"; // hatch, grey:PERCENT or none
  double Dpi = 0;
  double MarkMm = 0.3;
  double CharMm = 2.5;
  double FrameMm = 0.4;
  bool Frame = false, Coordinates = false, Flip = false, Count = false;
  std::string Number, Source, Award, Stipulation, Condition, Legend;
  std::vector<std::string> Authors, Lines, Twins;
  std::string CaptionFont = "serif"; // serif or sans
  double CaptionPt = 0;
  std::string Width;               // the whole picture's width, a size as --size takes it
  std::vector<CLI::Option*> Given; // every option above, to tell whether one was used
  CLI::Option* DpiOption = nullptr;
  CLI::Option* SizeOption = nullptr;
  CLI::Option* WidthOption = nullptr;
};

void AddPrintOptions(CLI::App& command, PrintOptions& options);

// Turns the options into the style and the PNG's size, checked against the output type
// (OutputNone for a batch, where each file's type decides). False with why for a size that
// cannot be read, or options that the type does not take (a PCX, a PNG without --dpi or
// --size, --scale with them).
bool ApplyPrintOptions(const PrintOptions& options, OutputType type, bool scaleGiven,
                       VectorStyle& style, RasterSize& raster, std::string& why);

// A size: a number and its unit, mm, cm, in, pt or px ("45mm", "600px"). False when unreadable.
bool ReadSize(std::string_view text, double& value, std::string& unit);

// The dark squares' style: "hatch", "hatch:LINES:MM" (the width at the 45 mm board, scaled to
// the style's), "grey:PERCENT" (0..100 % ink) or "none". False when unreadable.
bool ReadDarkSquares(std::string_view text, VectorStyle& style);

// Applies the caption fields of a batch line, tab-separated KEY=TEXT (number, author, source,
// award, stipulation, twin, condition, legend, line; author, twin and line repeatable); the
// first author, twin or line of the line replaces those of the command line. False with why
// for an unknown or empty key.
bool ApplyCaptionFields(std::string_view fields, VectorStyle& style, std::string& why);

// A twin's caption line: "b) TEXT" for the first (index 0), "c) TEXT" for the next; a text that
// starts with its own letter and ")" as it is.
std::string TwinLine(size_t index, const std::string& text);

// A printed diagram's caption takes what a position text held beside the board (the author, the
// source and the stipulation of a Popeye input or a LaTeX diagram, Popeye's twins and
// condition) where the command line or the batch line gave none of that, several authors
// (joined by "; ") one line each; what was taken is no longer among what the diagram leaves out
// (the notes lose it).
void CarryCaptionNotes(PositionNotes& notes, VectorStyle& style);
