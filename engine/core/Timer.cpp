#include "engine/core/Timer.h"

#include "engine/core/SharedInfos.h"
#include "platform/os/Time.h"

namespace {

class CSystemCounter : public CCounterSource {
 public:
  bool ReadCounter(i64* value) override {
    *value = static_cast<i64>(OsCounter());
    return true;
  }
  bool ReadFrequency(i64* value) override {
    *value = static_cast<i64>(OsCounterFrequency());
    return *value > 0;
  }
};

constexpr i64 kMicrosecondsPerSecond = 1000000;

}  // namespace

CCounterSource* SystemCounter() {
  static CSystemCounter counter;
  return &counter;
}

CTimerFactor::CTimerFactor(SharedInfos* shared, CCounterSource* counter)
    : m_pSharedInfos(shared), m_pCounter(counter) {}

Result CTimerFactor::Start() {
  i64 now = 0;
  i64 frequency = 0;
  if (!m_pCounter->ReadCounter(&now) || !m_pCounter->ReadFrequency(&frequency) || frequency <= 0) return eFailed;
  m_LastTick = now;
  m_Frequency = frequency;
  return eOK;
}

Result CTimerFactor::Tick() {
  i64 now = m_LastTick;
  m_pCounter->ReadCounter(&now);
  // A counter that went backwards (or a tick before Start) counts as a frame
  // of no length: measuring from counter 0 instead would hand every speed in
  // the game a factor of hours.
  f64 factor = 0.0;
  if (now >= m_LastTick && m_Frequency > 0)
    factor = static_cast<f64>(now - m_LastTick) * 30.0 / static_cast<f64>(m_Frequency);
  m_pSharedInfos->m_FrameFactor = factor;
  if (factor != 0.0) m_pSharedInfos->m_FramesPerSecond = 30.0 / factor;
  m_LastTick = now;
  return eOK;
}

CStopwatch::CStopwatch(CCounterSource* counter) : m_pCounter(counter) {
  i64 frequency = 0;
  if (!m_pCounter->ReadFrequency(&frequency) || frequency < 0) frequency = 0;
  m_Frequency = frequency;
  m_TicksPerMicrosecond = frequency / kMicrosecondsPerSecond;
}

void CStopwatch::Start() {
  i64 now = 0;
  if (m_pCounter->ReadCounter(&now)) m_Start = now;
}

i64 CStopwatch::GetElapsedMicroseconds() {
  i64 now = m_LastReading;
  m_pCounter->ReadCounter(&now);
  m_LastReading = now;
  // Backwards: nothing elapsed, for the same reason as the frame timer.
  if (now < m_Start) return 0;
  const i64 elapsed = now - m_Start;
  if (m_TicksPerMicrosecond > 0) return elapsed / m_TicksPerMicrosecond;
  // A counter slower than 1 MHz has no whole ticks per microsecond: scale
  // by its frequency instead, in two steps so the product cannot overflow.
  if (m_Frequency == 0) return 0;
  return elapsed / m_Frequency * kMicrosecondsPerSecond + elapsed % m_Frequency * kMicrosecondsPerSecond / m_Frequency;
}
