/*
 * Reads and sets a window's gamma through SDL, handing over one block of 768 WORDs as three tables
 * at offsets 0, 256 and 512.
 */
#include "platform/win/Gamma.h"

#include <SDL.h>

#include "platform/win/SdlWindow.h"

BOOL WinGetWindowGammaRamp(HWND window, WORD* ramp) {
  SDL_Window* sdl = window ? WinWindowSdl(window) : nullptr;
  if (!sdl || !ramp) return FALSE;
  return SDL_GetWindowGammaRamp(sdl, ramp, ramp + 256, ramp + 512) == 0 ? TRUE : FALSE;
}

BOOL WinSetWindowGammaRamp(HWND window, const WORD* ramp) {
  SDL_Window* sdl = window ? WinWindowSdl(window) : nullptr;
  if (!sdl || !ramp) return FALSE;
  return SDL_SetWindowGammaRamp(sdl, ramp, ramp + 256, ramp + 512) == 0 ? TRUE : FALSE;
}
