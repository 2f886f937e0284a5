// The words of a caption that its layout had to break (VectorLayout::Broken) in words for a
// message: the sheet refuses such a caption, a single picture is drawn with a warning.
#pragma once
#include "vector/vector_diagram.h"

#include <string>

// The caption's text as its field is named ("source", "line").
const char* CaptionTextName(uint8_t text);

// "the source's word "Schachproblemfreundeskrei…" is 52.1 mm wide, wider than its 38.9 mm
// column": a word of more than 30 characters shown by its first 24.
std::string BrokenWordText(const BrokenWord& word);
