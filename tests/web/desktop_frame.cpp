// The desktop editor's screen after a sequence of keys and mouse reports, for the web page's
// tests: the editor runs under the headless host, its key events turned into key words the way
// the window host turns a window system's events into them, and the screen after the last
// step is saved as a PNG.
//
// Usage: desktop_frame OUT.png STEPS [editor arguments...]
// STEPS holds one step a line:
//   key USAGE LETTER MODS TEXT  a key press: USB HID usage code, the layout's letter (0 for
//                               none, else its character code), the KeyMod bits, and the typed
//                               character as UTF-8 in hexadecimal (- for none)
//   mouse X Y BUTTONS           the pointer at screen pixel X, Y with these buttons down
// The editor arguments are those of diagedit (a position file or --position=TEXT). A position
// that cannot be opened is reported on standard error and the editor starts empty, as the web
// page does.
#include "editor/arguments.h"
#include "editor/editor.h"
#include "editor/opened_position.h"
#include "platform/hosts/headless_host.h"
#include "platform/hosts/key_words.h"
#include "platform/machine/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadSteps(const char* path, std::vector<ScriptStep>& script) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    if (kind == "key") {
      unsigned usage = 0, letter = 0, mods = 0;
      std::string text;
      if (!(words >> usage >> letter >> mods >> text)) return false;
      KeyWordList list = {};
      KeyPressed(uint16_t(usage), char(letter), uint8_t(mods), list);
      if (text != "-") {
        std::string utf8;
        for (size_t k = 0; k + 1 < text.size(); k += 2)
          utf8 += char(std::strtoul(text.substr(k, 2).c_str(), nullptr, 16));
        KeyText(utf8.c_str(), list);
      }
      KeyFlush(list);
      for (int k = 0; k < list.Count; ++k)
        script.push_back(ScriptKey(list.Words[k]));
    } else if (kind == "mouse") {
      int x = 0, y = 0, buttons = 0;
      if (!(words >> x >> y >> buttons)) return false;
      script.push_back(ScriptMouse(x, y, uint8_t(buttons)));
    } else {
      return false;
    }
  }
  return true;
}

const char* OutPath = nullptr;

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: desktop_frame OUT.png STEPS [editor arguments...]\n", stderr);
    return 2;
  }
  OutPath = argv[1];
  std::vector<ScriptStep> script;
  if (!ReadSteps(argv[2], script)) {
    std::fprintf(stderr, "desktop_frame: cannot read the steps in %s\n", argv[2]);
    return 2;
  }
  std::vector<const char*> editorArgs = {"diagedit"};
  for (int k = 3; k < argc; ++k)
    editorArgs.push_back(argv[k]);
  int exitCode = ExitDone;
  OpenCommandLine(int(editorArgs.size()), editorArgs.data(), exitCode); // on failure: empty
  // A few polls without input let the last step take its effect before the picture is taken.
  for (int k = 0; k < 4; ++k)
    script.push_back(ScriptIdle());
  script.push_back(ScriptCall([] {
    bool saved = SaveScreenPng(OutPath);
    std::fflush(stderr);
    std::_Exit(saved ? 0 : 1);
  }));
  InitRuntime();
  StartHeadlessHost(script);
  RunEditor();
  // The sequence ended the editor (quit): the last picture before text mode is gone, as is the
  // page's canvas; say so instead of a picture.
  std::fputs("desktop_frame: the editor ended\n", stderr);
  return 3;
}
