// Clocks and sleeping. The counter stands in for the high-resolution
// performance counter; the tick count for the millisecond system clock.
#pragma once

#include <cstddef>
#include <cstdint>

// Monotonic counter and its ticks per second.
uint64_t OsCounter();
uint64_t OsCounterFrequency();
// Milliseconds since an arbitrary start, wrapping like a 32-bit tick count.
uint32_t OsTickCount();
void OsSleep(uint32_t milliseconds);

struct OsLocalTime {
  uint16_t year, month, day, hour, minute, second;  // month and day from 1
};
OsLocalTime OsGetLocalTime();
