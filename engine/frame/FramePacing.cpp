#include "engine/frame/FramePacing.h"

#include "engine/core/SharedInfos.h"
#include "platform/os/Time.h"
#include "platform/win/Display.h"

namespace {

constexpr uint32_t kDefaultRefreshHz = 60;

uint64_t NowMicroseconds() {
  const uint64_t frequency = OsCounterFrequency();
  const uint64_t ticks = OsCounter();
  return ticks / frequency * 1000000u + ticks % frequency * 1000000u / frequency;
}

}  // namespace

uint32_t CFramePacer::WaitAfterFrame(bool paced, uint64_t nowUs, uint32_t refreshHz) {
  if (m_SleepMs) return m_SleepMs;
  if (!paced) {
    m_DueUs = 0;
    return 0;
  }
  const uint64_t period = 1000000u / (refreshHz ? refreshHz : kDefaultRefreshHz);
  // The first paced frame, or one a whole period late: the clock starts
  // again from now rather than letting frames run back to back to catch up.
  if (m_DueUs == 0 || nowUs >= m_DueUs + period) m_DueUs = nowUs;
  m_DueUs += period;
  return m_DueUs > nowUs ? static_cast<uint32_t>((m_DueUs - nowUs) / 1000u) : 0;
}

void CFramePacer::AfterFrame(const SharedInfos* shared) {
  const bool paced = !m_SleepMs && shared && (shared->m_bVSyncRefused || shared->m_Iconic);
  if (paced && !m_bRefreshRead) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) && (mode.dmFields & DM_DISPLAYFREQUENCY))
      m_RefreshHz = mode.dmDisplayFrequency;
    m_bRefreshRead = true;
  }
  const uint32_t wait = WaitAfterFrame(paced, paced ? NowMicroseconds() : 0, m_RefreshHz);
  if (wait) OsSleep(wait);
}
