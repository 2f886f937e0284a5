// The last step of a print save, wherever the file was drawn (here or by the host): its bytes
// written under the save's name through the safe saving of whole files, and the outcome put into
// the save's result.
#pragma once
#include "export/diagram_export.h"

#include <cstddef>
#include <cstdint>

// Saves size bytes at data under result.File; sets result.Ok, or the cause, the failed step, the
// codes and the file left behind.
void SaveDrawnPicture(const uint8_t* data, size_t size, ExportResult& result);
