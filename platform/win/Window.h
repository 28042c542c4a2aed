// Window classes and windows of the platform layer, over SDL2. A top-level
// window of a class registered by the program is an SDL window (created with
// SDL_WINDOW_OPENGL for the GL renderer); child windows and the dialog's
// windows live only here. Include this one header for the whole window and
// message layer: it brings the messages, keys, cursor and display modes.
#pragma once

#include "platform/win/Cursor.h"
#include "platform/win/Display.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "platform/os/WinTypes.h"

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

enum : int {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_SHOWMAXIMIZED = 3,
  SW_MAXIMIZE = 3,
  SW_SHOWNOACTIVATE = 4,
  SW_SHOW = 5,
  SW_MINIMIZE = 6,
  SW_SHOWMINNOACTIVE = 7,
  SW_SHOWNA = 8,
  SW_RESTORE = 9,
  SW_SHOWDEFAULT = 10,
};

enum : UINT {
  SWP_NOSIZE = 0x0001,
  SWP_NOMOVE = 0x0002,
  SWP_NOZORDER = 0x0004,
  SWP_NOREDRAW = 0x0008,
  SWP_NOACTIVATE = 0x0010,
  SWP_FRAMECHANGED = 0x0020,
  SWP_SHOWWINDOW = 0x0040,
  SWP_HIDEWINDOW = 0x0080,
};
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(intptr_t(1));
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(intptr_t(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(intptr_t(-2));

enum : int {
  GWLP_WNDPROC = -4,
  GWLP_HINSTANCE = -6,
  GWLP_ID = -12,
  GWL_STYLE = -16,
  GWL_EXSTYLE = -20,
  GWLP_USERDATA = -21,
  DWLP_MSGRESULT = 0,  // dialogs only: the result of a handled message
  DWLP_USER = 16,      // dialogs only: free for the dialog procedure
};

// The frame of a window is a fixed model of a classic Windows frame; the
// real one belongs to the window manager.
enum : int {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CYCAPTION = 4,
  SM_CXBORDER = 5,
  SM_CYBORDER = 6,
  SM_CXFIXEDFRAME = 7,
  SM_CYFIXEDFRAME = 8,
  SM_CXSIZEFRAME = 32,
  SM_CYSIZEFRAME = 33,
};

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

// lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

// Stand-ins for resources: non-null handles that the layer accepts back.
enum : int { BLACK_BRUSH = 4 };
inline const LPCWSTR IDC_ARROW = MAKEINTRESOURCEW(32512);
inline const LPCWSTR IDI_APPLICATION = MAKEINTRESOURCEW(32512);
HMODULE GetModuleHandleW(LPCWSTR moduleName);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
HGDIOBJ GetStockObject(int object);

// Class names compare without regard to ASCII case. Zero when the name is
// taken or the class has no procedure.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
// Fails while windows of the class exist.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);

// Position and size are of the whole window, frame included (see
// AdjustWindowRect). A parent of null or the desktop makes a top-level
// window; WS_CHILD makes a child whose id is `menu`. Sends WM_NCCREATE and
// WM_CREATE (-1 from either fails the creation), then WM_SIZE when visible.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Deactivates the window when it is active, sends WM_DESTROY, destroys the
// children, drops its timers and queued messages.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);  // the previous visibility
BOOL UpdateWindow(HWND hwnd);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates, frame included
BOOL GetClientRect(HWND hwnd, RECT* rect);  // (0, 0, width, height)
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
int GetSystemMetrics(int index);
HWND GetDesktopWindow();
HWND GetParent(HWND hwnd);

// Sends WM_SETTEXT; the title reaches SDL as UTF-8.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
// Copies at most cap - 1 units and a terminator; the number of units copied.
int GetWindowTextW(HWND hwnd, LPWSTR text, int cap);
int GetWindowTextLengthW(HWND hwnd);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);  // the previous value

// Properties; names compare without regard to ASCII case.
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE value);
HANDLE GetPropW(HWND hwnd, LPCWSTR name);
HANDLE RemovePropW(HWND hwnd, LPCWSTR name);

// Enabling sends WM_ENABLE; the result is non-zero when it was disabled.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// Activation and focus are kept here, from the program's calls and SDL's
// focus events. Activating sends WM_ACTIVATEAPP and WM_ACTIVATE; the focus
// follows through DefWindowProcW, with WM_KILLFOCUS and WM_SETFOCUS.
HWND GetFocus();
HWND SetFocus(HWND hwnd);  // the window that had the focus
HWND GetActiveWindow();
HWND GetForegroundWindow();
// Raises and activates the window; for a window of another instance (from
// FindWindowW), asks that instance to do so.
BOOL SetForegroundWindow(HWND hwnd);

// A top-level window of the class (and title, when given) in this process,
// else a running instance that owns a window of the class: its handle then
// only answers IsWindow, ShowWindow and SetForegroundWindow.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);

// Dialog items are child windows found by id.
HWND GetDlgItem(HWND dialog, int id);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
