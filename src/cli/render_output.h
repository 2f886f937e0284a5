// Rendering one board into one output: a PCX file with the bytes of the editor's save, a PNG
// file composed from the same picture, or a print output drawn from the outlines, each written
// as safely as the editor saves, or a PNG or print output on standard output.
#pragma once
#include "board/board.h"
#include "cli/output_files.h"
#include "cli/render_target.h"
#include "cli/render_vector.h"

#include <string>
#include <vector>

// Loads the glyphs of bigfont.fon as the editor does at start (from the current folder, or
// else the installed copy).
void LoadRenderData();

// Reads pieces.bit from the current folder once and has every later rendering copy its images
// from memory, for a batch. False, with why, when it cannot be opened; a short file is kept as
// far as it goes (a board that needs a missing image then fails as with a short file).
bool HoldImagesInMemory(std::string& why);

// Renders board into target. On failure why says what went wrong: for an output fault in a
// form that follows the output's path in a message ("no such folder"), for the data files as a
// message of its own ("pieces.bit: no such file in the current folder"). warnings, where given,
// receives warnings on what the picture had to do to its caption (RenderVectorTarget), also on
// failure.
RenderFault RenderBoard(const Board& board, const RenderTarget& target, std::string& why,
                        std::vector<std::string>* warnings = nullptr);
