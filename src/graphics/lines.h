// Straight lines in DrawColor with DrawOp, clipped to the clip rectangle, and rectangle
// outlines of four lines.
#pragma once
#include <cstdint>

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Internal steps, visible for tests. ClipLine moves the endpoints onto the clip rectangle and
// returns false when the segment lies wholly outside; PlotLine draws clipped coordinates.
bool ClipLine(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2);
void PlotLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
