// Test helpers for the window layer: a window procedure that records every
// message it gets, a message pump, and SDL events pushed at a window.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win/SdlWindow.h"
#include "platform/win/Window.h"

// One message as the window procedure got it. The tests fill it by position, so the order of the
// fields matters.
struct Recorded {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Compares the handle as well, so expected lists must name the right window.
  bool operator==(const Recorded&) const = default;
};

// GoogleTest finds this by its name and type and uses it in failure messages. The handle is not
// printed, so entries that differ only in their window look the same.
inline void PrintTo(const Recorded& r, std::ostream* out) {
  *out << std::hex << "{msg 0x" << r.message << ", w 0x" << r.wParam << ", l 0x" << r.lParam << "}";
}

// An inline function's static is a single object in the whole program, so the procedure and the
// tests share this log. It keeps growing until a test clears it.
inline std::vector<Recorded>& RecordedLog() {
  static std::vector<Recorded> log;
  return log;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before the default handling, so a message comes ahead of those it causes, such as
  // WM_CLOSE before WM_DESTROY.
  RecordedLog().push_back({hwnd, message, wParam, lParam});
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The recorded messages of the given kinds, in order.
inline std::vector<Recorded> RecordedOf(std::initializer_list<UINT> kinds) {
  // A copy, which stays valid when the log is cleared or grows.
  std::vector<Recorded> out;
  for (const Recorded& r : RecordedLog())
    for (UINT k : kinds)
      if (r.message == k) out.push_back(r);
  return out;
}

// Takes, translates and dispatches every waiting message.
inline void Pump() {
  MSG msg;
  // Goes on until nothing waits, so messages posted by a handler are handled in the same call. A
  // WM_QUIT is taken like the rest and does not end the loop.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The result is ignored because the fixture registers its class again for each test; the repeat
// fails and the first registration stays.
inline void RegisterRecordingClass(const char16_t* name) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = name;
  RegisterClassW(&wc);
}

inline Uint32 SdlId(HWND hwnd) { return SDL_GetWindowID(WinWindowSdl(hwnd)); }

// Only queues the event; the window hears of it when messages are next taken. The key symbol
// follows from the scan code in SDL's current layout.
inline void PushKey(HWND hwnd, SDL_Scancode scancode, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SdlId(hwnd);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

inline void PushText(HWND hwnd, const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SdlId(hwnd);
  // The event starts zeroed and the last byte is never written, so the text stays terminated;
  // longer text is cut.
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  SDL_PushEvent(&e);
}

inline void PushMotion(HWND hwnd, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SdlId(hwnd);
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

inline void PushButton(HWND hwnd, Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SdlId(hwnd);
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

inline void PushWheel(HWND hwnd, float notches, Uint32 direction, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SdlId(hwnd);
  // The whole-number field drops fractions, 0.5 becoming 0; preciseY keeps them.
  e.wheel.y = static_cast<Sint32>(notches);
  e.wheel.preciseY = notches;
  e.wheel.direction = direction;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  SDL_PushEvent(&e);
}

// What data1 and data2 hold depends on the event: for a size change they are the width and height.
inline void PushWindowEvent(HWND hwnd, Uint8 event, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SdlId(hwnd);
  e.window.event = event;
  e.window.data1 = data1;
  e.window.data2 = data2;
  SDL_PushEvent(&e);
}
