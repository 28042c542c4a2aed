// The mouse cursor: capture, visibility with the Windows show counter,
// confinement and position. Positions are screen coordinates.
#pragma once

#include "platform/os/WinTypes.h"

// While a window holds the capture it gets every mouse message; positions
// outside its client area are clamped to the area's edge. The window that
// loses the capture gets WM_CAPTURECHANGED.
HWND SetCapture(HWND hwnd);  // the previous capture window
BOOL ReleaseCapture();
HWND GetCapture();

// The cursor shows while the counter (0 at start) is not negative.
int ShowCursor(BOOL show);  // the new counter
HCURSOR SetCursor(HCURSOR cursor);  // the previous cursor; the shape is SDL's
// Confines the cursor to the rectangle (null: frees it) on the active window.
BOOL ClipCursor(const RECT* rect);
// The last position the layer saw.
BOOL GetCursorPos(POINT* point);
