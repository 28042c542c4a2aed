#include <gtest/gtest.h>

#include "engine/frame/FramePacing.h"

namespace {

// A run of frames: each ends at a time in microseconds and must be followed
// by a wait in milliseconds.
struct Frame {
  bool paced;
  uint64_t endUs;
  uint32_t waitMs;
};

struct Case {
  const char* what;
  uint32_t sleepMs;
  uint32_t refreshHz;
  std::vector<Frame> frames;
};

TEST(FramePacing, WaitsForTheNextTurnOfTheRefreshClock) {
  const Case cases[] = {
      {"the world's sleep time stands whatever the display does", 5, 60, {{true, 1000, 5}, {false, 2000, 5}}},
      {"a display that paces its swaps: no wait", 0, 60, {{false, 1000, 0}, {false, 1200, 0}}},
      // 60 Hz: a turn every 16,666 us from the end of the first paced frame.
      {"quick frames wait for their turn", 0, 60, {{true, 1000, 16}, {true, 17700, 16}, {true, 34400, 16}}},
      {"a frame that took most of its turn waits for the rest", 0, 60, {{true, 0, 16}, {true, 30000, 3}}},
      {"a frame a whole turn late starts the clock again", 0, 60, {{true, 0, 16}, {true, 60000, 16}}},
      {"an unknown refresh rate counts as 60 Hz", 0, 0, {{true, 0, 16}}},
      {"75 Hz", 0, 75, {{true, 0, 13}, {true, 13400, 13}}},
      {"unpaced frames between paced ones start the clock again", 0, 60,
       {{true, 0, 16}, {false, 16700, 0}, {true, 100000, 16}}},
  };
  for (const Case& c : cases) {
    CFramePacer pacer(c.sleepMs);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const Frame& f = c.frames[i];
      EXPECT_EQ(pacer.WaitAfterFrame(f.paced, f.endUs, c.refreshHz), f.waitMs) << c.what << ", frame " << i;
    }
  }
}

}  // namespace
