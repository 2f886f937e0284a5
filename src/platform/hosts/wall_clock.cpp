// The wall clock as the BIOS tick count; see wall_clock.h.
#include "platform/hosts/wall_clock.h"

#include "platform/machine/bios_timer.h"

#include <cmath>
#include <ctime>

namespace {
double SecondsOfDay() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}
} // namespace

uint32_t WallClockTicks() {
  return TicksForSecondsOfDay(SecondsOfDay());
}

int MsToNextWallTick() {
  double now = SecondsOfDay();
  double next = (std::floor(now * TicksPerSecond) + 1) / TicksPerSecond;
  int ms = int(std::ceil((next - now) * 1000.0)) + 1;
  if (ms < 1) ms = 1;
  if (ms > 60) ms = 60;
  return ms;
}
