// Capture, cursor visibility, confinement and position.
#include <SDL.h>

#include "platform/win/WindowState.h"

namespace {
int g_showCount = 0;
HCURSOR g_cursor = nullptr;
}  // namespace

HWND SetCapture(HWND hwnd) {
  WinState& g = WinGlobal();
  const HWND old = g.capture;
  if (!WinLive(hwnd)) return old;
  g.capture = hwnd;
  // SDL keeps the mouse only while one of its windows has the mouse focus;
  // the messages still go to the capture window either way.
  if (WinVideoReady()) SDL_CaptureMouse(SDL_TRUE);
  if (old != hwnd)
    if (WinWindow* o = WinLive(old)) WinCallProc(o, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  WinState& g = WinGlobal();
  const HWND old = g.capture;
  g.capture = nullptr;
  if (WinVideoReady()) SDL_CaptureMouse(SDL_FALSE);
  if (WinWindow* o = WinLive(old)) WinCallProc(o, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return WinLive(WinGlobal().capture) ? WinGlobal().capture : nullptr; }

int ShowCursor(BOOL show) {
  g_showCount += show ? 1 : -1;
  if (WinVideoReady()) SDL_ShowCursor(g_showCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return g_showCount;
}

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR old = g_cursor;
  g_cursor = cursor;
  return old;
}

BOOL ClipCursor(const RECT* rect) {
  WinState& g = WinGlobal();
  if (!rect) {
    for (const auto& w : g.windows)
      if (w->alive && w->sdl) SDL_SetWindowMouseRect(w->sdl, nullptr);
    return TRUE;
  }
  WinWindow* w = WinLive(g.active);
  if (!w || !w->sdl) return FALSE;
  // The rectangle is on the screen; SDL wants it in the window's client area.
  const SDL_Rect area{rect->left - w->x, rect->top - w->y, rect->right - rect->left, rect->bottom - rect->top};
  return SDL_SetWindowMouseRect(w->sdl, &area) == 0 ? TRUE : FALSE;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = WinGlobal().cursor;
  return TRUE;
}
