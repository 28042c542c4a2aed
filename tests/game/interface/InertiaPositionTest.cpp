/*
 * Checks the scroll that goes on after a drag is let go. Moves between press and release are kept
 * as samples of distance and time, the release turns them into a velocity, and each Step hands out
 * that velocity and then slows it. Time comes from a counter the test moves by hand, so the
 * results do not depend on the speed of the machine. The pointer methods return eFailed, leaving
 * the event to others.
 */
#include "game/interface/InertiaPosition.h"

#include <cmath>

#include "tests/game/interface/UiFixture.h"

namespace {

using ui_test::UiFixture;

// A counter of one tick per microsecond that the test moves.
class FakeCounter : public CCounterSource {
 public:
  bool ReadCounter(i64* value) override {
    *value = m_Now;
    return true;
  }
  bool ReadFrequency(i64* value) override {
    *value = 1000000;
    return true;
  }
  i64 m_Now = 1000;
};

// clock is declared before inertia, which takes its address: it is built first and destroyed last.
struct InertiaTest : UiFixture {
  FakeCounter clock;
  CInertiaPosition inertia{s, &clock};
  InertiaTest() { EXPECT_EQ(inertia.Load(), eOK); }
  ~InertiaTest() override { inertia.Unload(); }

  // A drag from (x, y) in moves of (dx, dy), one every interval microseconds.
  void Drag(int moves, f32 dx, f32 dy, i64 interval, f32 x = 100, f32 y = 100) {
    EXPECT_EQ(inertia.OnPointerDown(x, y), eFailed);
    for (int i = 1; i <= moves; ++i) {
      // Time has to move before the event, so that each sample spans one whole interval.
      clock.m_Now += interval;
      EXPECT_EQ(inertia.OnPointerMove(x + i * dx, y + i * dy), eFailed);
    }
    EXPECT_EQ(inertia.OnPointerUp(x + moves * dx, y + moves * dy), eFailed);
  }
  CVector3 Step() {
    // Starts at -1 so that a component Step fails to write shows up.
    CVector3 out{-1, -1, -1};
    inertia.Step(&out);
    return out;
  }
};

TEST_F(InertiaTest, LoadTakesTheBuiltInText) {
  EXPECT_FLOAT_EQ(inertia.m_DecayRatio, 0.95f);
  EXPECT_FLOAT_EQ(inertia.m_TestDistance, 25.0f);
  EXPECT_FLOAT_EQ(inertia.m_SpeedFactor, 30.0f);
  EXPECT_NE(inertia.m_pStopwatch, nullptr);
}

TEST_F(InertiaTest, ReleaseTurnsFastDragsIntoAVelocity) {
  // The factor 0.99999 is 30 x 0.033333 seconds. A move of exactly 25 is not longer than the test
  // distance, while (20, 20) has a length of 28.3 and is. A byte counting the moves would read 0
  // after 256 and 1 after 513, too few for any inertia. One object runs all rows, so each press
  // has to drop the samples before it.
  const struct {
    const char* name;
    int moves;
    f32 dx, dy;
    i64 interval;
    f32 vx, vy;
  } cases[] = {
      {"one sample per tick: velocity = the move", 5, 40, -30, 33333, 40 * 0.99999f, -30 * 0.99999f},
      {"twice as long between moves doubles it", 3, 40, 0, 66666, 80 * 0.99998f, 0},
      {"a single move leaves no inertia", 1, 200, 0, 33333, 0, 0},
      {"moves no longer than the test distance leave none", 6, 25, 0, 33333, 0, 0},
      {"the length counts, not one component", 6, 20, 20, 33333, 20 * 0.99999f, 20 * 0.99999f},
      {"a drag of 256 moves keeps its inertia", 256, 40, 0, 33333, 40 * 0.99999f, 0},
      {"so does one of 513 moves", 513, 0, -35, 33333, 0, -35 * 0.99999f},
  };
  for (const auto& c : cases) {
    Drag(c.moves, c.dx, c.dy, c.interval);
    EXPECT_NEAR(inertia.m_Velocity[0], c.vx, 1e-3) << c.name;
    EXPECT_NEAR(inertia.m_Velocity[1], c.vy, 1e-3) << c.name;
    EXPECT_LE(inertia.m_SampleCount, 2 * kInertiaSamples) << c.name;
  }
}

// A press and a release without a move: the release itself is the only sample.
TEST_F(InertiaTest, ReleaseWithoutAMoveLeavesNoInertia) {
  inertia.OnPointerDown(10, 10);
  clock.m_Now += 33333;
  inertia.OnPointerUp(500, 10);
  EXPECT_EQ(inertia.m_SampleCount, 1);
  // 500 - 10 = 490 is far beyond the test distance, so it is the lack of a second sample that
  // leaves no velocity.
  EXPECT_FLOAT_EQ(inertia.m_Samples[0].m_Dx, 490.0f);
  EXPECT_EQ(inertia.m_Samples[0].m_Microseconds, 33333u);
  EXPECT_FLOAT_EQ(inertia.m_Velocity[0], 0.0f);
}

TEST_F(InertiaTest, StepHandsOutTheVelocityAndSlowsIt) {
  Drag(5, 40, 0, 33333);
  s->m_FrameFactor = 2.0;
  CVector3 first = Step();
  EXPECT_NEAR(first.x, 80.0f, 1e-2) << "scaled by the frame factor";
  EXPECT_FLOAT_EQ(first.z, 0.0f);
  s->m_FrameFactor = 1.0;
  CVector3 out{};
  for (int i = 0; i < 9; ++i) out = Step();
  // The first call gave the velocity before any slowing, so nine more have slowed it nine times.
  // The frame factor of 2 scaled that first result but not the decay, hence first.x / 2.
  EXPECT_NEAR(out.x / (first.x / 2), std::pow(0.95f, 9), 1e-4);
  out = Step();
  EXPECT_NEAR(out.x / (first.x / 2), 0.5987f, 1e-3) << "about 60 % after ten calls";

  inertia.Stop();
  out = Step();
  EXPECT_FLOAT_EQ(out.x, 0.0f);
  EXPECT_FLOAT_EQ(out.y, 0.0f);
  Drag(5, 40, 0, 33333);
  // The drag before it left a velocity, which the press alone has to clear without waiting for a
  // move or a release.
  inertia.OnPointerDown(0, 0);
  EXPECT_FLOAT_EQ(Step().x, 0.0f) << "a new press stops the scroll";
}

}  // namespace
