/*
 * Turns the host's pointer and button reports into condition bits and positions in driver units
 * for one registered handler. MouseDriverReport compares a report with the stored state, stores
 * the new one and calls Deliver, which filters by the call mask. While interrupts are masked,
 * Deliver merges the conditions into one held report, which UnmaskInterrupts sends on.
 */
#include "platform/machine/mouse_driver.h"

#include "platform/machine/interrupts.h"

MouseDriverState MouseDriver = {0, 639 * 8, 0, 199 * 8, 8, 16, 0, nullptr, 0, 0, 0, false, 0};

static bool Masked = false;

static void Deliver(uint16_t conditions) {
  uint16_t wanted = conditions & MouseDriver.CallMask;
  if (wanted == 0 || MouseDriver.Handler == nullptr) return;
  if (Masked) {
    // Held until interrupts are allowed; reports that arrive meanwhile are merged into it.
    MouseDriver.Held = true;
    MouseDriver.HeldConditions = uint16_t(MouseDriver.HeldConditions | wanted);
    return;
  }
  // A held report goes out with the position and buttons current at this moment, not those it was
  // held with.
  MouseDriver.Handler(wanted, MouseDriver.Buttons, MouseDriver.PosX, MouseDriver.PosY);
}

void MaskInterrupts() {
  Masked = true;
}

void UnmaskInterrupts() {
  Masked = false;
  if (MouseDriver.Held) {
    uint16_t conditions = MouseDriver.HeldConditions;
    // Cleared before the call, so a report held while the handler runs is not lost afterwards.
    MouseDriver.Held = false;
    MouseDriver.HeldConditions = 0;
    Deliver(conditions);
  }
}

bool InterruptsMasked() {
  return Masked;
}

static int16_t Clamp(int v, int16_t lo, int16_t hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return int16_t(v);
}

// One axis's range, its bounds in either order; the position is moved into it.
static void SetRange(int16_t minimum, int16_t maximum, int16_t& low, int16_t& high,
                     uint16_t& position) {
  if (minimum > maximum) {
    int16_t t = minimum;
    minimum = maximum;
    maximum = t;
  }
  low = minimum;
  high = maximum;
  // Read back as signed, so a position below zero compares correctly. The move raises no
  // MouseMoved; the next report is compared with the new position.
  position = uint16_t(Clamp(int16_t(position), minimum, maximum));
}

void MouseSetHorizontalRange(int16_t minimum, int16_t maximum) {
  SetRange(minimum, maximum, MouseDriver.MinX, MouseDriver.MaxX, MouseDriver.PosX);
}

void MouseSetVerticalRange(int16_t minimum, int16_t maximum) {
  SetRange(minimum, maximum, MouseDriver.MinY, MouseDriver.MaxY, MouseDriver.PosY);
}

void MouseSetMickeyRatio(int16_t horizontal, int16_t vertical) {
  // The pointer follows the host's pointer absolutely, one screen pixel per 8 driver units;
  // the ratio is kept for inspection.
  MouseDriver.MickeysX = horizontal;
  MouseDriver.MickeysY = vertical;
}

void MouseSetEventHandler(uint16_t callMask, MouseEventHandler handler) {
  MouseDriver.CallMask = callMask;
  MouseDriver.Handler = handler;
  // A report held for the former handler is dropped.
  MouseDriver.Held = false;
  MouseDriver.HeldConditions = 0;
}

void MouseDriverReport(int x, int y, uint8_t buttons) {
  uint16_t px = uint16_t(Clamp(x * 8, MouseDriver.MinX, MouseDriver.MaxX));
  uint16_t py = uint16_t(Clamp(y * 8, MouseDriver.MinY, MouseDriver.MaxY));
  uint16_t conditions = 0;
  if (px != MouseDriver.PosX || py != MouseDriver.PosY) conditions |= MouseMoved;
  // Buttons that changed: from 1 to 3, down is 2 and up is 0.
  uint8_t down = uint8_t(buttons & ~MouseDriver.Buttons);
  uint8_t up = uint8_t(MouseDriver.Buttons & ~buttons);
  if (down & MouseLeftButton) conditions |= MouseLeftPressed;
  if (up & MouseLeftButton) conditions |= MouseLeftReleased;
  if (down & MouseRightButton) conditions |= MouseRightPressed;
  if (up & MouseRightButton) conditions |= MouseRightReleased;
  if (down & MouseMiddleButton) conditions |= MouseMiddlePressed;
  if (up & MouseMiddleButton) conditions |= MouseMiddleReleased;
  // Stored before Deliver, which takes the handler's position and buttons from here.
  MouseDriver.PosX = px;
  MouseDriver.PosY = py;
  MouseDriver.Buttons = buttons & 7;
  if (conditions) Deliver(conditions);
}
