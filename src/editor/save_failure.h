// The note on standard error after a save that failed: one line, in German like the start-up
// notes, that names the file and says why it was not saved. The screen shows nothing of it;
// the prompt stays open with the name.
#pragma once
#include "export/diagram_export.h"

#include <cstddef>
#include <cstdint>

// The reason of a failed save as German text, UTF-8, into text.
void SaveFailureReason(char* text, size_t size, const ExportResult& failure);
// The note on a failed save, without a line end: "diagedit: <file> nicht gespeichert:
// <reason>", and where the temporary file could not be removed either, "; <its path> blieb
// zurück und ließ sich nicht entfernen", so that the user can remove it.
void FailedSaveNote(char* text, size_t size, const ExportResult& failure);
// Writes that note on standard error.
void NoteFailedSave(const ExportResult& failure);

// The reason of a failed file call in German: the system's error where there was one (EIO is
// "Ein-/Ausgabefehler"), else the file layer's code.
void GermanFileError(char* text, size_t size, uint16_t code, int error);
