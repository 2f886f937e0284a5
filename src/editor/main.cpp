// Program entry: the command line and the position it names, read before anything else so
// that a mistake ends the program with a message and exit code 2 before a window opens (where
// the host has no shell to return to, the editor starts with the empty board instead); then
// the run-time, the host the program was linked with and the editor.
#include "editor/arguments.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/opened_position.h"
#include "editor/redraw_timing.h"
#include "platform/hosts/program_host.h"
#include "platform/machine/runtime.h"
#include "position/position_text.h"

#include <string>

namespace {

// The board in Fairy FEN, kept until the next call.
const char* BoardPositionText() {
  static std::string text;
  text = WriteFairyFen(Diagram);
  return text.c_str();
}

bool BoardUnsaved() {
  return Editor.Saved == 0;
}

void MarkBoardUnsaved() {
  Editor.Saved = 0;
}

} // namespace

int main(int argc, char** argv) {
  int exitCode = ExitDone;
  const bool opened = OpenCommandLine(argc, argv, exitCode);
  if (!opened && HostEndsOnStartError) return exitCode;
  InitRuntime();
  ProgramAnswers answers;
  answers.PositionText = BoardPositionText;
  answers.TimeFullRedraws = TimeFullRedraws;
  answers.Unsaved = BoardUnsaved;
  answers.MarkUnsaved = MarkBoardUnsaved;
  answers.OpenFailed = !opened;
  StartProgramHost(answers);
  RunEditor();
  Halt(0);
}
