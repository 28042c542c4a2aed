// Play times of the profile records: ticks of 1/30 s carried into minutes
// and hours, the never-played value, and the record operations the game
// flow calls (best time, copy, completion stamp, reset). The level-time
// tables belong to their record and are made and freed here.
#pragma once

#include <cfloat>

#include "engine/core/Result.h"
#include "game/world/GameData.h"

inline constexpr f32 kTicksPerMinute = 1800.0f;
inline constexpr u8 kMinutesPerHour = 60;
// A time that reaches this many hours stays there (the bytes never wrap).
inline constexpr u8 kMaxPlayHours = 254;
inline constexpr PlayTime kNeverPlayed = {FLT_MAX, 255, 255};

// Never played: the marker, or ticks that are no number below FLT_MAX.
bool IsNeverPlayed(const PlayTime& time);
// Adds ticks and carries: ticks above 1800 become minutes, minutes above 60
// hours (60 itself stays). A never-played time counts from zero. The carry
// is computed, not looped, so a huge or damaged value ends at once.
void AddTicks(PlayTime* time, f32 ticks);
// Negative when a is shorter than b, 0 when equal, positive when longer:
// by hours, then minutes, then ticks.
int ComparePlayTimes(const PlayTime& a, const PlayTime& b);

// A table of count never-played times for the record (the old one freed).
Result AllocLevelTimes(ProfileEntry* entry, u32 count);
void FreeLevelTimes(ProfileEntry* entry);

// Adds ticks to the record's current time and to the time of level (when
// it names a level of the table).
void AddProfilePlayTime(ProfileEntry* entry, f32 ticks, i32 level, u32 levelCount);
// eFailed (nothing changed) when the best time is shorter than the current
// one; otherwise best := current.
Result UpdateBestTime(ProfileEntry* entry);
// The stamp-valid flag, the current time and the first count level times.
void CopyProfileTimes(ProfileEntry* destination, const ProfileEntry* source, u32 count);
// The local date and time into the stamp; stamp valid.
void StampProfileEntry(ProfileEntry* entry);
// Not used, not finished, score not sent; current and level times never
// played. The best time and the stamp stay.
void ResetProfileEntry(ProfileEntry* entry, u32 count);
