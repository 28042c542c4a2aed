// Window classes, creation and destruction, showing and geometry.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/Time.h"
#include "platform/os/Utf.h"
#include "platform/win/SdlWindow.h"
#include "platform/win/SystemClass.h"
#include "platform/win/WindowState.h"

namespace {

// Classic Windows frame sizes, in pixels.
constexpr int kCaption = 22;
constexpr int kBorder = 1;
constexpr int kFixedFrame = 3;
constexpr int kSizeFrame = 4;

// The desktop is one static object outside the window list. WinLive therefore refuses it, and
// functions that accept it compare against its address first.
WinWindow& Desktop() {
  static WinWindow desktop = [] {
    WinWindow w;
    w.className = u"#32769";
    w.systemClass = true;
    w.visible = true;
    return w;
  }();
  return desktop;
}

// Finds classes by name only, not by atom. The result points into the class vector, so it must not
// be kept across a registration or removal.
const WinClassEntry* FindClass(const char16_t* name) {
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  for (const WinClassEntry& c : WinGlobal().classes)
    if (WinSameName(c.name.c_str(), name)) return &c;
  return nullptr;
}

ATOM AddClass(const WNDCLASSW* wc, bool system) {
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName)
    return 0;
  WinState& g = WinGlobal();
  // An atom is 0xC000 plus the index, so the third class gets 0xC002. A taken name fails with 0,
  // except when both the old and the new class are system classes.
  for (size_t i = 0; i < g.classes.size(); ++i)
    if (WinSameName(g.classes[i].name.c_str(), wc->lpszClassName))
      return system && g.classes[i].system ? static_cast<ATOM>(0xC000 + i) : 0;
  g.classes.push_back({wc->lpszClassName, wc->lpfnWndProc, wc->hInstance, system});
  return static_cast<ATOM>(0xC000 + g.classes.size() - 1);
}

// SW_SHOWMINIMIZED is in the list while SW_MINIMIZE and SW_SHOWMINNOACTIVE are not: those two take
// activation away from the window instead.
bool Activating(int command) {
  return command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_RESTORE || command == SW_SHOWMAXIMIZED ||
         command == SW_SHOWDEFAULT || command == SW_SHOWMINIMIZED;
}

// The flag and the SDL window change before WM_SHOWWINDOW is sent, so the procedure already sees
// the new state. Asking for the current state sends nothing.
void SetVisible(WinWindow* w, bool visible) {
  if (w->visible == visible) return;
  w->visible = visible;
  if (w->sdl) {
    if (visible) SDL_ShowWindow(w->sdl);
    else SDL_HideWindow(w->sdl);
  }
  WinCallProc(w, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
}

void DestroyLocal(HWND hwnd) {
  WinState& g = WinGlobal();
  WinWindow* w = WinLive(hwnd);
  if (!w) return;
  // Activation and capture go first, while the window is still live and its procedure can receive
  // the messages this causes.
  if (g.active == hwnd) WinActivate(nullptr);
  if (g.capture == hwnd) ReleaseCapture();
  if (g.focus == hwnd) g.focus = nullptr;
  WinCallProc(w, WM_DESTROY, 0, 0);
  // The children are copied out first, because their procedures may create windows and so
  // reallocate the list being walked. A parent gets WM_DESTROY before its children and
  // WM_NCDESTROY after them.
  std::vector<HWND> children;
  for (const auto& child : g.windows)
    if (child->alive && child->parent == hwnd) children.push_back(child.get());
  for (HWND child : children) DestroyLocal(child);
  WinCallProc(w, WM_NCDESTROY, 0, 0);
  // Cleared after the last procedure call, so timers and messages added while handling WM_DESTROY
  // or WM_NCDESTROY disappear too.
  std::erase_if(g.timers, [hwnd](const WinTimer& t) { return t.hwnd == hwnd; });
  std::erase_if(g.queue, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
  // Checked again because the procedures called above may have given focus or activation back to
  // this window.
  if (g.focus == hwnd) g.focus = nullptr;
  if (g.active == hwnd) g.active = nullptr;
  // The object only becomes dead here. Its memory stays in the list until PeekMessageW or
  // CreateWindowExW runs with no procedure active, so callers can still read alive.
  w->alive = false;
  w->props.clear();
  WinInstanceWindowDestroyed(w);
  if (w->sdl) {
    SDL_DestroyWindow(w->sdl);
    w->sdl = nullptr;
  }
}

}  // namespace

WinState& WinGlobal() {
  static WinState state;
  return state;
}

// The handle is only compared with the list, not read, until it is found. A stale handle thus
// gives null, unless a new window has taken the same address. Windows of another instance are
// refused as well.
WinWindow* WinLive(HWND hwnd) {
  if (!hwnd || hwnd == &Desktop()) return nullptr;
  for (const auto& w : WinGlobal().windows)
    if (w.get() == hwnd) return w->alive && !w->remote ? w.get() : nullptr;
  return nullptr;
}

bool WinIsTopLevel(const WinWindow* window) { return window && !window->parent; }

// Null when the window or one of its ancestors is not live, so the result can be used as an
// activation target.
HWND WinTopLevelOf(HWND hwnd) {
  WinWindow* w = WinLive(hwnd);
  while (w && w->parent) {
    hwnd = w->parent;
    w = WinLive(hwnd);
  }
  return w ? hwnd : nullptr;
}

LRESULT WinCallProc(WinWindow* window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window || !window->alive || !window->proc) return 0;
  WinState& g = WinGlobal();
  // While the depth is above zero no window object is freed, so a caller may still look at its
  // pointer after the procedure destroyed the window. Nested sends count up: a procedure that
  // sends to another window runs it at depth 2.
  ++g.procDepth;
  const LRESULT result = window->proc(window, message, wParam, lParam);
  --g.procDepth;
  return result;
}

uint64_t WinNowMs() { return OsCounter() * 1000 / OsCounterFrequency(); }

// Folds only the ASCII letters A to Z; others must match exactly. A shorter name fails where its
// terminator meets a letter. Neither pointer may be null.
bool WinSameName(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    char16_t ca = *a >= u'A' && *a <= u'Z' ? char16_t(*a + 32) : *a;
    char16_t cb = *b >= u'A' && *b <= u'Z' ? char16_t(*b + 32) : *b;
    if (ca != cb) return false;
    if (!ca) return true;
  }
}

namespace {
// Set once after a full start and not cleared here. Until then the message loop sleeps without
// SDL, and a failed start is tried again on the next call.
bool g_videoReady = false;

// SDL falls back to a driver without a screen when no display can be
// opened; the game would then run unseen for ever. Such a driver is taken
// only when it was asked for by name (the tests ask), and otherwise the
// program says once that it found no display.
bool HasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool screenless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // The driver name may stand anywhere in the variable, so a list such as "x11,dummy" also counts
  // as asking for dummy.
  if (!screenless || (asked && std::strstr(asked, driver))) return true;
  static bool told = false;
  if (!told) {
    std::fputs("Tracer found no display: set DISPLAY to an X server (for example one started with Xvfb).\n", stderr);
    told = true;
  }
  return false;
}
}  // namespace

bool WinEnsureVideo() {
  if (g_videoReady) return true;
  // The engine decides about full screen on deactivation, the capture is the
  // program's (SetCapture), and closing a window must reach it as a message.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (!HasDisplay()) {
    // Undoes the successful start above, so a later attempt begins from scratch.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // SDL unloads the GL library with the last GL window; a full-screen
  // switch destroys the window, so the library is held for the process.
  SDL_GL_LoadLibrary(nullptr);
  g_videoReady = true;
  return true;
}

bool WinVideoReady() { return g_videoReady; }

RECT WinFrameInsets(DWORD style) {
  int frame = 0;
  // Only the widest frame counts; the widths are not added together. A resizable window with a
  // caption gets 4 pixels left, right and below, and 4 + 22 = 26 on top.
  if (style & WS_THICKFRAME) frame = kSizeFrame;
  else if (style & WS_DLGFRAME) frame = kFixedFrame;
  else if (style & WS_BORDER) frame = kBorder;
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so both must be present; a plain
  // non-zero test would give every bordered window a caption.
  const int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaption : 0;
  return {frame, frame + caption, frame, frame};
}

void WinSendSizeIfChanged(WinWindow* w) {
  // A hidden window gets no WM_SIZE; the change is reported when WinShowLocal makes it visible.
  if (!w || !w->visible) return;
  const int type = w->minimized ? int(SIZE_MINIMIZED) : w->maximized ? int(SIZE_MAXIMIZED) : int(SIZE_RESTORED);
  if (type == w->sentSizeType && w->width == w->sentWidth && w->height == w->sentHeight) return;
  // Stored before the call, so a procedure that resizes its window during WM_SIZE is compared with
  // the size it is just being told.
  w->sentSizeType = type;
  w->sentWidth = w->width;
  w->sentHeight = w->height;
  WinCallProc(w, WM_SIZE, static_cast<WPARAM>(type), MAKELPARAM(WORD(w->width), WORD(w->height)));
}

// Procedures called in here may destroy the window, so the handle is kept and checked with WinLive
// before each later stage.
void WinShowLocal(WinWindow* w, int command) {
  HWND hwnd = w;
  const bool top = WinIsTopLevel(w);
  switch (command) {
    case SW_HIDE:
      SetVisible(w, false);
      if (WinGlobal().active == hwnd) WinActivate(nullptr);
      // Leaves early: hiding must not reach the activation and size steps below.
      return;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
      SetVisible(w, true);
      // Only top-level windows have a minimized state; for a child these commands merely make it
      // visible.
      if (top && !w->minimized) {
        w->minimized = true;
        if (w->sdl) SDL_MinimizeWindow(w->sdl);
      }
      if (command != SW_SHOWMINIMIZED && WinGlobal().active == hwnd) WinActivate(nullptr);
      break;
    case SW_SHOWMAXIMIZED:
      SetVisible(w, true);
      if (top && !w->maximized) {
        w->maximized = true;
        w->minimized = false;
        if (w->sdl) SDL_MaximizeWindow(w->sdl);
      }
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      SetVisible(w, true);
      if (top && (w->minimized || w->maximized)) {
        w->minimized = w->maximized = false;
        if (w->sdl) SDL_RestoreWindow(w->sdl);
      }
      break;
    default:  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE
      SetVisible(w, true);
      break;
  }
  // WM_SHOWWINDOW has already run by now and may have destroyed the window.
  if (top && Activating(command) && WinLive(hwnd)) WinActivate(hwnd);
  // Activation ran more procedures, so the window is looked up once more before its mode and size
  // are handled.
  if (WinLive(hwnd)) {
    WinApplyDisplayMode(w);
    WinSendSizeIfChanged(w);
  }
}

SDL_Window* WinWindowSdl(HWND hwnd) {
  WinWindow* w = WinLive(hwnd);
  return w ? w->sdl : nullptr;
}

HWND WinWindowFromSdlId(unsigned int windowId) {
  if (!windowId) return nullptr;
  for (const auto& w : WinGlobal().windows)
    if (w->alive && !w->remote && w->sdlId == windowId) return w.get();
  return nullptr;
}

ATOM RegisterClassW(const WNDCLASSW* windowClass) { return AddClass(windowClass, false); }
ATOM RegisterSystemClassW(const WNDCLASSW* windowClass) { return AddClass(windowClass, true); }

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  const WinClassEntry* c = FindClass(className);
  if (!c) return FALSE;
  WinState& g = WinGlobal();
  // A class stays registered while a live window of this instance uses it.
  for (const auto& w : g.windows)
    if (w->alive && !w->remote && WinSameName(w->className.c_str(), className)) return FALSE;
  // The entry lies in the vector's contiguous storage, so subtracting its start gives the index to
  // erase.
  g.classes.erase(g.classes.begin() + (c - g.classes.data()));
  return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  WinState& g = WinGlobal();
  // Windows that died since the last call are let go while no procedure runs.
  if (g.procDepth == 0) std::erase_if(g.windows, [](const auto& w) { return !w->alive; });

  const WinClassEntry* c = FindClass(className);
  // All checks come before anything is built. A WS_CHILD window needs a live parent, and the
  // desktop as parent counts as none.
  if (!c) return nullptr;
  if (parent == &Desktop()) parent = nullptr;
  if (parent && !WinLive(parent)) return nullptr;
  if ((style & WS_CHILD) && !parent) return nullptr;
  if (!(style & WS_CHILD)) parent = nullptr;  // an owner is not a parent here

  auto window = std::make_unique<WinWindow>();
  WinWindow* w = window.get();
  w->className = c->name;
  w->systemClass = c->system;
  w->proc = c->proc;
  // Visibility is tracked in its own field. The window starts hidden and is shown at the end, so
  // WM_SHOWWINDOW comes after WM_CREATE.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->parent = parent;
  // For a child window the menu argument carries the control id, as in Windows.
  w->id = parent ? reinterpret_cast<intptr_t>(menu) : 0;
  w->instance = instance;
  w->text = windowName ? windowName : u"";

  const RECT in = WinFrameInsets(style);
  const bool defaultSize = width == CW_USEDEFAULT;
  // Callers pass outer sizes, while the fields hold the client area. An 800 by 600 resizable
  // window with a caption stores 792 by 570, and x = 100 becomes 104. CW_USEDEFAULT for the width
  // also decides the height, and for x also y.
  w->width = defaultSize ? 640 : std::max(0, width - in.left - in.right);
  w->height = defaultSize ? 480 : std::max(0, height - in.top - in.bottom);
  const bool defaultPos = x == CW_USEDEFAULT;
  w->x = defaultPos ? 0 : x + in.left;
  w->y = defaultPos ? 0 : y + in.top;

  if (!parent && !c->system) {
    // Reached only for top-level windows of ordinary classes. A failure here or below returns
    // before the window enters the list, so nothing is left to undo there.
    if (!WinEnsureVideo()) return nullptr;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    const std::string title = Utf16ToUtf8(w->text.c_str());
    w->sdl = SDL_CreateWindow(title.c_str(), defaultPos ? int(SDL_WINDOWPOS_UNDEFINED) : w->x,
                              defaultPos ? int(SDL_WINDOWPOS_UNDEFINED) : w->y, std::max(1, w->width),
                              std::max(1, w->height), flags);
    if (!w->sdl) return nullptr;
    w->sdlId = SDL_GetWindowID(w->sdl);
    // Reads back the position that was chosen, as the coordinate conversions add up these fields.
    if (defaultPos) SDL_GetWindowPosition(w->sdl, &w->x, &w->y);
  }
  // Must precede the first message, because the procedure's own calls find the window through
  // WinLive. Moving the owner leaves w valid: the object itself stays where it is.
  g.windows.push_back(std::move(window));

  CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName, className,
                   exStyle};
  // The order of the tests matters: WM_CREATE is sent only if WM_NCCREATE succeeded and the window
  // survived it. Each message is followed by an alive check, as the procedure may destroy its own
  // window.
  if (!WinCallProc(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || !w->alive ||
      WinCallProc(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !w->alive) {
    DestroyWindow(w);
    return nullptr;
  }
  if (!parent) WinInstanceWindowCreated(w);
  if (style & WS_VISIBLE) WinShowLocal(w, SW_SHOW);
  // Showing runs procedures too, so the window can be gone by now and the caller then gets null.
  return w->alive ? w : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  if (!WinLive(hwnd)) return FALSE;
  DestroyLocal(hwnd);
  return TRUE;
}

// Unlike WinLive, this also accepts the desktop and windows of another instance.
BOOL IsWindow(HWND hwnd) {
  if (hwnd == &Desktop()) return TRUE;
  for (const auto& w : WinGlobal().windows)
    if (w.get() == hwnd) return w->alive ? TRUE : FALSE;
  return FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  // A window counts as visible only if it and its whole chain of parents are. If the chain breaks
  // at a window that is not live, the answer is false.
  for (WinWindow* w = WinLive(hwnd); w; w = WinLive(w->parent)) {
    if (!w->visible) return FALSE;
    if (!w->parent) return TRUE;
  }
  return hwnd == &Desktop() ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  WinWindow* w = WinLive(hwnd);
  return w && w->minimized ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int command) {
  // A window of another instance is not changed here: the command is sent over, and the result
  // tells whether sending worked, not whether it was visible before.
  for (const auto& w : WinGlobal().windows)
    if (w.get() == hwnd && w->alive && w->remote) return WinInstanceSend(w.get(), 'S', char(command)) ? TRUE : FALSE;
  WinWindow* w = WinLive(hwnd);
  if (!w) return FALSE;
  const BOOL wasVisible = w->visible ? TRUE : FALSE;
  WinShowLocal(w, command);
  return wasVisible;
}

BOOL UpdateWindow(HWND hwnd) { return WinLive(hwnd) ? TRUE : FALSE; }

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WinWindow* w = WinLive(hwnd);
  if (!w) return FALSE;
  const RECT in = WinFrameInsets(w->style);
  if (!(flags & SWP_NOMOVE)) {
    w->x = x + in.left;
    w->y = y + in.top;
    // In full screen only the fields change; the SDL window keeps its place and size.
    if (w->sdl && !w->fullscreen) SDL_SetWindowPosition(w->sdl, w->x, w->y);
  }
  if (!(flags & SWP_NOSIZE)) {
    const int cw = std::max(0, width - in.left - in.right);
    const int ch = std::max(0, height - in.top - in.bottom);
    if (cw != w->width || ch != w->height) {
      w->width = cw;
      w->height = ch;
      if (w->sdl && !w->fullscreen) SDL_SetWindowSize(w->sdl, std::max(1, cw), std::max(1, ch));
    }
  }
  // Only the two topmost values have an effect; any other insertAfter leaves the stacking order
  // alone.
  if (!(flags & SWP_NOZORDER) && w->sdl) {
    if (insertAfter == HWND_TOPMOST) SDL_SetWindowAlwaysOnTop(w->sdl, SDL_TRUE);
    else if (insertAfter == HWND_NOTOPMOST) SDL_SetWindowAlwaysOnTop(w->sdl, SDL_FALSE);
  }
  if (flags & SWP_HIDEWINDOW) WinShowLocal(w, SW_HIDE);
  else if (flags & SWP_SHOWWINDOW) WinShowLocal(w, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  // Showing or hiding may have destroyed the window.
  if (WinLive(hwnd)) {
    WinApplyDisplayMode(w);
    WinSendSizeIfChanged(w);
  }
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL) {
  if (!rect) return FALSE;
  const RECT in = WinFrameInsets(style);
  // The reverse of the subtraction in CreateWindowExW: a client area of (0, 0, 640, 480),
  // resizable with a caption, grows to (-4, -26, 644, 484).
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD) { return AdjustWindowRect(rect, style, menu); }

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  if (!point || !WinLive(hwnd)) return FALSE;
  // Positions are relative to the parent's client area, so they add up along the chain: (5, 5) in
  // a child at (10, 20) of a window at (100, 50) becomes (115, 75).
  for (WinWindow* w = WinLive(hwnd); w; w = WinLive(w->parent)) {
    point->x += w->x;
    point->y += w->y;
  }
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  // Converts the client origin to the screen and subtracts it, so both directions share one walk
  // through the parents.
  POINT origin{0, 0};
  if (!point || !ClientToScreen(hwnd, &origin)) return FALSE;
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return FALSE;
  if (hwnd == &Desktop()) {
    int sw = 0, sh = 0;
    WinScreenSize(&sw, &sh);
    *rect = {0, 0, sw, sh};
    return TRUE;
  }
  WinWindow* w = WinLive(hwnd);
  if (!w) return FALSE;
  *rect = {0, 0, w->width, w->height};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return FALSE;
  if (hwnd == &Desktop()) return GetClientRect(hwnd, rect);
  WinWindow* w = WinLive(hwnd);
  POINT origin{0, 0};
  if (!w || !ClientToScreen(hwnd, &origin)) return FALSE;
  *rect = {origin.x, origin.y, origin.x + w->width, origin.y + w->height};
  // The client area in screen coordinates is widened by the frame, which gives the outer rectangle
  // SetWindowPos expects.
  return AdjustWindowRect(rect, w->style, FALSE);
}

int GetSystemMetrics(int index) {
  int width = 0, height = 0;
  switch (index) {
    case SM_CXSCREEN:
      WinScreenSize(&width, &height);
      return width;
    case SM_CYSCREEN:
      WinScreenSize(&width, &height);
      return height;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return kBorder;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return kFixedFrame;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME: return kSizeFrame;
    default: return 0;
  }
}

HWND GetDesktopWindow() { return &Desktop(); }

HWND GetParent(HWND hwnd) {
  WinWindow* w = WinLive(hwnd);
  return w ? w->parent : nullptr;
}

HWND GetFocus() { return WinGlobal().focus; }
HWND GetActiveWindow() { return WinGlobal().active; }
// Foreground and active window are the same here, so this is null while none of the program's own
// windows is active.
HWND GetForegroundWindow() { return WinGlobal().active; }

void WinActivate(HWND hwnd) {
  WinState& g = WinGlobal();
  const HWND old = g.active;
  if (old == hwnd) return;
  WinWindow* next = WinLive(hwnd);
  // An unknown handle leaves the current activation as it is; only null deactivates.
  if (hwnd && !next) return;
  // Changed before any message goes out, so procedures see the new state and a repeated request
  // for the same window returns at once.
  g.active = hwnd;
  if (WinWindow* o = WinLive(old)) {
    WinCallProc(o, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, o->minimized ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
    // WM_ACTIVATEAPP marks the program as a whole gaining or losing activation, so a switch
    // between two of its windows does not send it.
    if (!hwnd) WinCallProc(o, WM_ACTIVATEAPP, FALSE, 0);
    if (g.focus && WinTopLevelOf(g.focus) == old) SetFocus(nullptr);
  }
  // The old window's procedures may have activated another window or destroyed this one; then it
  // must not be told that it is active.
  if (next && g.active == hwnd && WinLive(hwnd)) {
    if (!old) WinCallProc(next, WM_ACTIVATEAPP, TRUE, 0);
    WinCallProc(next, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, next->minimized ? 1 : 0), reinterpret_cast<LPARAM>(old));
  }
}

HWND SetFocus(HWND hwnd) {
  WinState& g = WinGlobal();
  const HWND before = g.focus;
  if (hwnd && !WinLive(hwnd)) return nullptr;
  if (hwnd) {
    const HWND top = WinTopLevelOf(hwnd);
    if (g.active != top) WinActivate(top);
  }
  // Read again, because activating the top-level window can move the focus: DefWindowProcW sets it
  // on WM_ACTIVATE. The caller still gets the focus from before the call.
  const HWND old = g.focus;
  if (old == hwnd) return before;
  g.focus = hwnd;
  if (WinWindow* o = WinLive(old)) WinCallProc(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // WM_KILLFOCUS may have moved the focus on, in which case the window is not told that it has it.
  if (WinWindow* n = WinLive(hwnd); n && g.focus == hwnd)
    WinCallProc(n, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return before;
}

BOOL SetForegroundWindow(HWND hwnd) {
  for (const auto& w : WinGlobal().windows)
    if (w.get() == hwnd && w->alive && w->remote) return WinInstanceSend(w.get(), 'F', 0) ? TRUE : FALSE;
  // A child handle brings its top-level window forward.
  const HWND top = WinTopLevelOf(hwnd);
  WinWindow* w = WinLive(top);
  if (!w) return FALSE;
  if (w->sdl) SDL_RaiseWindow(w->sdl);
  WinActivate(top);
  return TRUE;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  // This instance's top-level windows are tried first, in order of creation; a null class or title
  // matches everything. Titles are compared exactly, class names without regard to ASCII case.
  for (const auto& w : WinGlobal().windows) {
    if (!w->alive || w->remote || w->parent) continue;
    if (className && !WinSameName(w->className.c_str(), className)) continue;
    if (windowName && w->text != windowName) continue;
    return w.get();
  }
  // Another instance is searched by class alone; the title plays no part there.
  return className ? WinInstanceFind(className) : nullptr;
}
