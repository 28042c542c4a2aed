// The gamma ramp of the display a window shows on, over SDL's window gamma
// ramp (SDL puts the desktop's ramp back while the window is inactive).
// Ramps are 3 x 256 WORDs: red, green, blue.
#pragma once

#include "platform/os/WinTypes.h"

// FALSE when the window has no SDL window or the display refuses the ramp
// (an X server without gamma support answers so).
BOOL WinGetWindowGammaRamp(HWND window, WORD* ramp);
BOOL WinSetWindowGammaRamp(HWND window, const WORD* ramp);
