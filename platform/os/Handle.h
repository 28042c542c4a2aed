// Window handle of the platform layer. Engine code only stores and passes it.
#pragma once

struct WinWindow;
using HWND = WinWindow*;
