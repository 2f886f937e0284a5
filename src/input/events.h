// The event source: keyboard, mouse driver reports and timer ticks turned into one stream of
// Event records by GetEvent, which never waits. Also owns ActiveHandlers, the handler table the
// editor dispatches through.
#pragma once
#include <cstdint>

enum : uint16_t {
  evNothing = 0,
  evKey = 1,
  evMouseDown = 2,
  evMouseMove = 3,
  evMouseDrag = 4,
  evMouseUp = 5,
  evTick = 6,
};

struct Event {
  uint16_t What;
  union {
    uint16_t KeyCode; // evKey: scan code high byte, character low byte
    struct {          // mouse events
      uint8_t Buttons;
      uint16_t X, Y;
    };
    struct { // evTick
      uint16_t Command;
      uint32_t Ticks;
    };
  };
};

using EventHandler = void (*)(Event& ev);
struct HandlerTable {
  EventHandler Entry[7];
};

extern HandlerTable ActiveHandlers; // all IgnoreEvent at start
extern void (*MotionHook)();        // initially IgnoreMotion
extern uint16_t MouseX, MouseY;     // latest pointer position in screen pixels

void InitEventSource();
void GetEvent(Event& ev);
void IgnoreEvent(Event& ev);
void IgnoreMotion();
