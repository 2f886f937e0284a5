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
// Calls the entry of ActiveHandlers that the event's kind selects.
void DispatchEvent(Event& ev);
void IgnoreMotion();

// The latest mouse report, written by MouseHandler at interrupt time and taken whole by
// GetEvent. MouseFlags holds the report's condition bits (bit 0 moved, 1 left pressed, 2 left
// released, 3 right pressed, 4 right released) while it is pending, 0 once taken; MouseButtons
// the button state (bit 0 left, 1 right, 2 middle).
extern uint8_t MouseFlags;
extern uint8_t MouseButtons;
// The tick count GetEvent saw last.
extern uint32_t LastTick;

// The mouse driver's user event handler (installed with call mask 31): records the report,
// positions divided by 8 into screen pixels, and does nothing else.
void MouseHandler(uint16_t conditions, uint16_t buttons, uint16_t x, uint16_t y);
// The exit action: hands the exit chain back to the action registered before it and stops the
// driver's calls (call mask 0).
void RemoveMouseHandler();
