// The note on standard error after a save that failed: one line, in German like the start-up
// notes, that names the file and says why it was not saved. The screen shows nothing of it;
// the prompt stays open with the name.
#pragma once
#include <cstddef>
#include <cstdint>

// The reason of the latest failed export (ExportFailure) as German text, UTF-8, into text.
void SaveFailureReason(char* text, size_t size);
// Writes "diagedit: <file> nicht gespeichert: <reason>" for the latest failed export.
void NoteFailedSave();

// The reason of a failed file call in German: the system's error where there was one (EIO is
// "Ein-/Ausgabefehler"), else the file layer's code.
void GermanFileError(char* text, size_t size, uint16_t code, int error);
