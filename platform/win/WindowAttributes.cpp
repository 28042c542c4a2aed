// Window text, properties, the window longs, enabling, dialog items and the
// stand-ins for module, icon, cursor and brush handles.
#include <SDL.h>

#include <algorithm>

#include "platform/os/Utf.h"
#include "platform/win/WindowState.h"

// Keeps the per-window data that callers read and change by handle: text, properties, window
// longs, the enabled bit and dialog children. Functions given a window handle first resolve it
// through WinLive or GetDlgItem and return zero, FALSE or null when that fails. Setting text goes
// through the window procedure as WM_SETTEXT, and WinStoreText does the storing, while reading
// takes the stored text directly. Module, icon, cursor and brush handles are just addresses of
// static empty objects, so nobody has to free them.
struct WinInstance {};
struct WinIcon {};
struct WinBrush {};

namespace {
WinInstance g_module;
WinIcon g_icon;
WinIcon g_arrow;
WinBrush g_blackBrush;
}  // namespace

HMODULE GetModuleHandleW(LPCWSTR moduleName) { return moduleName ? nullptr : &g_module; }
HICON LoadIconW(HINSTANCE, LPCWSTR name) { return name ? &g_icon : nullptr; }
HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) { return name ? &g_arrow : nullptr; }
HGDIOBJ GetStockObject(int object) { return object == BLACK_BRUSH ? &g_blackBrush : nullptr; }

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!WinLive(hwnd)) return FALSE;
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR text, int cap) {
  WinWindow* w = WinLive(hwnd);
  if (!text || cap <= 0) return 0;
  // Terminated before the window check, so a caller with a dead handle still gets an empty string.
  text[0] = 0;
  if (!w) return 0;
  // One unit is reserved for the terminator: "Tracer" with a cap of 5 copies "Trac" and returns 4,
  // and a cap of 1 copies nothing.
  const size_t count = std::min(w->text.size(), static_cast<size_t>(cap - 1));
  std::copy_n(w->text.data(), count, text);
  text[count] = 0;
  return static_cast<int>(count);
}

int GetWindowTextLengthW(HWND hwnd) {
  WinWindow* w = WinLive(hwnd);
  return w ? static_cast<int>(w->text.size()) : 0;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  WinWindow* w = WinLive(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_ID: return w->id;
    // Visibility lives in its own field, so the bit is merged in here and masked out again when
    // the style is set.
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style | (w->visible ? DWORD(WS_VISIBLE) : DWORD(0)));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    case DWLP_MSGRESULT: return w->dialogResult;
    case DWLP_USER: return w->dialogUser;
    default: return 0;
  }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  WinWindow* w = WinLive(hwnd);
  if (!w) return 0;
  // Read before the switch overwrites the field.
  const LONG_PTR old = GetWindowLongPtrW(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure is ignored, yet the current one is still returned.
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_ID: w->id = value; break;
    case GWL_STYLE: w->style = static_cast<DWORD>(value) & ~WS_VISIBLE; break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    case DWLP_MSGRESULT: w->dialogResult = value; break;
    case DWLP_USER: w->dialogUser = value; break;
    // GWLP_HINSTANCE ends here too: it can be read but not changed.
    default: return 0;
  }
  return old;
}

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE value) {
  WinWindow* w = WinLive(hwnd);
  if (!w || !name) return FALSE;
  for (auto& [key, held] : w->props)
    if (WinSameName(key.c_str(), name)) {
      // Replacing in place keeps one entry per name, under the spelling first used.
      held = value;
      return TRUE;
    }
  w->props.emplace_back(name, value);
  return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  WinWindow* w = WinLive(hwnd);
  if (!w || !name) return nullptr;
  for (const auto& [key, held] : w->props)
    if (WinSameName(key.c_str(), name)) return held;
  return nullptr;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  WinWindow* w = WinLive(hwnd);
  if (!w || !name) return nullptr;
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (WinSameName(it->first.c_str(), name)) {
      // Copied out first, because erasing destroys the entry.
      HANDLE held = it->second;
      w->props.erase(it);
      return held;
    }
  return nullptr;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WinWindow* w = WinLive(hwnd);
  if (!w) return FALSE;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // Already in the requested state, so no WM_ENABLE is sent: disabling a disabled window compares
  // true with true and returns TRUE.
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  if (enable) w->style &= ~WS_DISABLED;
  else w->style |= WS_DISABLED;
  // The style changes first, so the procedure already sees the new state.
  WinCallProc(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WinWindow* w = WinLive(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
  if (!WinLive(dialog)) return nullptr;
  // Dead windows can linger in the list, hence the alive test. Only direct children match, and the
  // earliest wins when ids repeat.
  for (const auto& w : WinGlobal().windows)
    if (w->alive && w->parent == dialog && w->id == id) return w.get();
  return nullptr;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessageW(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextW(item, text) : FALSE;
}

// The text of WM_SETTEXT, kept and given to SDL as the title.
void WinStoreText(WinWindow* w, const char16_t* text) {
  w->text = text ? text : u"";
  // Windows without an SDL window just keep the text.
  if (w->sdl) SDL_SetWindowTitle(w->sdl, Utf16ToUtf8(w->text.c_str()).c_str());
}
