// The BIOS timer tick count: read from the host, and derived from a time of day for hosts that
// follow the wall clock.
#include "platform/machine/bios_timer.h"

#include "platform/hosts/host.h"

#include <cmath>

uint32_t BiosTickCount() {
  return Host.ReadTicks();
}

uint32_t TicksForSecondsOfDay(double seconds) {
  // The BIOS count wraps after 1,573,040 ticks, a little before the wall clock's midnight
  // (86,400 s would be 1,573,042.2 ticks). Spreading the day evenly over the count's own day
  // (1.4 millionths slower) makes the count reach 0 exactly once, at midnight, instead of
  // wrapping early and then stepping back from 2 to 0 when the clock's day ends.
  if (!(seconds > 0)) return 0;
  seconds = std::fmod(seconds, 86400.0);
  uint32_t ticks = uint32_t(seconds * (double(TicksPerDay) / 86400.0));
  return ticks < TicksPerDay ? ticks : TicksPerDay - 1;
}
