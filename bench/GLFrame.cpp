/*
 * Sets up an offscreen GL window for a benchmark, times its frames and compares two renderings
 * pixel by pixel. CompareFrames draws and reads back one frame after the other, then leaves the
 * counting to PrintFrameComparison.
 */
#include "bench/GLFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/frame/World.h"
#include "platform/gl/GLApi.h"
#include "platform/os/Utf.h"
#include "platform/win/Window.h"

void UseOffscreenGL() {
  // The final 1 replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
}

HWND LoadInOffscreenWindow(CWorld* world, const char16_t* className, u16 width, u16 height,
                           const char16_t* dataPath) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = className;
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, className, u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                nullptr, nullptr);
  if (!window || Failed(world->Load(window, width, height, 32, 0, 0, 0, 1, dataPath, 0xFFFF, 0xFFFF))) {
    std::fprintf(stderr, "the world does not load in a GL window (%s)\n",
                 Utf16ToUtf8(world->m_pSharedInfos->m_ErrorText).c_str());
    std::exit(1);
  }
  return window;
}

std::vector<u8> ReadFrame(u16 width, u16 height) {
  std::vector<u8> px(static_cast<size_t>(width) * height * 4);
  // With an alignment of 8, a row of 3 pixels would be padded from 12 to 16 bytes and overrun the
  // buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

void CompareFrames(u16 width, u16 height, const std::function<void()>& ours, const std::function<void()>& bare,
                   u32 background) {
  ours();
  // Read back before bare() draws over the same framebuffer.
  const std::vector<u8> frame = ReadFrame(width, height);
  bare();
  PrintFrameComparison(frame, ReadFrame(width, height), background);
}

void TimeFrames(benchmark::State& state, const std::function<void()>& draw) {
  for (auto _ : state) {
    draw();
    // GL may queue commands, so without this the loop could time their submission instead of the
    // drawing.
    glFinish();
  }
}

void PrintFrameComparison(const std::vector<u8>& ours, const std::vector<u8>& bare, u32 background) {
  const u8 back[3] = {static_cast<u8>(background >> 16), static_cast<u8>(background >> 8),
                      static_cast<u8>(background)};
  int worst = 0;
  size_t drawn = 0;
  for (size_t i = 0; i + 3 < std::min(ours.size(), bare.size()); i += 4) {
    bool any = false;
    // Alpha is left out of both the difference and the count.
    for (size_t c = 0; c < 3; ++c) {
      worst = std::max(worst, std::abs(ours[i + c] - bare[i + c]));
      any |= ours[i + c] != back[c] || bare[i + c] != back[c];
    }
    drawn += any;
  }
  // Frames of unequal size are reported as different even if their common part matches.
  if (ours.size() != bare.size()) worst = 255;
  // A difference of up to 2 in 255 still counts as the same output.
  std::printf("frames compared: %zu pixels drawn, largest channel difference %d%s\n", drawn, worst,
              worst <= 2 ? " (same output)" : " (OUTPUT DIFFERS)");
}
