// A shown 640 x 480 window on SDL's offscreen driver (no display needed),
// its messages recorded. The X server is kept out so the key state starts
// empty.
#pragma once

#include <cstdlib>

#include "tests/platform/win/Recorder.h"

class OffscreenWindow : public testing::Test {
 protected:
  static constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("DISPLAY");
    RegisterRecordingClass(u"OffscreenTest");
    RECT r{0, 0, 640, 480};
    AdjustWindowRect(&r, kStyle, FALSE);
    hwnd = CreateWindowExW(0, u"OffscreenTest", u"test", kStyle, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    RecordedLog().clear();
  }

  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    Pump();
    ReleaseCapture();
    RecordedLog().clear();
  }

  HWND hwnd = nullptr;
};
