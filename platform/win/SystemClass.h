// Window classes of the platform layer itself (the dialog's window and its
// controls): their top-level windows are never SDL windows. For platform
// code only.
#pragma once

#include "platform/win/Window.h"

// As RegisterClassW; registering a name twice returns the first atom.
ATOM RegisterSystemClassW(const WNDCLASSW* windowClass);
