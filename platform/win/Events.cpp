// SDL's events turned into window messages. Input is posted (keys, typed
// characters, mouse); what Windows sends straight to the window procedure
// (activation, size, closing) is sent here too, inside PeekMessageW.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/os/Utf.h"
#include "platform/win/KeyMap.h"
#include "platform/win/SdlWindow.h"
#include "platform/win/WindowState.h"

namespace {

// Message coordinates are signed 16-bit halves: without the clamp, 40000 would be read back as
// -25536.
int Clamp16(int v) { return std::clamp(v, -32768, 32767); }

// A negative coordinate survives the packing: -5 is stored as 0xFFFB and GET_X_LPARAM extends the
// sign again.
LPARAM PackPoint(int x, int y) { return MAKELPARAM(WORD(Clamp16(x)), WORD(Clamp16(y))); }

// Reads the layer's key state as it is now, so a button's own change must be recorded before this
// is called.
WORD MouseKeys() {
  WORD keys = 0;
  if (WinKeyDown(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (WinKeyDown(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (WinKeyDown(VK_MBUTTON)) keys |= MK_MBUTTON;
  if (WinKeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (WinKeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

// Keys go to the focus window when it belongs to the event's window.
HWND KeyTarget(unsigned int windowId) {
  WinState& g = WinGlobal();
  HWND window = WinWindowFromSdlId(windowId);
  // A focused child gets the key in place of its top-level window. Otherwise the event's window is
  // next; focus and then active window serve events that name no known window.
  if (window && WinLive(g.focus) && WinTopLevelOf(g.focus) == window) return g.focus;
  if (window) return window;
  if (WinLive(g.focus)) return g.focus;
  return WinLive(g.active) ? g.active : nullptr;
}

void Key(const SDL_KeyboardEvent& e) {
  const WinKey key = WinKeyFromSdl(e.keysym);
  if (!key.vk) return;
  HWND target = KeyTarget(e.windowID);  // the state changes even with no window to tell
  const bool down = e.type == SDL_KEYDOWN;
  // Read before the state is changed, as it decides the repeat flag below.
  const bool wasDown = WinKeyDown(key.sideVk);
  if (down) WinKeyStateSet(key.sideVk, true);
  const bool isAlt = key.vk == VK_MENU;
  const bool alt = isAlt || WinKeyDown(VK_MENU) || (e.keysym.mod & KMOD_ALT);
  const bool ctrl = WinKeyDown(VK_CONTROL) || (e.keysym.mod & KMOD_CTRL);
  // A release is cleared only after alt and ctrl are read. Letting go of Control while Alt is down
  // therefore still counts as Control held, and stays WM_KEYUP.
  if (!down) WinKeyStateSet(key.sideVk, false);

  // Alt without Control makes the system variants (Alt+Enter, Alt+F4), as F10 does.
  const bool system = (alt && !ctrl) || key.vk == VK_F10;
  // Repeat count 1 in the low word, scan code above it, flags on top. A first Alt+Enter press with
  // scan code 0x1C gives 0x201C0001.
  LPARAM lParam = 1 | (LPARAM(key.scan & 0xFF) << 16);
  WORD flags = 0;
  if (key.extended) flags |= KF_EXTENDED;
  if (system && alt) flags |= KF_ALTDOWN;
  // KF_REPEAT means the key was down before this message, so every release carries it too.
  if (!down || wasDown || e.repeat) flags |= KF_REPEAT;
  if (!down) flags |= KF_UP;
  lParam |= LPARAM(flags) << 16;
  const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  if (target) WinPost(target, message, static_cast<WPARAM>(key.vk), lParam);
}

void Text(const SDL_TextInputEvent& e) {
  HWND target = KeyTarget(e.windowID);
  if (!target) return;
  const std::u16string units = Utf8ToUtf16(e.text);
  // A character beyond U+FFFF arrives as two WM_CHAR messages, high surrogate first.
  for (char16_t unit : units) WinPost(target, WM_CHAR, unit, 1);
}

// Client position of an event's point in the window that gets it. While
// captured, a point outside the client area is held at its edge.
HWND MouseTarget(unsigned int windowId, int x, int y, POINT* client) {
  WinState& g = WinGlobal();
  WinWindow* source = WinLive(WinWindowFromSdlId(windowId));
  POINT screen{x, y};
  if (source) {
    screen.x += source->x;
    screen.y += source->y;
  }
  // Recorded before a target is chosen, so GetCursorPos follows the mouse even when no window gets
  // the message. An event without a known window has its point taken as a screen position.
  g.cursor = screen;
  HWND target = WinLive(g.capture) ? g.capture : static_cast<HWND>(source);
  WinWindow* t = WinLive(target);
  if (!t) return nullptr;
  *client = screen;
  // Going through screen coordinates lets the capture window differ from the one SDL reported.
  ScreenToClient(target, client);
  if (target == g.capture) {
    // A width of 800 allows 0 to 799; the inner max keeps the range valid when the width is 0.
    client->x = std::clamp<LONG>(client->x, 0, std::max(0, t->width - 1));
    client->y = std::clamp<LONG>(client->y, 0, std::max(0, t->height - 1));
  }
  return target;
}

void Motion(const SDL_MouseMotionEvent& e) {
  POINT p;
  if (HWND target = MouseTarget(e.windowID, e.x, e.y, &p)) WinPost(target, WM_MOUSEMOVE, MouseKeys(), PackPoint(p.x, p.y));
}

void Button(const SDL_MouseButtonEvent& e) {
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  int vk = 0;
  UINT message = 0;
  switch (e.button) {
    case SDL_BUTTON_LEFT:
      vk = VK_LBUTTON;
      message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      break;
    case SDL_BUTTON_RIGHT:
      vk = VK_RBUTTON;
      message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      break;
    case SDL_BUTTON_MIDDLE:
      vk = VK_MBUTTON;
      message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      break;
    // Other buttons are dropped before the cursor or key state is touched.
    default: return;
  }
  POINT p;
  HWND target = MouseTarget(e.windowID, e.x, e.y, &p);
  // Set before MouseKeys runs, so a press includes its own MK_ bit and a release does not. The
  // state changes even when no window is there to tell.
  WinKeyStateSet(vk, down);
  if (target) WinPost(target, message, MouseKeys(), PackPoint(p.x, p.y));
}

void Wheel(const SDL_MouseWheelEvent& e) {
  // The precise value keeps fractions of a notch: 0.5 becomes a delta of 60.
  float notches = e.preciseY != 0.0f ? e.preciseY : static_cast<float>(e.y);
  // SDL reports flipped scrolling with the sign reversed; this turns it back.
  if (e.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  const int delta = std::clamp(static_cast<int>(std::lround(notches * WHEEL_DELTA)), -32768, 32767);
  if (delta == 0) return;
  WinState& g = WinGlobal();
  HWND window = WinWindowFromSdlId(e.windowID);
  WinWindow* source = WinLive(window);
  if (source) g.cursor = {source->x + e.mouseX, source->y + e.mouseY};
  // The wheel follows the keyboard focus, not the window under the pointer, unless the focus lies
  // in another top-level window.
  HWND target = WinLive(g.focus) && (!window || WinTopLevelOf(g.focus) == window) ? g.focus : window;
  if (!WinLive(target)) return;
  // The point is in screen coordinates here, unlike the client coordinates of the other mouse
  // messages. The delta keeps its sign in the high word: -120 is stored as 0xFF88.
  WinPost(target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), WORD(static_cast<SHORT>(delta))),
          PackPoint(g.cursor.x, g.cursor.y));
}

// Updates the window's record first and notifies afterwards, so the window procedure sees the new
// values.
void WindowEvent(const SDL_WindowEvent& e) {
  HWND hwnd = WinWindowFromSdlId(e.windowID);
  WinWindow* w = WinLive(hwnd);
  if (!w) return;
  WinState& g = WinGlobal();
  switch (e.event) {
    case SDL_WINDOWEVENT_MOVED:
      w->x = e.data1;
      w->y = e.data2;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // An empty size is ignored and the last usable one stays.
      if (e.data1 > 0 && e.data2 > 0) {
        w->width = e.data1;
        w->height = e.data2;
        WinSendSizeIfChanged(w);
      }
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // The size stays the last one: a minimized window is not 0 x 0 here.
      w->minimized = true;
      WinSendSizeIfChanged(w);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      w->minimized = false;
      w->maximized = true;
      WinSendSizeIfChanged(w);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      w->minimized = w->maximized = false;
      WinSendSizeIfChanged(w);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // A hidden window is not activated even if SDL gives it the focus.
      if (w->visible) WinActivate(hwnd);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A late loss must not deactivate another window that has become active since.
      if (g.active == hwnd) WinActivate(nullptr);
      break;
    case SDL_WINDOWEVENT_CLOSE: WinCallProc(w, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    default: break;
  }
}

// Interrupted from the terminal: every window is asked to close, as a
// player closing it would.
void Quit() {
  // The handles are copied because a window procedure may create or destroy windows while closing;
  // each is checked again before its turn.
  std::vector<HWND> windows;
  for (const auto& w : WinGlobal().windows)
    if (w->alive && !w->remote && w->sdl) windows.push_back(w.get());
  // With no window to ask, the quit message is posted directly.
  if (windows.empty()) PostQuitMessage(0);
  for (HWND hwnd : windows)
    if (WinWindow* w = WinLive(hwnd)) WinCallProc(w, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace

// Empties SDL's queue in order. Posted input waits for the message loop, but activation, size and
// close handlers run inside this call and may destroy windows, so each event looks up its window
// afresh.
void WinPumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: Key(e.key); break;
      case SDL_TEXTINPUT: Text(e.text); break;
      case SDL_MOUSEMOTION: Motion(e.motion); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: Button(e.button); break;
      case SDL_MOUSEWHEEL: Wheel(e.wheel); break;
      case SDL_WINDOWEVENT: WindowEvent(e.window); break;
      case SDL_QUIT: Quit(); break;
      default: break;
    }
  }
}
