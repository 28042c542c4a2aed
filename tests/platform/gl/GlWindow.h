// GL windows for tests, on the test process's own X server: the renderer's
// pixel format is requested before any window exists, as registering the
// GL renderer does, and the windows made here are destroyed after the test.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Types.h"
#include "platform/gl/GLApi.h"
#include "platform/gl/Wgl.h"
#include "platform/win/Window.h"
#include "tests/fixtures/Xvfb.h"

class GlWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartXvfb());
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(GlPrepareVideo());
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = u"GlTest";
    RegisterClassW(&wc);
  }

  void TearDown() override {
    for (HWND w : m_windows)
      if (IsWindow(w)) DestroyWindow(w);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  // A shown borderless window whose client area is width x height.
  HWND MakeWindow(int width, int height) {
    HWND w = CreateWindowExW(0, u"GlTest", u"gl", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (w) m_windows.push_back(w);
    return w;
  }

  // The colour at a window pixel (from the bottom) of the buffer being drawn.
  static u32 PixelAt(int x, int y) {
    u8 p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return (u32{p[0]} << 16) | (u32{p[1]} << 8) | p[2];
  }

 private:
  std::vector<HWND> m_windows;
};

// The renderer's request, as C3DEngineGL makes it.
inline PIXELFORMATDESCRIPTOR RendererFormat() {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof(pfd);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO_DONTCARE;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 32;
  pfd.cStencilBits = 8;
  return pfd;
}
