// The print options of diagram render and the caption fields of batch lines.
#include "cli/caption_fields.h"

#include "vector/caption_fonts.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

namespace {

constexpr double MmPerInch = 25.4;

bool AnyGiven(const PrintOptions& options) {
  for (const CLI::Option* option : options.Given)
    if (option->count() > 0) return true;
  return false;
}

} // namespace

void AddPrintOptions(CLI::App& command, PrintOptions& o) {
  const char* group = "Print outputs (SVG, PDF, EPS, and PNG with --dpi or --size)";
  auto add = [&](CLI::Option* option) {
    option->group(group);
    o.Given.push_back(option);
    return option;
  };
  o.DpiOption = add(command.add_option("--dpi", o.Dpi, "draw a PNG for print at N dots an inch")
                        ->type_name("N")
                        ->check(CLI::Range(10.0, MaxDpi)));
  o.SizeOption = add(command
                         .add_option("--size", o.Size,
                                     "width of the board: 45mm (default), 4.5cm, 1.8in, "
                                     "128pt, or for a PNG 600px")
                         ->type_name("SIZE"));
  add(command
          .add_option("--mark-width", o.MarkMm,
                      "outline of marked regions, millimetres (default 0.3 at 45 mm)")
          ->type_name("MM")
          ->check(CLI::Range(0.01, 5.0)));
  add(command
          .add_option("--char-height", o.CharMm,
                      "height of a capital letter on a square, millimetres (default 2.5 at "
                      "45 mm)")
          ->type_name("MM")
          ->check(CLI::Range(0.1, 20.0)));
  add(command.add_flag("--frame", o.Frame, "the border line around the board"));
  add(command
          .add_option("--frame-width", o.FrameMm,
                      "thickness of the frame, millimetres (default 0.4)")
          ->type_name("MM")
          ->check(CLI::Range(0.01, 5.0)));
  add(command
          .add_option("--dark-squares", o.DarkSquares,
                      "dark squares: hatch (default), hatch:LINES:MM, grey:PERCENT or none")
          ->type_name("STYLE"));
  add(command.add_flag("--coordinates", o.Coordinates, "a..h under the board, 1..8 at its left"));
  add(command.add_flag("--flip", o.Flip, "the board seen from Black's side"));
  add(command.add_option("--number", o.Number, "caption above the board: the problem's number")
          ->type_name("TEXT"));
  // Each of the repeatable ones takes one word, so that the position may follow.
  add(command.add_option("--author", o.Authors, "an author (repeatable), above the board")
          ->type_name("TEXT")
          ->allow_extra_args(false));
  add(command.add_option("--source", o.Source, "where it was published, above the board")
          ->type_name("TEXT"));
  add(command.add_option("--award", o.Award, "its award, above the board")->type_name("TEXT"));
  add(command.add_option("--stipulation", o.Stipulation, "under the board at the left ('#2')")
          ->type_name("TEXT"));
  add(command.add_flag("--count", o.Count,
                       "the piece count under the board at the right: (white+black), "
                       "(white+black+neutral)"));
  add(command
          .add_option("--twin", o.Twins,
                      "a twin under the board (repeatable): the lines b), c), ...")
          ->type_name("TEXT"));
  add(command.add_option("--condition", o.Condition, "the fairy condition, under the board")
          ->type_name("TEXT"));
  add(command
          .add_option("--legend", o.Legend,
                      "the fairy pieces' names under the board ('D3 = Grashüpfer')")
          ->type_name("TEXT"));
  add(command
          .add_option("--line", o.Lines,
                      "a remark under the board (repeatable; split at ';' into lines)")
          ->type_name("TEXT"));
  add(command
          .add_option("--caption-font", o.CaptionFont,
                      "the caption's face: serif (default, Noto Serif) or sans (Noto Sans)")
          ->type_name("FACE")
          ->check(CLI::IsMember({"serif", "sans"})));
  add(command
          .add_option("--caption-size", o.CaptionPt,
                      "the caption's size in points (default 7 % of the board's width)")
          ->type_name("PT")
          ->check(CLI::Range(3.0, 40.0)));
  o.WidthOption = add(command
                          .add_option("--width", o.Width,
                                      "width of the whole picture (45mm, 4.5cm, 1.8in, 128pt): "
                                      "the board shrinks to leave room for the rest")
                          ->type_name("SIZE"));
}

std::string TwinLine(size_t index, const std::string& text) {
  const char letter = char('b' + index % 25);
  if (text.size() >= 2 && text[0] >= 'a' && text[0] <= 'z' && text[1] == ')') return text;
  return std::string(1, letter) + ") " + text;
}

bool ReadDarkSquares(std::string_view text, VectorStyle& style) {
  if (text == "hatch" || text == "none") {
    style.DarkSquares = text == "hatch" ? DarkHatch : DarkNone;
    return true;
  }
  if (text.substr(0, 6) == "hatch:") {
    // hatch:LINES:MM, the bands across a square's edge and their width at the 45 mm board
    const std::string rest(text.substr(6));
    char* end = nullptr;
    const long lines = std::strtol(rest.c_str(), &end, 10);
    if (*end != ':' || lines < 2 || lines > 40) return false;
    const char* width = end + 1;
    const double mm = std::strtod(width, &end);
    if (end == width || *end != '\0' || !(mm >= 0.01 && mm <= 45.0 / 8 / double(lines)))
      return false;
    style.DarkSquares = DarkHatch;
    style.HatchLines = int(lines);
    style.HatchMm = mm * style.BoardMm / 45;
    return true;
  }
  if (text.substr(0, 5) != "grey:" || text.size() == 5) return false;
  const std::string number(text.substr(5));
  char* end = nullptr;
  const double percent = std::strtod(number.c_str(), &end);
  if (*end != '\0' || !(percent >= 0 && percent <= 100)) return false;
  style.DarkSquares = DarkGrey;
  style.GreyPercent = percent;
  return true;
}

bool ReadSize(std::string_view text, double& value, std::string& unit) {
  const std::string s(text);
  char* end = nullptr;
  value = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || !(value > 0)) return false;
  unit = std::string(end);
  return unit == "mm" || unit == "cm" || unit == "in" || unit == "pt" || unit == "px";
}

namespace {

// A length that ReadSize read, in millimetres (mm, cm, in or pt).
double Millimetres(double value, const std::string& unit) {
  return unit == "mm"   ? value
         : unit == "cm" ? value * 10
         : unit == "in" ? value * MmPerInch
                        : value * MmPerInch / 72;
}

} // namespace

bool ApplyPrintOptions(const PrintOptions& o, OutputType type, bool scaleGiven, VectorStyle& style,
                       RasterSize& raster, std::string& why) {
  const bool any = AnyGiven(o);
  if (type == OutputPcx && any) {
    why = "the print options apply to SVG, PDF, EPS and --dpi PNG; a PCX diagram is always the "
          "editor's 640 x 640";
    return false;
  }
  const bool rasterGiven = o.DpiOption->count() > 0 || o.SizeOption->count() > 0;
  if (type == OutputPng && any && !rasterGiven) {
    why = "a PNG drawn for print needs --dpi N or --size; without them it is the editor's "
          "640 x 640 picture, enlarged by --scale";
    return false;
  }
  const bool curves = FormatOf(type) != nullptr && FormatOf(type)->Kind == KindPrint;
  if (curves && o.DpiOption->count() > 0) {
    why = "--dpi applies to a PNG drawn for print; an SVG, PDF or EPS is drawn in curves, at "
          "--size";
    return false;
  }
  if (curves && scaleGiven) {
    why = "--scale applies to PNG pictures only; an SVG, PDF or EPS is drawn in curves, at --size";
    return false;
  }
  if (scaleGiven && rasterGiven) {
    why = "--scale enlarges the editor's pixels; a PNG with --dpi or --size is drawn at that "
          "size instead";
    return false;
  }
  style = VectorStyle();
  raster = RasterSize();
  raster.Dpi = o.Dpi;
  if (!o.Size.empty()) {
    double value = 0;
    std::string unit;
    if (!ReadSize(o.Size, value, unit)) {
      why = "--size " + o.Size + ": give a number and mm, cm, in, pt or px (45mm, 600px)";
      return false;
    }
    if (unit == "px") {
      if (type != OutputPng && type != OutputNone) {
        why = "--size in px applies to PNG only; give mm, cm, in or pt";
        return false;
      }
      if (value > MaxPngSide) {
        why = "--size " + o.Size + ": at most " + std::to_string(MaxPngSide) + "px";
        return false;
      }
      raster.BoardPixels = int(value + 0.5);
    } else {
      style.BoardMm = Millimetres(value, unit);
    }
    if (style.BoardMm < 5 || style.BoardMm > 1000) {
      why = "--size " + o.Size + ": the board must be 5 to 1000 mm wide";
      return false;
    }
  }
  if (!o.Width.empty()) {
    double value = 0;
    std::string unit;
    if (o.SizeOption->count() > 0) {
      why = "--width sets the whole picture and the board with it; give --width or --size";
      return false;
    }
    if (!ReadSize(o.Width, value, unit) || unit == "px") {
      why = "--width " + o.Width + ": give a number and mm, cm, in or pt (45mm)";
      return false;
    }
    style.PictureMm = Millimetres(value, unit);
    if (style.PictureMm < 10 || style.PictureMm > 1000) {
      why = "--width " + o.Width + ": the picture must be 10 to 1000 mm wide";
      return false;
    }
    style.BoardMm = style.PictureMm; // the start of the fitting, which shrinks it
    if (type == OutputPng && raster.Dpi <= 0) raster.Dpi = 300;
  }
  if (raster.Dpi <= 0 && raster.BoardPixels <= 0 && o.SizeOption->count() > 0 && type == OutputPng)
    raster.Dpi = 300; // a size in millimetres alone: printed at 300 dpi
  // Sizes given for the 45 mm board grow and shrink with it.
  const double share = style.BoardMm / 45.0;
  style.MarkMm = o.MarkMm * share;
  style.CharMm = o.CharMm * share;
  style.FrameMm = o.FrameMm;
  style.HatchMm = DefaultHatchMm * share;
  if (!ReadDarkSquares(o.DarkSquares, style)) {
    why = "--dark-squares " + o.DarkSquares +
          ": give hatch, hatch:LINES:MM (hatch:8:0.14), grey:PERCENT (grey:30) or none";
    return false;
  }
  style.Frame = o.Frame;
  style.Coordinates = o.Coordinates;
  style.Flip = o.Flip;
  style.Number = o.Number;
  style.Authors = o.Authors;
  style.Source = o.Source;
  style.Award = o.Award;
  style.Stipulation = o.Stipulation;
  style.Count = o.Count;
  style.Lines = o.Lines;
  style.Condition = o.Condition;
  style.Legend = o.Legend;
  for (size_t i = 0; i < o.Twins.size(); ++i)
    style.Twins.push_back(TwinLine(i, o.Twins[i]));
  style.CaptionFamily = o.CaptionFont == "sans" ? CaptionSans : CaptionSerif;
  style.CaptionPt = o.CaptionPt;
  return true;
}

bool ApplyCaptionFields(std::string_view fields, VectorStyle& style, std::string& why) {
  bool authors = false, lines = false, twins = false;
  while (!fields.empty()) {
    const size_t tab = fields.find('\t');
    std::string_view field = fields.substr(0, tab);
    fields.remove_prefix(tab == std::string_view::npos ? fields.size() : tab + 1);
    while (!field.empty() && (field.back() == '\r' || field.back() == ' '))
      field.remove_suffix(1);
    if (field.empty()) continue;
    const size_t eq = field.find('=');
    const std::string key(field.substr(0, eq));
    const std::string text(eq == std::string_view::npos ? "" : field.substr(eq + 1));
    if (eq == std::string_view::npos || text.empty()) {
      why = "caption field '" + std::string(field) + "': give KEY=TEXT";
      return false;
    }
    if (key == "number") {
      style.Number = text;
    } else if (key == "author") {
      if (!authors) style.Authors.clear();
      authors = true;
      style.Authors.push_back(text);
    } else if (key == "source") {
      style.Source = text;
    } else if (key == "award") {
      style.Award = text;
    } else if (key == "stipulation") {
      style.Stipulation = text;
    } else if (key == "twin") {
      if (!twins) style.Twins.clear();
      twins = true;
      style.Twins.push_back(TwinLine(style.Twins.size(), text));
    } else if (key == "condition") {
      style.Condition = text;
    } else if (key == "legend") {
      style.Legend = text;
    } else if (key == "solution") {
      // A sheet prints it (diagram sheet); a single diagram has none.
    } else if (key == "line") {
      if (!lines) style.Lines.clear();
      lines = true;
      style.Lines.push_back(text);
    } else {
      why = "unknown caption field '" + key +
            "' (fields: number, author, source, award, stipulation, twin, condition, legend, "
            "line)";
      return false;
    }
  }
  return true;
}

namespace {

// Whether word (lower case) is a Popeye command written out or shortened, as Popeye takes it.
bool IsPopeyeCommand(const std::string& word, const char* command) {
  const std::string full(command);
  return word.size() >= 3 && word.size() <= full.size() && full.compare(0, word.size(), word) == 0;
}

} // namespace

void CarryCaptionNotes(PositionNotes& notes, VectorStyle& style) {
  // Popeye's twins and condition, left out as "twin ..." and "condition ..." lines.
  const bool twins = style.Twins.empty(), condition = style.Condition.empty();
  std::vector<std::string> kept;
  for (const std::string& line : notes.Lines) {
    const size_t space = line.find(' ');
    std::string word = line.substr(0, space);
    for (char& c : word)
      c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (twins && !rest.empty() && IsPopeyeCommand(word, "twin")) {
      style.Twins.push_back(TwinLine(style.Twins.size(), rest));
    } else if (condition && !rest.empty() && IsPopeyeCommand(word, "condition")) {
      style.Condition += (style.Condition.empty() ? "" : ", ") + rest;
    } else {
      kept.push_back(line);
    }
  }
  notes.Lines = kept;
  if (style.Authors.empty() && !notes.Author.empty()) {
    style.Authors = SplitNames(notes.Author); // one caption line each
    notes.Author.clear();
  }
  if (style.Source.empty() && !notes.Source.empty()) {
    style.Source = notes.Source;
    notes.Source.clear();
  }
  if (style.Stipulation.empty() && !notes.Stipulation.empty()) {
    style.Stipulation = notes.Stipulation;
    notes.Stipulation.clear();
  }
}
