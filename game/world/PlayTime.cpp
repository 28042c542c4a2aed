/*
 * Counts play time as ticks carried into minutes and hours, for a whole record and for its levels.
 * AddProfilePlayTime hands ticks to AddTicks once for the record and once for the level being
 * played. UpdateBestTime relies on the never-played value comparing as longer than a counted time,
 * since its 255 hours lie above the cap of 254. Level times need the table from AllocLevelTimes;
 * without it they are passed over.
 */
#include "game/world/PlayTime.h"

#include <cmath>
#include <new>

#include "platform/os/Time.h"

namespace {

// The highest time is a fixed point: one more tick carries into minute 61, then hour 255, and
// AddTicks ends here again.
void Saturate(PlayTime* time) {
  time->m_Hours = kMaxPlayHours;
  time->m_Minutes = kMinutesPerHour;
  time->m_Ticks = kTicksPerMinute;
}

}  // namespace

bool IsNeverPlayed(const PlayTime& time) {
  // The negated comparison also catches NaN and infinity, which a test for equality with FLT_MAX
  // would let through.
  return !(time.m_Ticks < FLT_MAX) || (time.m_Minutes == 255 && time.m_Hours == 255);
}

void AddTicks(PlayTime* time, f32 ticks) {
  if (IsNeverPlayed(*time)) *time = {0.0f, 0, 0};
  double t = static_cast<double>(time->m_Ticks) + (std::isfinite(ticks) ? ticks : 0.0);
  // Each carry takes 1800 ticks while more than 1800 remain, so what stays
  // lies in (0, 1800].
  double carries = t > kTicksPerMinute ? std::ceil(t / kTicksPerMinute) - 1.0 : 0.0;
  // With 59 minutes and 1790 ticks, adding 20 gives 1810: one carry, 10 ticks left, and 60
  // minutes, which stay.
  t -= carries * kTicksPerMinute;
  // The division can round down to a whole number when t lies just above a multiple of 1800, which
  // leaves one carry too few.
  if (t > kTicksPerMinute) {
    t -= kTicksPerMinute;
    carries += 1.0;
  }
  const double minutes = time->m_Minutes + carries;
  // Subtracting 1 first keeps a full 60 in the minutes: 61 gives one hour and 1 minute, 120 gives
  // one hour and 60.
  const double hourCarries = minutes > kMinutesPerHour ? std::floor((minutes - 1.0) / kMinutesPerHour) : 0.0;
  const double hours = time->m_Hours + hourCarries;
  if (hours > kMaxPlayHours) {
    Saturate(time);
    return;
  }
  time->m_Ticks = static_cast<f32>(t);
  time->m_Minutes = static_cast<u8>(minutes - hourCarries * kMinutesPerHour);
  time->m_Hours = static_cast<u8>(hours);
}

int ComparePlayTimes(const PlayTime& a, const PlayTime& b) {
  if (a.m_Hours != b.m_Hours) return a.m_Hours < b.m_Hours ? -1 : 1;
  if (a.m_Minutes != b.m_Minutes) return a.m_Minutes < b.m_Minutes ? -1 : 1;
  if (a.m_Ticks < b.m_Ticks) return -1;
  return a.m_Ticks > b.m_Ticks ? 1 : 0;
}

Result AllocLevelTimes(ProfileEntry* entry, u32 count) {
  // The pointer must be null or come from this function, because the old table is deleted before
  // the new one is made.
  FreeLevelTimes(entry);
  if (count == 0) return eOK;
  entry->m_pLevelTimes = new (std::nothrow) PlayTime[count];
  if (!entry->m_pLevelTimes) return eOutOfMemory;
  for (u32 i = 0; i < count; ++i) entry->m_pLevelTimes[i] = kNeverPlayed;
  return eOK;
}

void FreeLevelTimes(ProfileEntry* entry) {
  delete[] entry->m_pLevelTimes;
  entry->m_pLevelTimes = nullptr;
}

void AddProfilePlayTime(ProfileEntry* entry, f32 ticks, i32 level, u32 levelCount) {
  if (!entry) return;
  AddTicks(&entry->m_CurrentTime, ticks);
  if (entry->m_pLevelTimes && level >= 0 && static_cast<u32>(level) < levelCount)
    AddTicks(&entry->m_pLevelTimes[level], ticks);
}

Result UpdateBestTime(ProfileEntry* entry) {
  if (ComparePlayTimes(entry->m_BestTime, entry->m_CurrentTime) < 0) return eFailed;
  entry->m_BestTime = entry->m_CurrentTime;
  return eOK;
}

void CopyProfileTimes(ProfileEntry* destination, const ProfileEntry* source, u32 count) {
  destination->m_bStampValid = source->m_bStampValid;
  destination->m_CurrentTime = source->m_CurrentTime;
  if (!destination->m_pLevelTimes || !source->m_pLevelTimes) return;
  // Values are copied, not the pointer, so each record still owns its table; count must fit both.
  for (u32 i = 0; i < count; ++i) destination->m_pLevelTimes[i] = source->m_pLevelTimes[i];
}

void StampProfileEntry(ProfileEntry* entry) {
  const OsLocalTime now = OsGetLocalTime();
  entry->m_StampYear = now.year;
  entry->m_StampMonth = static_cast<u8>(now.month);
  entry->m_StampDay = static_cast<u8>(now.day);
  entry->m_StampHour = static_cast<u8>(now.hour);
  entry->m_StampMinute = static_cast<u8>(now.minute);
  entry->m_StampSecond = static_cast<u8>(now.second);
  entry->m_bStampValid = 1;
}

void ResetProfileEntry(ProfileEntry* entry, u32 count) {
  entry->m_bUsed = entry->m_bFinished = entry->m_bScoreSent = 0;
  entry->m_CurrentTime = kNeverPlayed;
  if (!entry->m_pLevelTimes) return;
  for (u32 i = 0; i < count; ++i) entry->m_pLevelTimes[i] = kNeverPlayed;
}
