#include "platform/bios_timer.h"

#include "platform/host.h"

uint32_t BiosTickCount() { return Host.ReadTicks(); }

uint32_t TicksForSecondsOfDay(double seconds) {
  if (seconds < 0) seconds = 0;
  uint32_t ticks = uint32_t(seconds * TicksPerSecond);
  return ticks >= TicksPerDay ? ticks - TicksPerDay : ticks;
}
