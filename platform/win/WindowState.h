// Private state of the window layer, shared by its sources: the classes,
// the windows, the message queue, timers, activation, focus and capture.
// One thread uses it; nothing here is for engine code.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/Window.h"

struct SDL_Window;

struct WinClassEntry {
  std::u16string name;
  WNDPROC proc;
  HINSTANCE instance;
  bool system;  // the dialog's classes: never backed by an SDL window
};

struct WinWindow {
  bool alive = true;
  bool remote = false;     // a window of another instance, reached through remoteFd
  int remoteFd = -1;
  std::u16string className;
  bool systemClass = false;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;   // null for a top-level window
  intptr_t id = 0;         // child id
  HINSTANCE instance = nullptr;
  std::u16string text;
  SDL_Window* sdl = nullptr;
  unsigned int sdlId = 0;
  int x = 0, y = 0;        // client origin: screen (top-level) or parent client
  int width = 0, height = 0;  // client size
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool fullscreen = false;  // SDL full screen through a display-mode change
  int sentSizeType = -1;    // last WM_SIZE sent (-1: none yet)
  int sentWidth = 0, sentHeight = 0;
  std::vector<std::pair<std::u16string, HANDLE>> props;
  LONG_PTR userData = 0;
  LONG_PTR dialogResult = 0;  // DWLP_MSGRESULT
  LONG_PTR dialogUser = 0;    // DWLP_USER
};

struct WinTimer {
  HWND hwnd;
  UINT_PTR id;
  UINT interval;
  TIMERPROC proc;
  uint64_t due;  // milliseconds of WinNowMs()
};

struct WinState {
  std::vector<WinClassEntry> classes;
  std::vector<std::unique_ptr<WinWindow>> windows;  // dead ones wait for a safe moment to go
  std::deque<MSG> queue;
  bool quitPosted = false;
  int quitCode = 0;
  std::vector<WinTimer> timers;
  UINT_PTR nextTimerId = 1;
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  int procDepth = 0;  // window procedures running
  DWORD lastMessageTime = 0;
  POINT cursor{0, 0};
};

WinState& WinGlobal();
// The window when it exists in this process (not another instance's).
WinWindow* WinLive(HWND hwnd);
bool WinIsTopLevel(const WinWindow* window);
// The top-level window a live window belongs to (itself when it is one).
HWND WinTopLevelOf(HWND hwnd);
LRESULT WinCallProc(WinWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
void WinPost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
uint64_t WinNowMs();
bool WinVideoReady();

// The frame of a style as insets from the client area.
RECT WinFrameInsets(DWORD style);
void WinSendSizeIfChanged(WinWindow* window);
// Moves activation to the window (null: the program loses it).
void WinActivate(HWND hwnd);
void WinShowLocal(WinWindow* window, int command);
// WM_SETTEXT's work: keeps the text and gives SDL the title.
void WinStoreText(WinWindow* window, const char16_t* text);

// Display modes (Display.cpp): applies a current full-screen mode to a popup.
void WinApplyDisplayMode(WinWindow* window);
// Key state (KeyState.cpp), updated by every key and button message produced.
void WinKeyStateSet(int virtualKey, bool down);
bool WinKeyDown(int virtualKey);
// SDL events to messages (Events.cpp).
void WinPumpEvents();
// Single instance (Instance.cpp).
void WinInstanceWindowCreated(WinWindow* window);
void WinInstanceWindowDestroyed(WinWindow* window);
void WinInstancePoll();
HWND WinInstanceFind(const char16_t* className);
bool WinInstanceSend(WinWindow* remote, char command, char argument);
// The screen size of the current display mode (0 x 0 without a display).
void WinScreenSize(int* width, int* height);
// ASCII case-folding comparison of class and property names.
bool WinSameName(const char16_t* a, const char16_t* b);
