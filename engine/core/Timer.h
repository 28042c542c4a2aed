// Time measurement: the frame timer that turns the high-resolution counter
// into the frame factor of SharedInfos (owned by the world from Load to
// Unload), and the microsecond stopwatch of the drag inertia. Both read the
// counter through CCounterSource so that tests can drive the clock.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;

// The high-resolution counter. Each read reports false when the machine has
// no such counter.
class CCounterSource {
 public:
  virtual ~CCounterSource() = default;
  virtual bool ReadCounter(i64* value) = 0;     // ticks since an arbitrary start
  virtual bool ReadFrequency(i64* value) = 0;   // ticks per second
};

// The system's monotonic counter; lives for the whole process.
CCounterSource* SystemCounter();

class CTimerFactor : public CObjectBase {
 public:
  explicit CTimerFactor(SharedInfos* shared, CCounterSource* counter = SystemCounter());

  // eFailed when the counter or its frequency cannot be read.
  Result Start();
  // Measures the frame since the last tick into m_FrameFactor, and
  // m_FramesPerSecond when the frame had any length.
  Result Tick();

 private:
  SharedInfos* m_pSharedInfos;
  CCounterSource* m_pCounter;
  i64 m_Frequency = 0;   // ticks per second; 0 until Start succeeds
  i64 m_LastTick = 0;    // counter at the last tick
};

class CStopwatch : public CObjectBase {
 public:
  explicit CStopwatch(CCounterSource* counter = SystemCounter());

  void Start();
  // Microseconds since Start (since counter 0 before any Start).
  i64 GetElapsedMicroseconds();

 private:
  CCounterSource* m_pCounter;
  i64 m_TicksPerMicrosecond;   // 0 for a counter slower than 1 MHz
  i64 m_Frequency;             // ticks per second, for such a slow counter
  i64 m_Start = 0;
  i64 m_LastReading = 0;
};
