// Start-up and end of the editor: the units' own start-up steps in their required order (text,
// event source, cursor, glyphs), then the display, the screen images, the empty board (with
// the position of the command line put on it, when there is one), the menu, the first mode
// table, the pointer and the main loop; at the end the 80 x 25 text mode.
// A missing data file is noted on standard error (an installed editor names the folder of its
// installed copies too); the editor runs on with blank images. A data
// file name that holds anything but a regular file counts as missing.
#include "editor/editor.h"

#include "editor/board_view.h"
#include "editor/editor_state.h"
#include "editor/main_loop.h"
#include "editor/menu_view.h"
#include "editor/opened_position.h"
#include "export/images.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "input/cursor.h"
#include "input/events.h"
#include "platform/bios_video.h"
#include "platform/dos_files.h"

#include <cstdio>

namespace {
struct DataFileNote {
  const char* Name;
  const char* Effect;
};

constexpr DataFileNote DataFiles[3] = {
    {"small.bit", "Brett und Palette ohne Bilder"},
    {"pieces.bit", "Speichern nicht m\xC3\xB6glich"},
    {"bigfont.fon", "gespeicherte Diagramme ohne Zeichen"},
};

void NoteMissingDataFiles() {
  for (const DataFileNote& note : DataFiles) {
    DosFile file;
    if (FileOpenData(note.Name, file) == DosOk) {
      FileClose(file);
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
