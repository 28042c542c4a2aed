/*
 * Checks the random number functions against known values and std::mt19937, and the frame timer
 * and stopwatch against counter readings chosen by the test. Generator state and frame results
 * live in a SharedInfos, so the tests that need one create it fresh, call the function and read
 * the fields back. RandomSeed comes before the draws except where the unseeded state is the
 * subject. FakeCounter stands in for the system counter and makes elapsed time exact; two tests
 * also use the real one and check just bounds and order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/Timer.h"

namespace {

std::unique_ptr<SharedInfos> NewShared() { return std::make_unique<SharedInfos>(); }

TEST(Random, ReferenceSequenceOfTheDefaultSeed) {
  auto shared = NewShared();
  RandomSeed(shared.get(), 5489);
  const u32 first[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
  for (u32 expected : first) EXPECT_EQ(RandomNext(shared.get()), expected);
  // The loop above made five draws and this one makes 9994 more, which leaves the 10000th for the
  // line below.
  for (int i = 5; i < 9999; ++i) RandomNext(shared.get());
  EXPECT_EQ(RandomNext(shared.get()), 4123659995u);  // the 10000th draw
}

TEST(Random, MatchesTheStandardGeneratorAcrossRegenerations) {
  for (u32 seed : {1u, 42u, 19650218u, 0x7FFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    auto shared = NewShared();
    RandomSeed(shared.get(), seed);
    // 624 is the length of the state table, so a fresh seed counts as a table used up and the
    // first draw has to regenerate it.
    EXPECT_EQ(shared->m_RandomIndex, 624);
    std::mt19937 reference(seed);
    // With 624 draws to a table, 2000 draws regenerate at draws 0, 624, 1248 and 1872, so the
    // joins between tables are compared too.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(RandomNext(shared.get()), reference()) << "draw " << i;
  }
}

TEST(Random, SeedZeroTakesAFifteenBitSeedFromTheClock) {
  auto shared = NewShared();
  RandomSeed(shared.get(), 0);
  EXPECT_LE(shared->m_RandomState[0], 32767u);
  EXPECT_EQ(shared->m_RandomIndex, 624);
  // The first state word is the seed itself, which lets the test recover the seed taken from the
  // clock and give it to the reference generator.
  std::mt19937 reference(shared->m_RandomState[0]);
  EXPECT_EQ(RandomNext(shared.get()), reference());
}

TEST(Random, IndexPastTheTableRegenerates) {
  auto shared = NewShared();
  RandomSeed(shared.get(), 77);
  // An index beyond 624 must count as a used-up table, not as a place to read from. The state is
  // still as seeded, so the draw equals the first one of the reference and leaves the index at 1.
  shared->m_RandomIndex = 0xFFFF;
  std::mt19937 reference(77);
  EXPECT_EQ(RandomNext(shared.get()), reference());
  EXPECT_EQ(shared->m_RandomIndex, 1);
}

TEST(Random, UnseededStateDrawsFromZeros) {
  auto shared = NewShared();
  EXPECT_EQ(RandomNext(shared.get()), 0u);
  EXPECT_EQ(shared->m_RandomIndex, 1);
}

TEST(Random, FifteenBitSeedsOfTheClassicGenerator) {
  struct Case {
    u32 seed;
    int value;
  };
  // The expected values agree with (seed * 214013 + 2531011) >> 16, kept to 15 bits in 32-bit
  // arithmetic. Seed 0 gives 2531011 >> 16 = 38; seed 0xFFFFFFFF acts as -1 and gives 2316998 >>
  // 16 = 35.
  const Case cases[] = {{0, 38}, {1, 41}, {2, 45}, {1000, 3304}, {0xFFFFFFFFu, 35}};
  for (const Case& c : cases) EXPECT_EQ(FirstRand15(c.seed), c.value) << c.seed;
  const int tick = RandomTickSeed();
  EXPECT_GE(tick, 0);
  EXPECT_LE(tick, 32767);
}

// A counter the test sets by hand.
class FakeCounter : public CCounterSource {
 public:
  i64 now = 0;
  i64 frequency = 3000;   // 100 ticks = one thirtieth of a second
  bool available = true;
  // A failed read leaves *value as it was, so the caller has to go by the result and not by the
  // number.
  bool ReadCounter(i64* value) override {
    if (available) *value = now;
    return available;
  }
  bool ReadFrequency(i64* value) override {
    if (available) *value = frequency;
    return available;
  }
};

TEST(CTimerFactor, StartNeedsCounterAndFrequency) {
  auto shared = NewShared();
  FakeCounter counter;
  CTimerFactor timer(shared.get(), &counter);
  counter.available = false;
  EXPECT_EQ(timer.Start(), eFailed);
  counter.available = true;
  // The counter can be read here, but a frequency of zero must fail as well, since no time can be
  // worked out from it. The same timer starts normally once the frequency is back.
  counter.frequency = 0;
  EXPECT_EQ(timer.Start(), eFailed);
  counter.frequency = 3000;
  EXPECT_EQ(timer.Start(), eOK);

  CTimerFactor real(shared.get());
  EXPECT_EQ(real.Start(), eOK);
  EXPECT_EQ(real.Tick(), eOK);
  // Real time between Start and Tick is unknown, so the factor has just a lower bound.
  EXPECT_GE(shared->m_FrameFactor, 0.0);
}

TEST(CTimerFactor, FrameFactorPerTick) {
  struct Step {
    i64 counter;
    // Elapsed ticks * 30 / frequency, so 1.0 is a frame of one thirtieth of a second. From 1000 to
    // 1100 that is 100 * 30 / 3000 = 1.0, and the rate is 3000 / 100 = 30.
    f64 factor;
    f64 fps;   // m_FramesPerSecond after the tick
  };
  // Started at counter 1000, m_FramesPerSecond preset to 99.
  const Step steps[] = {
      {1100, 1.0, 30.0},    // one thirtieth of a second
      {1150, 0.5, 60.0},
      {1150, 0.0, 60.0},    // no time between ticks: rate unchanged
      {400, 0.0, 60.0},     // counter went backwards: no frame length
      {700, 3.0, 10.0},     // measured from the backwards reading
      {700 + 3000, 30.0, 1.0},
  };
  auto shared = NewShared();
  shared->m_FramesPerSecond = 99.0;
  FakeCounter counter;
  counter.now = 1000;
  CTimerFactor timer(shared.get(), &counter);
  ASSERT_EQ(timer.Start(), eOK);
  // The rows share one timer and their order matters, because a tick measures from the reading
  // before it. After the step back to 400, the reading 700 is 300 ticks later: factor 3.0, rate
  // 10.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.counter);
    counter.now = s.counter;
    EXPECT_EQ(timer.Tick(), eOK);
    EXPECT_DOUBLE_EQ(shared->m_FrameFactor, s.factor);
    EXPECT_DOUBLE_EQ(shared->m_FramesPerSecond, s.fps);
  }
}

TEST(CTimerFactor, TickBeforeStartMeasuresNothing) {
  auto shared = NewShared();
  shared->m_FramesPerSecond = 30.0;
  FakeCounter counter;
  counter.now = 5000;
  CTimerFactor timer(shared.get(), &counter);
  EXPECT_EQ(timer.Tick(), eOK);
  // The counter stands at 5000, yet without a start reading this must not count as a frame of 5000
  // ticks.
  EXPECT_EQ(shared->m_FrameFactor, 0.0);
  EXPECT_EQ(shared->m_FramesPerSecond, 30.0);
}

TEST(CStopwatch, ElapsedMicroseconds) {
  struct Case {
    i64 frequency;
    bool started;
    i64 start;
    i64 now;
    i64 expected;
  };
  const Case cases[] = {
      {1000000000, true, 5000, 8000, 3},
      {1000000000, true, 5000, 5999, 0},        // under a microsecond
      {1000000, false, 0, 2000000, 2000000},    // before Start: from counter 0
      {3579545, true, 0, 3579545, 1193181},     // whole ticks per microsecond (3)
      {1000, true, 10, 13, 3000},               // coarse clock: scaled, no division by 0
      {1000, true, 10, 10, 0},                  // coarse clock, nothing elapsed
      {1000, true, 0, 9000000000000000, 9000000000000000000},  // no overflow on the way
      {1000000, true, 500, 200, 0},             // counter went backwards
      {0, true, 10, 20, 0},                     // no frequency
  };
  // From 1 MHz up, ticks are divided by the whole number of ticks per microsecond: 3579545 / 3 =
  // 1193181. Below that they are multiplied by the microseconds per tick, 3 * 1000 = 3000 at 1
  // kHz. Multiplying 9000000000000000 by 1000000 first would overflow an i64, while by 1000 it
  // still fits.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frequency << " " << c.start << " " << c.now);
    FakeCounter counter;
    counter.frequency = c.frequency;
    CStopwatch watch(&counter);
    counter.now = c.start;
    if (c.started) watch.Start();
    counter.now = c.now;
    EXPECT_EQ(watch.GetElapsedMicroseconds(), c.expected);
  }
}

TEST(CStopwatch, SystemCounterRunsForward) {
  CStopwatch watch;
  watch.Start();
  const i64 a = watch.GetElapsedMicroseconds();
  const i64 b = watch.GetElapsedMicroseconds();
  EXPECT_GE(a, 0);
  // Equal readings are allowed, since both calls can fall within the same microsecond.
  EXPECT_GE(b, a);
}

}  // namespace
