// A diagram's PCX file made in memory: the bytes the export writes for a composed picture (the
// same header and the same run-length code, through the writer's own encoder), for the tool that
// renders many diagrams and writes each file with one call (SaveWholeFile).
#pragma once
#include <cstdint>
#include <vector>

// Encodes the 640 x 640 picture of ComposeDiagram (DiagramLines lines of DiagramLineBytes) into
// out as the whole PCX file ExportDiagram would write for it. Uses the writer's module state, so
// no PCX file may be open meanwhile.
void EncodeDiagramPcx(const uint8_t* image, std::vector<uint8_t>& out);
