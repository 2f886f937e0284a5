// Pages of diagrams: a magazine's page, an award booklet, a solving contest's sheet. Diagrams
// are set in columns, row by row in reading order, each drawn by DrawDiagram with its caption
// exactly as a single PDF draws it (at a whole point of the page, so that a raster of the page
// holds the single file's pixels); then sections of numbered paragraphs (the solutions, the
// index of authors) in the sheet's serif face, and a page number at the foot of every page.
//
// The PDF is written as it goes: a page is handed to cairo's stream when it is full, and only
// the row being filled is held, so that a sheet of any length takes the memory of one page.
#pragma once
#include "board/board.h"
#include "vector/vector_diagram.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

struct SheetPaper {
  const char* Name;
  double Width, Height; // mm
};
// a4, a5 and letter.
extern const SheetPaper SheetPapers[3];
// The paper named, or null.
const SheetPaper* FindSheetPaper(const std::string& name);

enum : uint8_t { SolutionsNone, SolutionsEnd, SolutionsBelow };

struct SheetSettings {
  SheetPaper Paper = {"a4", 595 * 25.4 / 72, 842 * 25.4 / 72};
  int Columns = 0;   // 0: as many DefaultBoardMm boards as fit
  std::string Title; // on the first page, above the diagrams
  uint8_t Solutions = SolutionsEnd;
  double TextPt = 9; // the size of the solutions and the index
};

constexpr double SheetDefaultBoardMm = 45;
constexpr double SheetGutterMm = 8; // between columns
constexpr double SheetRowGapMm = 7; // between rows

// The geometry of a sheet's body: its margins, columns and the board that fits a column.
struct SheetFrame {
  double Margin = 0;    // mm, all round; the page number stands in the bottom margin
  double TextWidth = 0; // mm
  int Columns = 1;
  double ColumnWidth = 0; // mm
  double BoardMm = SheetDefaultBoardMm;
};
// The frame of settings; false with why when the columns asked for leave less than a 20 mm
// board a column.
bool FrameSheet(const SheetSettings& settings, SheetFrame& frame, std::string& why);

// A diagram waiting for its row to be complete.
struct SheetDiagram {
  Board Position;
  VectorStyle Style;
  VectorLayout Layout;
  std::vector<std::string> Below; // the solution under it (--solutions below), laid out in lines
  double Height = 0;              // mm, the diagram and the lines under it
};

// The checking pass before anything is written: every diagram laid out as the sheet sets it,
// and its rows filled as the sheet fills them, so that what cannot be set is known before the
// first page is.
struct SheetCheck {
  SheetSettings Settings;
  SheetFrame Frame;
  cairo_surface_t* Surface = nullptr; // the solutions' lines are measured on it
  struct _cairo* Cr = nullptr;
  int InRow = 0;           // diagrams in the row being filled
  double Above = 0;        // mm: the depth of its boards under the row's top
  double Under = 0;        // mm: its height from there down
  bool RowRefused = false; // a diagram of it was named as too tall already
};
// Begins the pass; false with why when the sheet's fonts cannot be loaded.
bool OpenSheetCheck(SheetCheck& check, const SheetSettings& settings, const SheetFrame& frame,
                    std::string& why);
// Checks the next diagram (its style's BoardMm the frame's, its solution as AddSheetDiagram
// takes it). Every reason it cannot be set is added to faults as a message: a word of its
// caption wider than the column ("the source's word "..." is 52.1 mm wide, wider than its
// 38.9 mm column: ..."), the diagram or the row it completes taller than the page's text. False
// with why when its caption cannot be laid out.
bool CheckSheetDiagram(SheetCheck& check, const Board& board, const VectorStyle& style,
                       const std::string& solution, std::vector<std::string>& faults,
                       std::string& why);
void CloseSheetCheck(SheetCheck& check);

struct SheetWriter {
  SheetSettings Settings;
  SheetFrame Frame;
  FILE* Out = nullptr;
  bool WriteFailed = false; // the stream refused bytes
  cairo_surface_t* Surface = nullptr;
  struct _cairo* Cr = nullptr;
  int Page = 1;
  double Y = 0;          // mm from the top of the page: where the next row or line goes
  bool PageEmpty = true; // nothing drawn on this page yet
  std::vector<SheetDiagram> Row;
};

// Begins the sheet, written to out (an open file, which the caller closes). False with why when
// the sheet's fonts cannot be loaded or cairo fails.
bool OpenSheet(SheetWriter& sheet, const SheetSettings& settings, const SheetFrame& frame,
               FILE* out, std::string& why);
// Sets the next diagram (its style's BoardMm is the frame's); with solution under it when the
// settings say below. False with why when its caption cannot be laid out.
bool AddSheetDiagram(SheetWriter& sheet, const Board& board, const VectorStyle& style,
                     const std::string& solution, std::string& why);
// Ends the diagrams (the last row is set) and begins a section under a heading.
void BeginSheetSection(SheetWriter& sheet, const std::string& heading);
// A paragraph of the section: label in bold, then text, wrapped to the text width.
void AddSheetParagraph(SheetWriter& sheet, const std::string& label, const std::string& text);
// Ends the last page and the file. False with why when cairo or the stream failed.
bool CloseSheet(SheetWriter& sheet, std::string& why);
