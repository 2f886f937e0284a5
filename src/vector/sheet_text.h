// The text of a sheet that is not a diagram's caption (its title, the page numbers, the
// solutions and the index) is set as text in a serif face, so that a reader of the PDF finds
// it and cairo embeds the subset of the face it uses: the serif of the captions (caption.ttc),
// regular and bold, so that the page's own text and its diagrams' captions are of one face.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

enum : uint8_t { FaceRegular, FaceBold };

// Loads the faces (caption.ttc, once); false with why when the file is missing or damaged.
bool LoadSheetFonts(std::string& why);

// Selects the face at size points into cr, whose user units are millimetres.
void SelectSheetFace(cairo_t* cr, uint8_t face, double sizePt);
// The width in millimetres of text in the selected face.
double SheetTextWidth(cairo_t* cr, const std::string& text);
// Breaks text into lines no wider than width millimetres at its blanks (a word wider than a
// line stands alone on its line); the first line is first millimetres shorter (a label before
// it).
std::vector<std::string> WrapSheetText(cairo_t* cr, const std::string& text, double width,
                                       double first);
// Draws text with its base line starting at (x, y) millimetres.
void DrawSheetText(cairo_t* cr, double x, double y, const std::string& text);
