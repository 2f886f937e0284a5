// The host a program runs on, chosen when it is linked: the window host on the desktop
// (window_host.cpp) or the web host in a browser page (web_host.cpp). The program's entry starts
// it through StartProgramHost and names neither.
#pragma once

// What a host may ask of the running program: the board's position text (a page's copy
// button and its storage), the milliseconds of one full redraw, the average of count (a page's
// benchmark), and whether there is work a page must not throw away.
// A host without use for them ignores them.
struct ProgramAnswers {
  const char* (*PositionText)() = nullptr;
  double (*TimeFullRedraws)(int count) = nullptr;
  // Whether the board has changes that no save has kept, and counting it so from now on (a
  // board a page brought back from its storage was never saved).
  bool (*Unsaved)() = nullptr;
  void (*MarkUnsaved)() = nullptr;
  // The command line named a position that could not be opened: the program started empty.
  bool OpenFailed = false;
};

// Installs the linked host; the display opens when the program sets its video mode.
void StartProgramHost(const ProgramAnswers& answers);

// Whether a command line that cannot be opened ends the program with its exit code (a shell
// is there to take it), or the program goes on with the empty board (a page, which shows the
// message beside the canvas instead).
extern const bool HostEndsOnStartError;
