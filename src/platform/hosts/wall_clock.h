// The wall clock as the BIOS tick count, for the hosts that run in real time (the window and
// the web page): the local time of day turned into ticks since midnight.
#pragma once
#include <cstdint>

// The tick count of the local time of day now.
uint32_t WallClockTicks();
// Milliseconds until the tick count changes next, with 1 ms to spare; 1 to 60.
int MsToNextWallTick();
