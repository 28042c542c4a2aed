/*
 * Reads time from POSIX clocks: the millisecond tick is derived from the nanosecond counter, so
 * both advance together, while local time comes from the wall clock.
 */
#include "platform/os/Time.h"

#include <ctime>
#include <time.h>

uint64_t OsCounter() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t OsCounterFrequency() { return 1000000000ull; }

// The cast drops the high bits, so the value returns to 0 after 2^32 ms, about 49.7 days.
uint32_t OsTickCount() { return static_cast<uint32_t>(OsCounter() / 1000000ull); }

void OsSleep(uint32_t milliseconds) {
  timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // A signal ends nanosleep early with the unslept time written back to ts, so the loop sleeps
  // just the rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

OsLocalTime OsGetLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {static_cast<uint16_t>(tm.tm_year + 1900), static_cast<uint16_t>(tm.tm_mon + 1), static_cast<uint16_t>(tm.tm_mday),
          static_cast<uint16_t>(tm.tm_hour), static_cast<uint16_t>(tm.tm_min), static_cast<uint16_t>(tm.tm_sec)};
}
