// The web host: the VGA picture in the page's canvas, the page's key and mouse events as the
// BIOS keyboard buffer and the mouse driver, the wall clock as the BIOS tick count.
//
// The editor's main loop blocks as it does everywhere: it polls the keyboard again and again.
// In the browser the program must give the page back its thread to receive events and show
// pictures; the poll does that by sleeping (emscripten's Asyncify keeps the program's stack
// meanwhile) when nothing happens, exactly where the window host would wait for the window
// system. The page's event handlers run during such a sleep: they translate the events into
// key words and mouse states in the input queue and wake the program at once. As in the window
// host, a poll hands out at most one queued item and a changed picture is shown at most every
// 16 ms.
#include "platform/hosts/web/web_host.h"

#include "platform/hosts/host.h"
#include "platform/hosts/input_queue.h"
#include "platform/hosts/key_words.h"
#include "platform/hosts/program_host.h"
#include "platform/hosts/wall_clock.h"
#include "platform/machine/bios_keyboard.h"
#include "platform/machine/vga.h"
#include "text/cp437.h"
#include "text/utf8.h"

#include <cstdint>
#include <cstdio>
#include <emscripten.h>
#include <string>
#include <vector>

// The page's side (web/web_host_library.js).
extern "C" {
// Sleeps up to ms milliseconds; the page wakes the program earlier when an event arrives.
void WebHostWait(int ms);
// Shows 640 x 480 pixels of RGBA bytes.
void WebHostShow(const uint8_t* rgba);
// The display opened (1) or closed (0).
void WebHostDisplay(int open);
// A tick count the page holds the clock at, or -1 for the wall clock.
int WebHostFixedTicks();
// The program saved the file name (UTF-8): its size bytes, for the page to download.
void WebHostSaved(const char* name, const uint8_t* bytes, int size);
// Sleeps while the page draws the board of the position text in a print format (its print
// module, loaded on the first call); the drawing's size in bytes, or -1 when it failed (the
// page says why).
int WebHostPrint(const char* positionText, int format);
// Copies the bytes of the latest drawing to bytes, which holds its size.
void WebHostTakePrint(uint8_t* bytes);
}

namespace {

constexpr double PresentIntervalMs = 16;
// The longest the program keeps the page's thread while it is busy: then it sleeps for no time,
// so that the page stays responsive and shows its latest picture.
constexpr double BusySliceMs = 50;

struct WebHostState {
  bool Open;
  InputQueue Queue;
  uint8_t Buttons;  // buttons down after the last queued mouse state
  int16_t X, Y;     // pointer pixel of the last queued mouse state
  double LastShown; // emscripten_get_now at the last present
  double LastSlept; // emscripten_get_now at the end of the last sleep
  bool Arrived;     // events arrived since the last poll
  int QuietPolls;   // polls in a row in which nothing happened
};
WebHostState Web;
uint32_t Frame[VgaWidth * VgaHeight]; // the picture, then the same as RGBA bytes

void Present() {
  Vga.Dirty = false;
  VgaConvertFrame(Frame);
  // 0x00RRGGBB to the bytes R, G, B, 255 as a little-endian word.
  for (uint32_t& pixel : Frame)
    pixel = 0xFF000000u | (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu);
  WebHostShow(reinterpret_cast<const uint8_t*>(Frame));
  Web.LastShown = emscripten_get_now();
}

void Sleep(int ms) {
  WebHostWait(ms);
  Web.LastSlept = emscripten_get_now();
}

uint32_t ReadTicks() {
  int fixed = WebHostFixedTicks();
  if (fixed >= 0) return uint32_t(fixed);
  return WallClockTicks();
}

void OpenDisplay() {
  Web.Open = true;
  Web.Queue.Head = Web.Queue.Count = 0;
  Web.Buttons = 0;
  Web.QuietPolls = 0;
  WebHostDisplay(1);
  Present();
}

void CloseDisplay() {
  if (!Web.Open) return;
  Web.Open = false;
  Web.Queue.Count = 0;
  WebHostDisplay(0);
}

void Poll() {
  if (!Web.Open) {
    // Text mode has no input source; a program polling there only needs to not spin hot.
    if (++Web.QuietPolls >= 2) Sleep(MsToNextWallTick());
    return;
  }
  bool busy = Web.Arrived;
  Web.Arrived = false;
  if (Vga.Dirty && emscripten_get_now() - Web.LastShown >= PresentIntervalMs) {
    Present();
    busy = true;
  }
  if (HandOutInput(Web.Queue)) busy = true;
  if (Web.Queue.Count > 0 || KeyboardHasKey()) busy = true;
  if (busy) {
    Web.QuietPolls = 0;
    if (emscripten_get_now() - Web.LastSlept >= BusySliceMs) Sleep(0);
    return;
  }
  if (++Web.QuietPolls < 2) return;
  int wait = MsToNextWallTick();
  if (Vga.Dirty) {
    int untilShown = int(PresentIntervalMs - (emscripten_get_now() - Web.LastShown)) + 1;
    if (untilShown < wait) wait = untilShown;
  }
  Sleep(wait < 0 ? 0 : wait);
}

void QueueMouse(InputKind kind) {
  QueueInput(Web.Queue, {kind, 0, Web.X, Web.Y, Web.Buttons});
  Web.Arrived = true;
}

int16_t Clamp(int v, int extent) {
  return int16_t(v < 0 ? 0 : v > extent - 1 ? extent - 1 : v);
}

} // namespace

namespace {

// A saved file goes to the page whole, read back from the program's in-memory folder.
void HandSavedFile(const char* name) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return;
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0)
    bytes.insert(bytes.end(), block, block + got);
  std::fclose(file);
  WebHostSaved(name, bytes.data(), int(bytes.size()));
}

// A page saves by handing the file to the browser's downloads, which take a name and no folder:
// an empty name, one that is only an extension, and one with a folder in it are refused.
const char* RefuseSaveName(const uint8_t* name) {
  static std::string why;
  const int length = name[0];
  std::string shown;
  bool folder = false;
  for (int i = 1; i <= length; ++i) {
    AppendUtf8(shown, Cp437ToUnicode[name[i]]);
    if (name[i] == '/' || name[i] == '\\' || name[i] == ':') folder = true;
  }
  if (length == 0 || name[1] == '.') {
    why = "diagedit: \"" + shown +
          "\" nicht gespeichert: der Dateiname fehlt (zum Beispiel "
          "aufgabe.pdf)";
  } else if (folder) {
    why = "diagedit: \"" + shown +
          "\" nicht gespeichert: die Seite speichert als Download "
          "in den Download-Ordner des Browsers; bitte nur einen Dateinamen ohne Ordner eingeben";
  } else if (name[length] == '.' || name[length] == ' ') {
    why = "diagedit: \"" + shown +
          "\" nicht gespeichert: der Name endet mit einem Punkt oder "
          "Leerzeichen";
  } else {
    return nullptr;
  }
  return why.c_str();
}

bool DrawPrint(const char* positionText, int format, std::vector<uint8_t>& bytes) {
  const int size = WebHostPrint(positionText, format);
  if (size < 0) return false;
  bytes.resize(size_t(size));
  WebHostTakePrint(bytes.data());
  return true;
}

} // namespace

void StartWebHost() {
  Host = {OpenDisplay, CloseDisplay, Poll, ReadTicks};
  Host.FileSaved = HandSavedFile;
  Host.SaveNameRefusal = RefuseSaveName;
  Host.DrawPrint = DrawPrint;
}

// A page shows a start's message beside the canvas; there is no shell to take an exit code.
const bool HostEndsOnStartError = false;

namespace {
ProgramAnswers Answers; // what the page's copy button and benchmark ask the program
} // namespace

void StartProgramHost(const ProgramAnswers& answers) {
  Answers = answers;
  StartWebHost();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* WebPositionText() {
  return Answers.PositionText != nullptr ? Answers.PositionText() : "";
}

EMSCRIPTEN_KEEPALIVE int WebUnsaved() {
  return Answers.Unsaved != nullptr && Answers.Unsaved() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void WebMarkUnsaved() {
  if (Answers.MarkUnsaved != nullptr) Answers.MarkUnsaved();
}

EMSCRIPTEN_KEEPALIVE int WebOpenFailed() {
  return Answers.OpenFailed ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double WebTimeFullRedraws(int count) {
  return Answers.TimeFullRedraws != nullptr ? Answers.TimeFullRedraws(count) : -1;
}

EMSCRIPTEN_KEEPALIVE void WebKeyDown(int usage, int letter, int mods, int text) {
  if (!Web.Open) return;
  KeyWordList words = {};
  char layoutLetter = char(letter >= 'a' && letter <= 'z' ? letter : 0);
  KeyDownWithText(uint16_t(usage), layoutLetter, uint8_t(mods), uint32_t(text), words);
  QueueKeys(Web.Queue, words);
  Web.Arrived = true;
}

EMSCRIPTEN_KEEPALIVE void WebMouse(int x, int y, int buttons) {
  if (!Web.Open) return;
  uint8_t b = uint8_t(buttons & 7);
  bool pressed = b != Web.Buttons;
  Web.X = Clamp(x, VgaWidth);
  Web.Y = Clamp(y, VgaHeight);
  Web.Buttons = b;
  QueueMouse(pressed ? InputButtons : InputMove);
}

EMSCRIPTEN_KEEPALIVE void WebFocusLost() {
  if (!Web.Open || Web.Buttons == 0) return;
  Web.Buttons = 0;
  QueueMouse(InputButtons);
}

EMSCRIPTEN_KEEPALIVE int WebIdle() {
  bool waiting = !Web.Open || (Web.Queue.Count == 0 && !KeyboardHasKey() && !Vga.Dirty);
  return waiting && Web.QuietPolls >= 2 ? 1 : 0;
}

} // extern "C"
