// The diagram as curves: the board drawn from the outlines of pieces.vec and chars.vec, composed
// as the 640 x 640 bitmap composes its cells (hatched dark squares, pieces cleared of the
// hatching by a halo, neutral pieces half white and half black, the four rotations, characters,
// marked regions outlined), with the conventions of a printed diagram around it: the frame,
// the coordinates, the board seen from Black's side, and a caption above and under it.
//
// Everything is measured in millimetres; a caller scales the drawing context to its own units.
#pragma once
#include "board/board.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;

enum : uint8_t { DarkHatch, DarkGrey, DarkNone };
// The default hatching at the 45 mm board: 8 bands a square at 45 degrees, 0.5 mm apart,
// 0.14 mm wide, so that they stay 0.1 mm wide down to a 35 mm board.
constexpr int DefaultHatchLines = 8;
constexpr double DefaultHatchMm = 0.14;

struct VectorStyle {
  double BoardMm = 45.0;    // width of the board (8 squares)
  double MarkMm = 0.3;      // width of the outline of marked regions
  double CharMm = 2.5;      // height of a capital letter on a square
  bool Frame = false;       // the border line around the board
  double FrameMm = 0.4;     // its thickness
  bool Coordinates = false; // a..h under the board, 1..8 at its left
  bool Flip = false;        // seen from Black's side: rank 1 at the top, file h at the left
  // The dark squares: hatched (HatchLines bands cross a square's edge, HatchMm wide at this
  // board; a square holds the same bands whatever its size), a flat grey, or left white.
  uint8_t DarkSquares = DarkHatch;
  int HatchLines = DefaultHatchLines;
  double HatchMm = DefaultHatchMm;
  double GreyPercent = 30; // of ink, for DarkGrey
  // The whole picture's width, mm, when given (the board shrinks to leave room for the
  // coordinates, the frame and the caption; FitToWidth works it out); 0: as the board makes it.
  double PictureMm = 0;
  // The caption, set as text in the serif or the sans family, its em CaptionPt points (0: 7 %
  // of the board's width). Above the board, centred: the number and the authors in bold, the
  // source and the award in italic, one each (wrapped to the board's width).
  uint8_t CaptionFamily = 0; // CaptionSerif, CaptionSans (caption_fonts.h)
  double CaptionPt = 0;
  std::string Number;
  std::vector<std::string> Authors;
  std::string Source;
  std::string Award;
  // Under the board, upright: the stipulation at the left, the piece count at the right, then
  // the twins ("b) ..."), the condition, the legend of the fairy pieces, and the remarks, each
  // line of them split at ";".
  std::string Stipulation;
  bool Count = false;
  std::vector<std::string> Twins;
  std::string Condition;
  std::string Legend;
  std::vector<std::string> Lines;
};

// The widths the bitmap gives marks, characters and the hatching (2 of 80 pixels a square; the 16 x
// 32 glyph cell, a capital about 20 pixels tall), for a drawing that is to match it.
constexpr double BitmapMarkShare = 2.0 / 80.0;
constexpr double BitmapCharShare = 20.0 / 80.0;
// Its hatching: 20 diagonals across a square's edge, a pixel wide (0.7 across) of 80.
constexpr int BitmapHatchLines = 20;
constexpr double BitmapHatchShare = 0.70710678 / 80.0;

// A glyph of a caption line: of the line's text face (Shape null), or for a character the face
// lacks the curves of caption.vec; X from the line's start, mm.
struct CaptionItem {
  uint32_t CodePoint = 0;
  uint32_t Glyph = 0;
  const struct VectorShape* Shape = nullptr;
  double X = 0;
};

// One line of caption text laid out: its face, its glyphs and where it starts.
struct CaptionLine {
  uint8_t Face = 0; // family x 3 + style, as caption_fonts.h numbers them
  std::vector<CaptionItem> Items;
  double Width = 0;    // mm
  double X = 0, Y = 0; // start of the base line, mm
};

// The caption's texts, as a message names the one a word stands in.
enum : uint8_t {
  TextNumber,
  TextAuthor,
  TextSource,
  TextAward,
  TextStipulation,
  TextTwin,
  TextCondition,
  TextLegend,
  TextRemark
};

// A word of the caption wider than the column its lines wrap to (the board and its frame): it
// stands broken between its characters, over as many lines as it takes.
struct BrokenWord {
  uint8_t Text = TextNumber; // the caption's text it stands in
  std::string Word;
  double Width = 0;  // mm, the word alone
  double Column = 0; // mm
};

struct VectorLayout {
  double Width = 0, Height = 0;  // the whole picture, mm
  double BoardX = 0, BoardY = 0; // top left corner of the board, mm
  double Square = 0;             // mm
  double CaptionEm = 0;          // em of the caption face, mm
  double CoordinateEm = 0;
  std::vector<CaptionLine> Text;  // caption lines and the count
  std::vector<BrokenWord> Broken; // the words that had to be broken, in the caption's order
};

// Lays out the picture for board. False, with why, when the outlines are not loaded, a caption
// is to be printed and caption.ttc cannot be loaded, or a text holds a character that neither
// the caption's faces nor caption.vec have (named), or is not UTF-8.
bool LayOutDiagram(const Board& board, const VectorStyle& style, VectorLayout& layout,
                   std::string& why);

// How the shapes reach the surface: every path drawn where it stands (for rasters, which
// would otherwise resample the recorded shapes, and for EPS, as cairo's PostScript writes a
// recording out again at every use), or shapes recorded once and painted as patterns wherever
// they stand: the same picture in a fraction of the paths. An SVG takes every shape so
// (DrawForms); a PDF the pieces, their halos and the hatching, but draws glyphs in place
// (DrawPieceForms), as a form costs it an object and a stream of its own, more than the few
// curves of a glyph.
enum DrawMode : uint8_t { DrawInPlace, DrawPieceForms, DrawForms };

// Draws the laid-out picture into cr, whose user units must be millimetres, over a white
// background it paints itself.
void DrawDiagram(cairo_t* cr, DrawMode mode, const Board& board, const VectorStyle& style,
                 const VectorLayout& layout);

// The style for a picture PictureMm wide: the board and the sizes that grow with it (marks,
// characters, hatching) scaled so that the laid-out picture is that wide. The style itself when
// PictureMm is 0; false with why as LayOutDiagram, or when the width leaves no board.
bool FitToWidth(const Board& board, const VectorStyle& style, VectorStyle& fitted,
                std::string& why);

// The piece count as printed under the board: "(3+2)", or "(3+2+1)" with neutral pieces.
std::string PieceCount(const Board& board);
