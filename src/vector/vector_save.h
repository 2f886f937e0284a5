// The editor's save of the print formats: a name typed into the save prompt that ends in .svg,
// .pdf, .eps or .png is saved in that format, through the same safe saving as the PCX. This is
// the whole of what the editor needs from cairo and libspng; a build without them (the web
// build) links src/vector/unavailable/vector_save.cpp instead, in which such a save fails.
#pragma once
#include "board/board.h"
#include "export/diagram_export.h"

#include <cstdint>

// The print format a name ends in (an extension of OutputFormats that is not the PCX's, any
// case) as its OutputType, or -1 for any other name, which the editor saves as the PCX.
int PrintFormatOfName(const uint8_t* name);

// The resolution of the editor's PNG: the board's 45 mm at 300 dots an inch.
constexpr double EditorPngDpi = 300;

// Saves board as the length-prefixed code page 437 name in format. Ok when the whole file was
// written; otherwise the result says why (ExportOutputFailed with the step and code,
// ExportDrawingFailed when an outline file is missing or damaged, ExportFormatUnavailable in a
// build without the print formats) and no file is left behind (unless the temporary file could
// not be removed either: LeftBehind). File holds the name either way.
ExportResult SaveVectorDiagram(const uint8_t* name, int format, const Board& board);
