// Start-up and end of the editor: the units' own start-up steps in their required order (text,
// event source, cursor, glyphs), then the display, the screen images, the empty board (with
// the position of the command line put on it, when there is one), the menu, the first mode
// table, the pointer and the main loop; at the end the 80 x 25 text mode.
// A missing data file is noted on standard error (an installed editor names the folder of its
// installed copies too); the editor runs on with blank images. A data
// file name that holds anything but a regular file counts as missing. One that is there but
// cannot be opened or read (an input/output error) is noted with the system's reason.
#include "editor/editor.h"

#include "editor/board_view.h"
#include "editor/editor_state.h"
#include "editor/main_loop.h"
#include "editor/menu_view.h"
#include "editor/opened_position.h"
#include "editor/save_failure.h"
#include "editor/square_edits.h"
#include "export/images.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "input/cursor.h"
#include "input/events.h"
#include "platform/files/dos_files.h"
#include "platform/machine/bios_video.h"

#include <cstdio>

namespace {
struct DataFileNote {
  const char* Name;
  const char* Effect;
};

constexpr DataFileNote DataFiles[3] = {
    {"small.bit", "Brett und Palette ohne Bilder"},
    {"pieces.bit", "Speichern nicht m\xC3\xB6glich"},
    {"bigfont.fon", "Diagramme mit Zeichen lassen sich nicht speichern"},
};

void NoteMissingDataFiles() {
  for (const DataFileNote& note : DataFiles) {
    DosFile file;
    const uint16_t opened = FileOpenData(note.Name, file);
    int error = FileSystemError;
    uint16_t read = DosOk;
    if (opened == DosOk) {
      // The first byte, as the load will read it: a file that is there but gives an
      // input/output error is not a missing one.
      uint8_t first = 0;
      uint32_t got = 0;
      read = FileRead(file, &first, 1, got);
      error = FileSystemError;
      FileClose(file);
      if (read == DosOk || read == DosShortRead) continue;
    }
    const bool missing = opened != DosOk && FileMissing(opened, error);
    if (!missing) {
      char reason[120];
      GermanFileError(reason, sizeof reason, opened != DosOk ? opened : read, error);
      std::fprintf(stderr, "diagedit: %s l\xC3\xA4sst sich nicht %s: %s; %s\n", note.Name,
                   opened != DosOk ? "\xC3\xB6"
                                     "ffnen"
                                   : "lesen",
                   reason, note.Effect);
      continue;
    }
    // An installed editor names the folder of its installed copies too.
    const char* installed = InstalledDataFolder();
    if (*installed != 0) {
      std::fprintf(stderr, "diagedit: %s fehlt im aktuellen Ordner und in %s; %s\n", note.Name,
                   installed, note.Effect);
    } else {
      std::fprintf(stderr, "diagedit: %s fehlt im aktuellen Ordner; %s\n", note.Name, note.Effect);
    }
  }
}
} // namespace

void StartEditor() {
  InitText();
  InitEventSource();
  InitCursor();
  LoadGlyphs();
  InitDisplay();
  LoadScreenImages();
  ClearBoard();
  PlaceOpenedPosition();
  DrawBoard();
  DrawMenu();
  ActiveHandlers = PieceModeHandlers;
  ShowCursor();
}

void RunEditor() {
  NoteMissingDataFiles();
  StartEditor();
  MainLoop();
  BiosSetVideoMode(VideoModeText);
}
