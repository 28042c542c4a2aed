// CFramePacer: how long the message loop waits after a frame it ran itself.
// With a sleep time in the world's frame settings the loop sleeps that long
// after every frame, as it always has. Without one, where vertical sync was
// asked for and the display refused it (no swap control), or while the
// window is minimized (nothing is presented), each frame waits for its turn
// on a clock running at the display's refresh rate, so that a still screen
// does not keep a core busy. The frame factor measures the frames as they
// come, so the game's speed stays right. The loop owns one.
#pragma once

#include <cstdint>

struct SharedInfos;

class CFramePacer {
 public:
  explicit CFramePacer(uint32_t sleepMs) : m_SleepMs(sleepMs) {}

  // Milliseconds to wait after a frame that ended at nowUs (a monotonic
  // clock in microseconds); paced: the display does not hold the frames to
  // its refresh rate, refreshHz times a second (0: unknown, taken as 60).
  uint32_t WaitAfterFrame(bool paced, uint64_t nowUs, uint32_t refreshHz);
  // Waits as WaitAfterFrame says for the window and display of shared.
  void AfterFrame(const SharedInfos* shared);

 private:
  uint32_t m_SleepMs;        // the world's sleep time; 0 for none
  uint64_t m_DueUs = 0;      // when the next paced frame may start; 0 before the first
  uint32_t m_RefreshHz = 0;  // of the display, read at the first paced frame
  bool m_bRefreshRead = false;
};
