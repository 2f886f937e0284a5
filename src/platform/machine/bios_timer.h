// BIOS timer tick count at 0040:006Ch: 1,193,182 / 65,536 ticks a second since midnight, back
// to 0 after 1,573,040 ticks (0x1800B0, a whole day).
#pragma once
#include <cstdint>

constexpr uint32_t TicksPerDay = 0x1800B0;
constexpr double TicksPerSecond = 1193182.0 / 65536.0;

// The current count, read as one 32-bit value.
uint32_t BiosTickCount();

// The count for a time of day given in seconds since midnight.
uint32_t TicksForSecondsOfDay(double seconds);
