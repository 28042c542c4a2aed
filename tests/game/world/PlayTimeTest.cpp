#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "game/world/PlayTime.h"

namespace world_test {
namespace {

struct AddCase {
  PlayTime start;
  f32 ticks;
  PlayTime expected;
};

// The carry into minutes and hours, from the edges of each unit, and the
// values that once made the carry loop or wrap.
TEST(PlayTime, AddTicksCarries) {
  const AddCase cases[] = {
      {{1799, 59, 0}, 2, {1, 60, 0}},          // 60 minutes stay
      {{1, 60, 0}, 1800, {1, 1, 1}},           // the 61st minute carries
      {{1800, 0, 0}, 0, {1800, 0, 0}},         // 1800 itself is not carried
      {{0, 0, 0}, 1800 * 3 + 5, {5, 3, 0}},
      {kNeverPlayed, 10, {10, 0, 0}},          // never played counts from zero
      {{1e30f, 0, 0}, 1, {1800, 60, kMaxPlayHours}},   // ends at once, held at the top
      {{0, 60, kMaxPlayHours}, 1801, {1800, 60, kMaxPlayHours}},
      {{100, 200, 3}, 0, {100, 20, 6}},        // damaged minutes carried, not wrapped
  };
  for (const AddCase& c : cases) {
    PlayTime t = c.start;
    AddTicks(&t, c.ticks);
    EXPECT_FLOAT_EQ(t.m_Ticks, c.expected.m_Ticks) << c.start.m_Ticks << " + " << c.ticks;
    EXPECT_EQ(t.m_Minutes, c.expected.m_Minutes) << c.start.m_Ticks << " + " << c.ticks;
    EXPECT_EQ(t.m_Hours, c.expected.m_Hours) << c.start.m_Ticks << " + " << c.ticks;
  }
  PlayTime t = {NAN, 0, 0};
  AddTicks(&t, 3);
  EXPECT_FLOAT_EQ(t.m_Ticks, 3);
}

TEST(PlayTime, BestTimeAndReset) {
  PlayTime times[2] = {kNeverPlayed, kNeverPlayed};
  ProfileEntry e = {};
  e.m_pLevelTimes = times;
  e.m_BestTime = kNeverPlayed;
  e.m_CurrentTime = {100, 5, 0};
  EXPECT_EQ(UpdateBestTime(&e), eOK);  // never played is the longest time
  EXPECT_EQ(e.m_BestTime.m_Minutes, 5);
  EXPECT_EQ(UpdateBestTime(&e), eOK);  // equal times copy
  e.m_CurrentTime = {0, 6, 0};
  EXPECT_EQ(UpdateBestTime(&e), eFailed);
  EXPECT_EQ(e.m_BestTime.m_Minutes, 5);

  AddProfilePlayTime(&e, 30, 1, 2);
  AddProfilePlayTime(&e, 30, 2, 2);  // no such level: only the current time
  EXPECT_FLOAT_EQ(times[1].m_Ticks, 30);
  EXPECT_TRUE(IsNeverPlayed(times[0]));
  EXPECT_FLOAT_EQ(e.m_CurrentTime.m_Ticks, 60);

  e.m_bUsed = e.m_bFinished = e.m_bStampValid = 1;
  ResetProfileEntry(&e, 2);
  EXPECT_EQ(e.m_bUsed, 0);
  EXPECT_EQ(e.m_bStampValid, 1);
  EXPECT_EQ(e.m_BestTime.m_Minutes, 5);
  EXPECT_TRUE(IsNeverPlayed(e.m_CurrentTime));
  EXPECT_TRUE(IsNeverPlayed(times[1]));
}

}  // namespace
}  // namespace world_test
