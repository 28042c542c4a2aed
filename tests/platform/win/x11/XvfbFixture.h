// Windows on an X server of the test's own (Xvfb), through SDL's x11 driver.
#pragma once

#include <cstdlib>

#include "tests/fixtures/Xvfb.h"
#include "tests/platform/win/Recorder.h"

class XvfbTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartXvfb());
    setenv("SDL_VIDEODRIVER", "x11", 1);
    RegisterRecordingClass(u"XvfbTest");
    RecordedLog().clear();
  }

  void TearDown() override {
    for (HWND w : m_windows)
      if (IsWindow(w)) DestroyWindow(w);
    Pump();
    RecordedLog().clear();
  }

  HWND Make(DWORD style, int x, int y, int width, int height, const char16_t* className = u"XvfbTest") {
    HWND w = CreateWindowExW(0, className, u"", style, x, y, width, height, GetDesktopWindow(), nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (w) m_windows.push_back(w);
    return w;
  }

  // Pumps until the condition holds or two seconds pass.
  template <typename Condition>
  bool PumpUntil(Condition condition) {
    const Uint64 start = SDL_GetTicks64();
    while (!condition()) {
      if (SDL_GetTicks64() - start > 2000) return false;
      Pump();
      SDL_Delay(5);
    }
    return true;
  }

 private:
  std::vector<HWND> m_windows;
};
