/*
 * Samples a drag into a small ring and turns it into a decaying velocity. A press clears the
 * motion and restarts the stopwatch, each move stores its displacement and the time since the
 * event before, and the release averages stored samples into m_Velocity, which Step then hands out
 * frame by frame. Load has to run first, since it reads the threshold and the decay ratio and
 * makes the stopwatch.
 */
#include "game/interface/InertiaPosition.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/UiHostB.h"

CInertiaPosition::CInertiaPosition(SharedInfos* shared, CCounterSource* counter)
    : CComponentBase(shared), m_pCounter(counter) {}

CInertiaPosition::~CInertiaPosition() { delete m_pStopwatch; }

Result CInertiaPosition::Load() {
  const CParam& main = MainParamOf(m_pSharedInfos);
  m_DecayRatio = main.ReadFloat(u"DRAGGING_INERTIA", u"DRAGGING_SPEED_DEC_RATIO", 0.95f);
  m_TestDistance = main.ReadFloat(u"DRAGGING_INERTIA", u"DRAGGING_TEST_REF", 30.0f);
  m_SpeedFactor = 30.0f;
  // A repeated Load replaces the stopwatch instead of leaking the first.
  delete m_pStopwatch;
  m_pStopwatch = new (std::nothrow) CStopwatch(m_pCounter);
  return m_pStopwatch ? eOK : eOutOfMemory;
}

Result CInertiaPosition::Unload() {
  delete m_pStopwatch;
  m_pStopwatch = nullptr;
  return eOK;
}

// Measures against m_Last and the running stopwatch, so callers record before they move m_Last or
// restart the clock. entry must be below kInertiaSamples.
void CInertiaPosition::Record(u32 entry, f32 x, f32 y) {
  const i64 elapsed = m_pStopwatch ? m_pStopwatch->GetElapsedMicroseconds() : 0;
  // A negative reading becomes 0, as the cast to u64 would turn it into a huge time.
  m_Samples[entry] = {static_cast<u64>(std::max<i64>(elapsed, 0)), x - m_Last[0], y - m_Last[1]};
}

Result CInertiaPosition::OnPointerDown(f32 x, f32 y) {
  Stop();
  m_Last[0] = x;
  m_Last[1] = y;
  m_SampleCount = 0;
  if (m_pStopwatch) m_pStopwatch->Start();
  return eFailed;
}

Result CInertiaPosition::OnPointerMove(f32 x, f32 y) {
  Stop();
  Record(m_SampleCount % kInertiaSamples, x, y);
  // Past two full rings the count steps back by one ring: the next entry
  // stays the same and the ring stays full, where an 8-bit count would wrap
  // to 0 after 256 moves and lose the drag.
  ++m_SampleCount;
  if (m_SampleCount >= 2 * kInertiaSamples) m_SampleCount -= kInertiaSamples;
  m_Last[0] = x;
  m_Last[1] = y;
  if (m_pStopwatch) m_pStopwatch->Start();
  return eFailed;
}

Result CInertiaPosition::OnPointerUp(f32 x, f32 y) {
  if (m_SampleCount == 0) {
    Record(0, x, y);
    m_SampleCount = 1;
  }
  const u32 n = std::min<u32>(m_SampleCount, kInertiaSamples);
  // A press with no move or a single one has too little to average and leaves the velocity at 0.
  if (n <= 1) return eFailed;
  f32 dx = 0, dy = 0;
  u64 microseconds = 0;
  for (u32 i = 0; i + 1 < n; ++i) {
    dx += m_Samples[i].m_Dx;
    dy += m_Samples[i].m_Dy;
    microseconds += m_Samples[i].m_Microseconds;
  }
  dx /= static_cast<f32>(n - 1);
  dy /= static_cast<f32>(n - 1);
  const u32 interval = static_cast<u32>(microseconds / (n - 1));
  if (std::hypot(dx, dy) > m_TestDistance) {
    const f32 scale = static_cast<f32>(interval) * 0.000001f * m_SpeedFactor;
    m_Velocity[0] = dx * scale;
    m_Velocity[1] = dy * scale;
  }
  return eFailed;
}

void CInertiaPosition::Step(CVector3* out) {
  if (m_Velocity[0] == 0.0f && m_Velocity[1] == 0.0f) {
    *out = {0.0f, 0.0f, 0.0f};
    return;
  }
  const f32 f = static_cast<f32>(m_pSharedInfos->m_FrameFactor);
  *out = {m_Velocity[0] * f, m_Velocity[1] * f, 0.0f};
  // With a ratio of 0.95 and a frame factor of 1, a velocity of 10 hands out 10, 9.5, then 9.025.
  m_Velocity[0] *= m_DecayRatio;
  m_Velocity[1] *= m_DecayRatio;
}

void CInertiaPosition::Stop() {
  m_Velocity[0] = 0.0f;
  m_Velocity[1] = 0.0f;
}
