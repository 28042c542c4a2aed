// The message queue of the platform layer: Windows message numbers and
// flags, MSG, posting, sending and dispatching, WM_QUIT and window timers.
// Input arrives here from SDL's events inside PeekMessageW; timers are
// deadlines checked by PeekMessageW on the one main thread.
#pragma once

#include "platform/os/WinTypes.h"

enum : UINT {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_ENABLE = 0x000A,
  WM_SETTEXT = 0x000C,
  WM_GETTEXT = 0x000D,
  WM_GETTEXTLENGTH = 0x000E,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014,
  WM_SHOWWINDOW = 0x0018,
  WM_ACTIVATEAPP = 0x001C,
  WM_CANCELMODE = 0x001F,
  WM_SETCURSOR = 0x0020,
  WM_NCCREATE = 0x0081,
  WM_NCDESTROY = 0x0082,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,
  WM_SYSCOMMAND = 0x0112,
  WM_TIMER = 0x0113,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MOUSEWHEEL = 0x020A,
  WM_CAPTURECHANGED = 0x0215,
  WM_USER = 0x0400,
  WM_APP = 0x8000,
};

// WM_SYSCOMMAND commands.
enum : WPARAM { SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060, SC_RESTORE = 0xF120 };
// Low word of WM_ACTIVATE's wParam; the high word is non-zero for a minimized window.
enum : WORD { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
// WM_SIZE's wParam; lParam holds the client width (low word) and height (high word).
enum : WPARAM { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
// Mouse messages' wParam: buttons and keys held.
enum : WORD { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };
inline constexpr int WHEEL_DELTA = 120;
constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM wParam) { return static_cast<SHORT>(HIWORD(wParam)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wParam) { return LOWORD(wParam); }

// Key messages' lParam: bits 0-15 repeat count, 16-23 scan code, then the
// flags below in the high word: extended key, Alt held, key was already
// down (an auto-repeat), key is being released.
enum : WORD { KF_EXTENDED = 0x0100, KF_ALTDOWN = 0x2000, KF_REPEAT = 0x4000, KF_UP = 0x8000 };

enum : UINT { PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001, PM_NOYIELD = 0x0002 };

struct MSG {
  HWND hwnd;      // null for a message posted to the thread
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;     // tick count when it was posted
  POINT pt;       // cursor position in screen coordinates when it was posted
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Takes the next message for hwnd (null: any window and the thread) within
// [first, last] (0, 0: all). Pumps the pending SDL events first. WM_QUIT comes
// after every posted and input message, WM_TIMER when nothing else waits.
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Waits for a message; 0 for WM_QUIT, -1 for an invalid window.
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT first, UINT last);
// Makes WM_CHAR for the keys that type a control character (Backspace, Tab,
// Return, Escape); typed text arrives as WM_CHAR already.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of msg->hwnd (or the timer procedure of a WM_TIMER).
LRESULT DispatchMessageW(const MSG* msg);
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A null window posts to the thread. False for a window that does not exist.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_QUIT with exitCode in wParam, once the posted messages are taken.
void PostQuitMessage(int exitCode);
DWORD GetMessageTime();

// A window timer sends WM_TIMER every `elapse` milliseconds (at least 10).
// With a window, the same id replaces the timer; without one a new id is made.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
