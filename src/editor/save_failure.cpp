// The line on standard error after a failed save. The file is named as the export composed it
// (the typed name, with ".PCX" where it had no dot), its code page 437 characters written as
// UTF-8 and control characters as the symbols the screen shows for them, so that no name can
// send control sequences to the terminal. The reason comes from the export's failure record.
#include "editor/save_failure.h"

#include "export/diagram_export.h"
#include "export/pcx_writer.h"
#include "platform/dos_files.h"
#include "platform/key_words.h"

#include <cstdio>

namespace {

// A reason that carries the error code, for the failures the user can do little about but
// report.
void WithCode(char* text, size_t size, const char* what) {
  std::snprintf(text, size, "%s (Fehler %u)", what, unsigned(ExportFailure.Code));
}

void OutputReason(char* text, size_t size) {
  const uint16_t code = ExportFailure.Code;
  const char* plain = nullptr;
  switch (ExportFailure.FileStep) {
  case FileStepLook:
    if (code == FileNotRegular)
      plain = "keine gew\xC3\xB6hnliche Datei (ein Ordner, ein Ger\xC3\xA4t, ein FIFO oder ein "
              "Socket); sie bleibt, wie sie ist";
    else if (code == FileReadOnly)
      plain = "die Datei ist schreibgesch\xC3\xBCtzt";
    else if (code == FileUnsafeLink)
      plain = "ein Verweis eines anderen Benutzers in einem gemeinsamen Ordner; ihm wird nicht "
              "gefolgt";
    else if (code == DosPathNotFound)
      plain = "der Ordner fehlt";
    else
      return WithCode(text, size,
                      "die vorhandene Datei l\xC3\xA4sst sich nicht pr\xC3\xBC"
                      "fen");
    break;
  case FileStepCreate:
    if (code == DosFileNotFound || code == DosPathNotFound)
      plain = "der Ordner fehlt";
    else if (code == DosAccessDenied)
      plain = "der Ordner ist schreibgesch\xC3\xBCtzt";
    else
      return WithCode(text, size, "die Datei l\xC3\xA4sst sich nicht anlegen");
    break;
  case FileStepRights:
    return WithCode(text, size,
                    "die Zugriffsrechte der vorhandenen Datei lassen sich nicht "
                    "\xC3\xBC"
                    "bertragen");
  case FileStepRename: return WithCode(text, size, "die Datei l\xC3\xA4sst sich nicht ersetzen");
  default: // writing, committing, closing
    if (code == DosShortWrite)
      plain = "der Datentr\xC3\xA4ger ist voll, oder ein Schreibfehler trat auf";
    else
      return WithCode(text, size, "Schreibfehler");
    break;
  }
  std::snprintf(text, size, "%s", plain);
}

} // namespace

void SaveFailureReason(char* text, size_t size) {
  switch (ExportFailure.Cause) {
  case ExportImagesMissing:
    std::snprintf(text, size, "pieces.bit fehlt im aktuellen Ordner");
    break;
  case ExportImagesShort:
    if (ExportFailure.Code == DosShortRead)
      std::snprintf(text, size, "pieces.bit ist zu kurz; ein Bild des Bretts fehlt darin");
    else
      WithCode(text, size, "pieces.bit l\xC3\xA4sst sich nicht lesen");
    break;
  case ExportNameTooLong: std::snprintf(text, size, "der Name ist zu lang"); break;
  case ExportOutputFailed: OutputReason(text, size); break;
  case ExportDrawingFailed:
    std::snprintf(text, size,
                  "die Umrissdateien (pieces.vec, chars.vec, caption.vec) fehlen oder sind "
                  "besch\xC3\xA4"
                  "digt");
    break;
  case ExportFormatUnavailable:
    std::snprintf(text, size, "SVG, PDF, EPS und PNG speichert diese Ausgabe nicht");
    break;
  default: WithCode(text, size, "unbekannter Fehler"); break;
  }
}

void NoteFailedSave() {
  // Up to 255 characters of at most 3 bytes each.
  char name[3 * 255 + 1];
  size_t n = 0;
  for (int i = 1; i <= PcxFileName.Length(); ++i) {
    const uint32_t cp = PcxFileName[i] == 0 ? uint32_t('?') : Cp437ToUnicode[PcxFileName[i]];
    if (cp < 0x80) {
      name[n++] = char(cp);
    } else if (cp < 0x800) {
      name[n++] = char(0xC0 | (cp >> 6));
      name[n++] = char(0x80 | (cp & 0x3F));
    } else {
      name[n++] = char(0xE0 | (cp >> 12));
      name[n++] = char(0x80 | ((cp >> 6) & 0x3F));
      name[n++] = char(0x80 | (cp & 0x3F));
    }
  }
  name[n] = 0;
  char reason[200];
  SaveFailureReason(reason, sizeof reason);
  std::fprintf(stderr, "diagedit: %s nicht gespeichert: %s\n", name, reason);
}
