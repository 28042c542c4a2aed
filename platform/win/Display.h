// Display modes over SDL's full-screen modes. A full-screen change makes
// every top-level WS_POPUP window that covers the mode an SDL full-screen
// window; restoring (no mode) leaves full screen and sets each window's
// size again, since without a window manager nothing else restores it.
#pragma once

#include "platform/os/WinTypes.h"

inline constexpr DWORD DM_BITSPERPEL = 0x00040000;
inline constexpr DWORD DM_PELSWIDTH = 0x00080000;
inline constexpr DWORD DM_PELSHEIGHT = 0x00100000;
inline constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;
inline constexpr DWORD CDS_TEST = 0x02;
inline constexpr DWORD CDS_FULLSCREEN = 0x04;
enum : LONG { DISP_CHANGE_SUCCESSFUL = 0, DISP_CHANGE_FAILED = -1, DISP_CHANGE_BADMODE = -2 };
inline constexpr DWORD ENUM_CURRENT_SETTINGS = static_cast<DWORD>(-1);
inline constexpr DWORD ENUM_REGISTRY_SETTINGS = static_cast<DWORD>(-2);

// What a program built for Windows puts in dmSize: the size of the full
// Windows structure. The layer reads only the fields below, whatever it says.
inline constexpr WORD kDevModeSizeWin32 = 212;

// The fields of a display mode that the engine sets or reads.
struct DEVMODEW {
  char16_t dmDeviceName[32];
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;  // DM_* naming the fields that hold a value
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFrequency;
};

// With a mode: the size must be one SDL offers (or the nearest larger one);
// the colour depth is taken as given, the X server keeps its own. CDS_TEST
// only checks. Null: back to the desktop mode.
LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags);
// Mode `index` of the main display, or the current or desktop mode.
BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD index, DEVMODEW* mode);
