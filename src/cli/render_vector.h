// Rendering a board into a print output (SVG, PDF, EPS, or a PNG at a resolution), drawn from
// the outlines.
#pragma once
#include "board/board.h"
#include "cli/render_target.h"

#include <string>
#include <vector>

// Whether the target is drawn from the outlines: SVG, PDF, EPS, or a PNG with a resolution.
bool IsVectorTarget(const RenderTarget& target);

// The outline files, loaded on the first vector target; false with why when one is missing or
// damaged.
bool LoadVectorOutlines(std::string& why);

// Draws board into a vector target and saves it (or writes it to standard output for "-").
// warnings, where given, receives one for each word of the caption that the picture, as wide as
// the user made it, breaks between its characters ("warning: the source's word "..." is 52.1 mm
// wide, wider than its 45.0 mm column: it is broken where its line is full").
RenderFault RenderVectorTarget(const Board& board, const RenderTarget& target, std::string& why,
                               std::vector<std::string>* warnings = nullptr);
