// Mouse driver, interrupt 33h, as far as the editor uses it: the coordinate ranges, the mickey
// ratio, and the user event handler with its call mask. The host reports where the pointer is
// on the screen and which buttons are down; the driver turns that into condition bits and
// positions in its own units (8 per screen pixel with the ratio the editor sets).
#pragma once
#include <cstdint>

// Condition bits of a report.
enum : uint16_t {
  MouseMoved = 0x01,
  MouseLeftPressed = 0x02,
  MouseLeftReleased = 0x04,
  MouseRightPressed = 0x08,
  MouseRightReleased = 0x10,
  MouseMiddlePressed = 0x20,
  MouseMiddleReleased = 0x40,
};
// Button state bits.
enum : uint8_t { MouseLeftButton = 1, MouseRightButton = 2, MouseMiddleButton = 4 };

// The user event handler: condition bits (AX), button state (BX), horizontal (CX) and vertical
// (DX) position in driver units.
using MouseEventHandler = void (*)(uint16_t conditions, uint16_t buttons, uint16_t x, uint16_t y);

void MouseSetHorizontalRange(int16_t minimum, int16_t maximum);          // function 07h
void MouseSetVerticalRange(int16_t minimum, int16_t maximum);            // function 08h
void MouseSetMickeyRatio(int16_t horizontal, int16_t vertical);          // function 0Fh
void MouseSetEventHandler(uint16_t callMask, MouseEventHandler handler); // function 0Ch

// Host side: the pointer is at screen pixel (x, y) with these buttons down. Calls the handler
// at once (or when interrupts are allowed again) with the conditions that changed, limited to
// the call mask; nothing when no condition of the mask occurred.
void MouseDriverReport(int x, int y, uint8_t buttons);

// Driver state, readable for tests.
struct MouseDriverState {
  int16_t MinX, MaxX, MinY, MaxY;
  int16_t MickeysX, MickeysY;
  uint16_t CallMask;
  MouseEventHandler Handler;
  uint16_t PosX, PosY; // driver units
  uint8_t Buttons;
  bool Held; // a report waits for interrupts to be allowed
  uint16_t HeldConditions;
};
extern MouseDriverState MouseDriver;
