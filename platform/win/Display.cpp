// Display modes: a full-screen change is remembered and applied to the
// popup windows that cover it as SDL full-screen windows.
#include <SDL.h>

#include <cstring>

#include "platform/win/SdlWindow.h"
#include "platform/win/WindowState.h"

namespace {

// The change in force. Width, height and bits are what the caller asked for; mode is SDL's closest
// match, which may be larger.
struct DisplayChange {
  bool active = false;
  int width = 0, height = 0;
  DWORD bits = 32;
  SDL_DisplayMode mode{};
};

DisplayChange& Change() {
  static DisplayChange change;
  return change;
}

// Saved client placement of each full-screen window, for leaving full screen.
struct Placement {
  HWND hwnd;
  int x, y, width, height;
};
std::vector<Placement>& Saved() {
  static std::vector<Placement> saved;
  return saved;
}

DWORD BitsOf(Uint32 format) {
  const int bits = SDL_BITSPERPIXEL(format);
  return bits == 24 ? 32 : static_cast<DWORD>(bits);  // X's 24-bit depth is 32-bit pixels
}

// Zeroing first leaves the device name empty and dmDriverExtra 0; dmFields then names just the
// four values set here.
void Fill(DEVMODEW* mode, int width, int height, DWORD bits, int rate) {
  std::memset(mode, 0, sizeof(*mode));
  mode->dmSize = sizeof(DEVMODEW);
  mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  mode->dmBitsPerPel = bits;
  mode->dmPelsWidth = static_cast<DWORD>(width);
  mode->dmPelsHeight = static_cast<DWORD>(height);
  mode->dmDisplayFrequency = static_cast<DWORD>(rate);
}

// Takes one window out of full screen. The saved placement goes back into w first, because the SDL
// size and position calls below read it from there; with no saved entry they use w's present
// values.
void Leave(WinWindow* w) {
  SDL_SetWindowFullscreen(w->sdl, 0);
  w->fullscreen = false;
  auto& saved = Saved();
  for (auto it = saved.begin(); it != saved.end(); ++it)
    if (it->hwnd == w) {
      w->x = it->x;
      w->y = it->y;
      w->width = it->width;
      w->height = it->height;
      // Erasing invalidates the iterator, so the loop has to stop here.
      saved.erase(it);
      break;
    }
  // Without a window manager nothing gives the window its size back.
  SDL_SetWindowSize(w->sdl, w->width > 0 ? w->width : 1, w->height > 0 ? w->height : 1);
  SDL_SetWindowPosition(w->sdl, w->x, w->y);
  WinSendSizeIfChanged(w);
}

}  // namespace

// Gives the size asked for while a change is active, otherwise the desktop's, and 0 x 0 when video
// cannot start or SDL reports no mode.
void WinScreenSize(int* width, int* height) {
  *width = *height = 0;
  const DisplayChange& c = Change();
  if (c.active) {
    *width = c.width;
    *height = c.height;
    return;
  }
  SDL_DisplayMode mode;
  if (WinEnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    *width = mode.w;
    *height = mode.h;
  }
}

void WinApplyDisplayMode(WinWindow* w) {
  const DisplayChange& c = Change();
  if (!w || !w->sdl || w->fullscreen || !c.active) return;
  // WS_CAPTION is two style bits, so the whole mask is compared: a popup with just a border still
  // qualifies.
  const bool popup = (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION;
  if (!popup || w->x > 0 || w->y > 0 || w->width < c.width || w->height < c.height) return;
  // Drops an older entry for this window and those of dead windows, so Leave finds one current
  // placement.
  std::erase_if(Saved(), [w](const Placement& p) { return p.hwnd == w || !WinLive(p.hwnd); });
  // Saved before the switch, since later move and size events overwrite these fields. If SDL
  // refuses, the entry is taken off again.
  Saved().push_back({w, w->x, w->y, w->width, w->height});
  SDL_SetWindowDisplayMode(w->sdl, &c.mode);
  if (SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN) == 0) w->fullscreen = true;
  else Saved().pop_back();
}

// Checks the request completely before touching any state, then leaves the old mode, stores the
// new one and applies it to the windows.
LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags) {
  DisplayChange& c = Change();
  if (!mode) {
    if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
    // Cleared before the windows leave, so WinScreenSize already answers with the desktop size
    // while they are told of their new size.
    c.active = false;
    for (const auto& w : WinGlobal().windows)
      if (w->alive && w->sdl && w->fullscreen) Leave(w.get());
    return DISP_CHANGE_SUCCESSFUL;
  }
  if (!WinEnsureVideo()) return DISP_CHANGE_FAILED;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return DISP_CHANGE_FAILED;
  // A value not named in dmFields is taken from the desktop mode.
  const int width = (mode->dmFields & DM_PELSWIDTH) ? static_cast<int>(mode->dmPelsWidth) : desktop.w;
  const int height = (mode->dmFields & DM_PELSHEIGHT) ? static_cast<int>(mode->dmPelsHeight) : desktop.h;
  const DWORD bits = (mode->dmFields & DM_BITSPERPEL) ? mode->dmBitsPerPel : BitsOf(desktop.format);
  // The upper limit keeps sizes within 16 signed bits; a huge DWORD such as 0xFFFFFFFF turns into
  // -1 and is refused as well.
  if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) return DISP_CHANGE_BADMODE;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return DISP_CHANGE_BADMODE;
  SDL_DisplayMode wanted{0, width, height,
                         (mode->dmFields & DM_DISPLAYFREQUENCY) ? static_cast<int>(mode->dmDisplayFrequency) : 0,
                         nullptr};
  SDL_DisplayMode closest;
  if (!SDL_GetClosestDisplayMode(0, &wanted, &closest)) return DISP_CHANGE_BADMODE;
  if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;

  // WinApplyDisplayMode skips windows that are already full screen, so they must leave before a
  // new size can reach them. A request for the same size leaves them as they are.
  if (c.active && (c.width != width || c.height != height))
    for (const auto& w : WinGlobal().windows)
      if (w->alive && w->sdl && w->fullscreen) Leave(w.get());
  // Stored before the loop because WinApplyDisplayMode reads the mode from here.
  c = {true, width, height, bits, closest};
  for (const auto& w : WinGlobal().windows)
    if (w->alive && !w->remote) WinApplyDisplayMode(w.get());
  return DISP_CHANGE_SUCCESSFUL;
}

BOOL EnumDisplaySettingsW(LPCWSTR, DWORD index, DEVMODEW* mode) {
  if (!mode || !WinEnsureVideo()) return FALSE;
  const DisplayChange& c = Change();
  SDL_DisplayMode m;
  // Reports the size and depth as requested, but the refresh rate of the mode SDL chose.
  if (index == ENUM_CURRENT_SETTINGS && c.active) {
    Fill(mode, c.width, c.height, c.bits, c.mode.refresh_rate);
    return TRUE;
  }
  // With no change active, the current mode is the desktop mode. Other indexes count SDL's modes
  // from 0, and FALSE past the last one ends a caller's enumeration.
  if (index == ENUM_CURRENT_SETTINGS || index == ENUM_REGISTRY_SETTINGS) {
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return FALSE;
  } else if (index > 0x7FFFFFFF || SDL_GetDisplayMode(0, static_cast<int>(index), &m) != 0) {
    return FALSE;
  }
  Fill(mode, m.w, m.h, BitsOf(m.format), m.refresh_rate);
  return TRUE;
}
