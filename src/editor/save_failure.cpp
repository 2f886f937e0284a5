// The line on standard error after a failed save. The file is named as the export composed it
// (the typed name, with ".PCX" where it had no dot), its code page 437 characters written as
// UTF-8 and control characters as the symbols the screen shows for them, so that no name can
// send control sequences to the terminal. The reason comes from the export's failure record,
// with the system's error named as it is (an input/output error is not a write-protected
// folder).
#include "editor/save_failure.h"

#include "export/diagram_export.h"
#include "platform/files/dos_files.h"
#include "text/cp437.h"
#include "text/utf8.h"
#include "vector/vector_data.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

static const char* GermanSystemError(int error) {
  switch (error) {
  case EIO: return "Ein-/Ausgabefehler";
  case ENOSPC: return "der Datentr\xC3\xA4ger ist voll";
  case EDQUOT: return "das Speicherkontingent ist ersch\xC3\xB6pft";
  case EROFS: return "das Dateisystem ist schreibgesch\xC3\xBCtzt";
  case EACCES: return "Zugriff verweigert";
  case EPERM: return "Vorgang nicht zul\xC3\xA4ssig";
  case ENOENT: return "die Datei oder der Ordner fehlt";
  case ELOOP: return "zu viele symbolische Verkn\xC3\xBCpfungen";
  case ENAMETOOLONG: return "der Name ist zu lang";
  case ENOTDIR: return "ein Teil des Pfades ist kein Ordner";
  case EISDIR: return "ist ein Ordner";
  case EFBIG: return "die Datei ist zu gro\xC3\x9F";
  default: return nullptr;
  }
}

void GermanFileError(char* text, size_t size, uint16_t code, int error) {
  const char* named = GermanSystemError(error);
  if (named != nullptr) {
    std::snprintf(text, size, "%s", named);
  } else if (error != 0) {
    std::snprintf(text, size, "Systemfehler %d (%s)", error, std::strerror(error));
  } else if (code == DosShortRead) {
    std::snprintf(text, size, "die Datei ist k\xC3\xBCrzer als erwartet");
  } else if (code == DosFileNotFound) {
    std::snprintf(text, size, "die Datei fehlt");
  } else if (code == DosPathNotFound) {
    std::snprintf(text, size, "der Ordner fehlt");
  } else if (code == DosAccessDenied) {
    std::snprintf(text, size, "Zugriff verweigert");
  } else if (code == DosShortWrite) {
    std::snprintf(text, size, "nicht alles lie\xC3\x9F sich schreiben");
  } else {
    std::snprintf(text, size, "Fehler %u", unsigned(code));
  }
}

namespace {

// "what: the reason", the reason from the failure record.
void WithReason(char* text, size_t size, const char* what, const ExportResult& f) {
  char reason[120];
  GermanFileError(reason, sizeof reason, f.Code, f.SystemError);
  std::snprintf(text, size, "%s: %s", what, reason);
}

// A missing file or folder.
bool NotFound(const ExportResult& f) {
  return FileMissing(f.Code, f.SystemError);
}

// Why a print format could not be drawn: which outline file failed to load, and how.
void DrawingReason(char* text, size_t size, const ExportResult& f) {
  const char* file = f.OutlineFile;
  char what[80];
  switch (f.OutlineFault) {
  case OutlineMissing:
    std::snprintf(text, size,
                  "%s fehlt im aktuellen Ordner und unter den installierten Datendateien", file);
    break;
  case OutlineUnreadable:
    std::snprintf(what, sizeof what, "%s l\xC3\xA4sst sich nicht lesen", file);
    WithReason(text, size, what, f);
    break;
  case OutlineDamaged:
    std::snprintf(text, size,
                  "%s ist besch\xC3\xA4"
                  "digt",
                  file);
    break;
  default: std::snprintf(text, size, "die Zeichnung lie\xC3\x9F sich nicht anlegen"); break;
  }
}

void OutputReason(char* text, size_t size, const ExportResult& f) {
  const uint16_t code = f.Code;
  const int error = f.SystemError;
  const char* plain = nullptr;
  switch (f.FileStep) {
  case FileStepLook:
    if (code == FileNotRegular)
      plain = "keine gew\xC3\xB6hnliche Datei (ein Ordner, ein Ger\xC3\xA4t, ein FIFO oder ein "
              "Socket); sie bleibt, wie sie ist";
    else if (code == FileReadOnly && error == EROFS)
      plain = "das Dateisystem ist schreibgesch\xC3\xBCtzt";
    else if (code == FileReadOnly)
      plain = "die Datei ist schreibgesch\xC3\xBCtzt";
    else if (code == FileUnsafeLink)
      plain = "ein Verweis eines anderen Benutzers in einem gemeinsamen Ordner; ihm wird nicht "
              "gefolgt";
    else if (NotFound(f))
      plain = "der Ordner fehlt";
    else
      return WithReason(text, size,
                        "die vorhandene Datei l\xC3\xA4sst sich nicht pr\xC3\xBC"
                        "fen",
                        f);
    break;
  case FileStepCreate:
    if (NotFound(f))
      plain = "der Ordner fehlt";
    else if (error == EACCES || (error == 0 && code == DosAccessDenied))
      plain = "der Ordner ist schreibgesch\xC3\xBCtzt";
    else
      return WithReason(text, size, "die Datei l\xC3\xA4sst sich nicht anlegen", f);
    break;
  case FileStepRights:
    return WithReason(text, size,
                      "die Zugriffsrechte der vorhandenen Datei lassen sich nicht "
                      "\xC3\xBC"
                      "bertragen",
                      f);
  case FileStepRename:
    return WithReason(text, size, "die Datei l\xC3\xA4sst sich nicht ersetzen", f);
  default: // writing, committing, closing
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
      plain = GermanSystemError(error);
    else if (code == DosShortWrite && error == 0)
      plain = "der Datentr\xC3\xA4ger ist voll, oder ein Schreibfehler trat auf";
    else
      return WithReason(text, size, "Schreibfehler", f);
    break;
  }
  std::snprintf(text, size, "%s", plain);
}

} // namespace

void SaveFailureReason(char* text, size_t size, const ExportResult& f) {
  switch (f.Cause) {
  case ExportImagesMissing:
    if (NotFound(f))
      std::snprintf(text, size, "pieces.bit fehlt im aktuellen Ordner");
    else
      WithReason(text, size,
                 "pieces.bit l\xC3\xA4sst sich nicht \xC3\xB6"
                 "ffnen",
                 f);
    break;
  case ExportImagesShort:
    if (f.Code == DosShortRead)
      std::snprintf(text, size, "pieces.bit ist zu kurz; ein Bild des Bretts fehlt darin");
    else
      WithReason(text, size, "pieces.bit l\xC3\xA4sst sich nicht lesen", f);
    break;
  case ExportGlyphsMissing:
    if (f.Code == DosShortRead)
      std::snprintf(text, size, "bigfont.fon ist zu kurz; ein Zeichen des Bretts fehlt darin");
    else if (NotFound(f))
      std::snprintf(text, size,
                    "bigfont.fon fehlt im aktuellen Ordner; die Zeichen des Bretts fehlten im "
                    "Diagramm");
    else
      WithReason(text, size, "bigfont.fon lie\xC3\x9F sich beim Start nicht lesen", f);
    break;
  case ExportNameTooLong: std::snprintf(text, size, "der Name ist zu lang"); break;
  case ExportOutputFailed: OutputReason(text, size, f); break;
  case ExportDrawingFailed: DrawingReason(text, size, f); break;
  case ExportFormatUnavailable:
    std::snprintf(text, size, "SVG, PDF, EPS und PNG speichert diese Ausgabe nicht");
    break;
  default: WithReason(text, size, "unbekannter Fehler", f); break;
  }
}

void FailedSaveNote(char* text, size_t size, const ExportResult& f) {
  std::string name;
  for (int i = 1; i <= f.File.Length(); ++i)
    AppendUtf8(name, f.File[i] == 0 ? uint32_t('?') : Cp437ToUnicode[f.File[i]]);
  char reason[200];
  SaveFailureReason(reason, sizeof reason, f);
  if (f.LeftBehind[0] == 0) {
    std::snprintf(text, size, "diagedit: %s nicht gespeichert: %s", name.c_str(), reason);
    return;
  }
  // The temporary file's path as the system gave it, its control characters shown as "?".
  char left[FilePathLimit];
  size_t k = 0;
  for (; f.LeftBehind[k] != 0 && k + 1 < sizeof left; ++k) {
    const uint8_t c = uint8_t(f.LeftBehind[k]);
    left[k] = c < 0x20 || c == 0x7F ? '?' : char(c);
  }
  left[k] = 0;
  std::snprintf(text, size,
                "diagedit: %s nicht gespeichert: %s; %s blieb zur\xC3\xBC"
                "ck und lie\xC3\x9F sich nicht entfernen",
                name.c_str(), reason, left);
}

void NoteFailedSave(const ExportResult& failure) {
  static char line[3 * 255 + 200 + FilePathLimit + 100];
  FailedSaveNote(line, sizeof line, failure);
  std::fprintf(stderr, "%s\n", line);
}
