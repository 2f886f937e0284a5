// The headless host for tests: a script of key words, mouse reports, close requests and tick
// steps handed out at the keyboard polls in order, with test code run at chosen points in
// between. The picture can be read pixel by pixel and saved as PNG at any step. When the program
// polls after the script has run out, the run fails loudly (a message on standard error and
// abort) instead of spinning.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct ScriptStep {
  enum StepKind : uint8_t { Key, Mouse, Close, Ticks, Idle, Call } Kind;
  uint16_t KeyWord = 0;         // Key
  int16_t X = 0, Y = 0;         // Mouse: screen pixel
  uint8_t Buttons = 0;          // Mouse: button state
  uint32_t TickSteps = 0;       // Ticks: how far the tick count moves
  std::function<void()> Action; // Call: run at once, then the next step follows
};

// Step builders.
ScriptStep ScriptKey(uint16_t keyWord);
ScriptStep ScriptMouse(int x, int y, uint8_t buttons);
ScriptStep ScriptTicks(uint32_t steps);
ScriptStep ScriptClose(); // the window system's close request (close_request.h)
ScriptStep ScriptIdle();  // one poll at which nothing arrives
ScriptStep ScriptCall(std::function<void()> action);

// Installs the headless host with this script. Each poll runs the Call steps that come next and
// then hands out one Key, Mouse, Close, Ticks or Idle step; a Mouse or Close step waits while a
// key is in the buffer. The tick count starts at startTicks and wraps at midnight like the BIOS
// count.
void StartHeadlessHost(std::vector<ScriptStep> script, uint32_t startTicks = 0);
// Appends steps to the running script.
void AppendScript(std::vector<ScriptStep> steps);
// True when every step has been handed out.
bool HeadlessScriptDone();
// How many polls the program made so far.
uint64_t HeadlessPollCount();
// Whether the display is open (mode 12h set and not closed again).
bool HeadlessDisplayOpen();

// Colour number 0..15 of a pixel of the visible page.
uint8_t ScreenPixel(int x, int y);
// Saves the visible page as a 640 x 480 PNG in the default palette.
bool SaveScreenPng(const char* path);
