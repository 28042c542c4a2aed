// The SDL window behind a top-level window, for the GL context layer.
// Only platform code includes this header.
#pragma once

#include "platform/os/Handle.h"

struct SDL_Window;

// Null for a child window, a window of the dialog or another instance.
SDL_Window* WinWindowSdl(HWND hwnd);
// The window of an SDL window id (from an SDL event), or null.
HWND WinWindowFromSdlId(unsigned int windowId);
// Starts SDL's video once; false without a display.
bool WinEnsureVideo();
