// The event source: GetEvent polls the BIOS keyboard, the latest mouse report and the BIOS tick
// count, in that order, and yields one Event per call without ever waiting. The mouse driver
// calls MouseHandler at interrupt time; it only stores the report, one slot that each report
// replaces, and GetEvent interprets it in the main flow of control. A movement runs MotionHook,
// through which the software cursor follows the pointer.
#include "input/events.h"

#include "platform/machine/bios_keyboard.h"
#include "platform/machine/bios_timer.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/runtime.h"

// Condition bits of a mouse report, grouped as GetEvent decides on them.
constexpr uint8_t FlagMoved = 0x01;
constexpr uint8_t FlagPressed = 0x0A;  // left or right pressed
constexpr uint8_t FlagReleased = 0x14; // left or right released
// The conditions the handler asks the driver for: movement, left and right press and release.
constexpr uint16_t EventCallMask = 31;
constexpr uint16_t TickCommand = 100;

HandlerTable ActiveHandlers = {
    {IgnoreEvent, IgnoreEvent, IgnoreEvent, IgnoreEvent, IgnoreEvent, IgnoreEvent, IgnoreEvent}};
void (*MotionHook)() = IgnoreMotion;
uint16_t MouseX = 0, MouseY = 0;
uint8_t MouseFlags = 0;
uint8_t MouseButtons = 0;
uint32_t LastTick = 0;

// The exit action that was registered before RemoveMouseHandler.
static ExitAction PreviousExitProc = nullptr;

void IgnoreEvent(Event&) {}

void DispatchEvent(Event& ev) {
  if (ev.What < 7) ActiveHandlers.Entry[ev.What](ev);
}

void IgnoreMotion() {}

void MouseHandler(uint16_t conditions, uint16_t buttons, uint16_t x, uint16_t y) {
  MouseFlags = uint8_t(conditions);
  MouseButtons = uint8_t(buttons);
  MouseX = uint16_t(x >> 3);
  MouseY = uint16_t(y >> 3);
}

void RemoveMouseHandler() {
  ExitProc = PreviousExitProc;
  MouseSetEventHandler(0, nullptr);
}

void InitEventSource() {
  LastTick = BiosTickCount();
  PreviousExitProc = ExitProc;
  MouseSetEventHandler(EventCallMask, MouseHandler);
  ExitProc = RemoveMouseHandler;
  MotionHook = IgnoreMotion;
}

void GetEvent(Event& ev) {
  ev.What = evNothing;
  ev.KeyCode = 0;
  if (BiosKeyWaiting()) {
    ev.What = evKey;
    ev.KeyCode = BiosReadKey();
    return;
  }

  // The report is taken whole: the driver holds back its call of MouseHandler while interrupts
  // are masked, so the flags, buttons and position below all belong to one report.
  MaskInterrupts();
  uint8_t flags = MouseFlags;
  if (flags & (FlagPressed | FlagReleased | FlagMoved)) {
    MouseFlags = 0;
    ev.Buttons = MouseButtons;
    ev.X = MouseX;
    ev.Y = MouseY;
  }
  UnmaskInterrupts();

  if (flags & FlagPressed) {
    ev.What = evMouseDown;
    return;
  }
  if (flags & FlagReleased) {
    ev.What = evMouseUp;
    return;
  }
  if (flags & FlagMoved) {
    ev.What = (ev.Buttons & MouseLeftButton) ? evMouseDrag : evMouseMove;
    MotionHook();
    return;
  }

  uint32_t ticks = BiosTickCount(); // one 32-bit read
  if (ticks == LastTick) return;
  LastTick = ticks;
  ev.What = evTick;
  ev.Command = TickCommand;
  ev.Ticks = ticks;
}
