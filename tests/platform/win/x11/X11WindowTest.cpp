// A real X window: title, showing, sizing from both sides, full screen.
#include "tests/platform/win/x11/XvfbFixture.h"

// X's headers define short macro names (None, Bool): they come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

TEST_F(XvfbTest, AWindowIsAnX11WindowThatIsTitledShownAndResized) {
  RECT r{0, 0, 640, 480};
  AdjustWindowRect(&r, 0x06CF0000, FALSE);
  HWND hwnd = Make(0x06CF0000, r.left, r.top, r.right - r.left, r.bottom - r.top);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  SDL_Window* sdl = WinWindowSdl(hwnd);
  ASSERT_NE(sdl, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL);

  SetWindowTextW(hwnd, u"Zyk Voyage - na\u00efve");
  EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Zyk Voyage - na\xC3\xAFve");

  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN);
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN);

  // Sized by the program: the client size is the whole size less the frame.
  SetWindowPos(hwnd, nullptr, 0, 0, 808, 630, SWP_NOMOVE | SWP_NOZORDER);
  int w = 0, h = 0;
  EXPECT_TRUE(PumpUntil([&] {
    SDL_GetWindowSize(sdl, &w, &h);
    return w == 800 && h == 600;
  }));
  // Sized from outside (as a window manager would): the program hears of it.
  RecordedLog().clear();
  SDL_SetWindowSize(sdl, 700, 500);
  EXPECT_TRUE(PumpUntil([&] { return !RecordedOf({WM_SIZE}).empty(); }));
  const auto sizes = RecordedOf({WM_SIZE});
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().lParam, MAKELPARAM(700, 500));
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 700);
  EXPECT_EQ(client.bottom, 500);
}

TEST_F(XvfbTest, TheScreenAndItsModeComeFromTheDisplay) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
  DEVMODEW mode{};
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(mode.dmPelsWidth, 1280u);
  EXPECT_EQ(mode.dmPelsHeight, 1024u);
  EXPECT_EQ(mode.dmBitsPerPel, 32u);
  EXPECT_TRUE(EnumDisplaySettingsW(nullptr, 0, &mode));
  EXPECT_FALSE(EnumDisplaySettingsW(nullptr, 1000, &mode));
}

DEVMODEW Mode(DWORD width, DWORD height, DWORD bits) {
  DEVMODEW mode{};
  mode.dmSize = kDevModeSizeWin32;
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmBitsPerPel = bits;
  return mode;
}

TEST_F(XvfbTest, AFullScreenModeTakesThePopupAndRestoringSetsItsSizeAgain) {
  DEVMODEW bad = Mode(1024, 768, 12);
  EXPECT_EQ(ChangeDisplaySettingsW(&bad, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
  DEVMODEW tooLarge = Mode(4096, 4096, 32);
  EXPECT_EQ(ChangeDisplaySettingsW(&tooLarge, CDS_TEST), DISP_CHANGE_BADMODE);

  HWND hwnd = Make(0x96080000, 0, 0, 1024, 768);
  ASSERT_NE(hwnd, nullptr);
  SDL_Window* sdl = WinWindowSdl(hwnd);
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN);

  DEVMODEW mode = Mode(1024, 768, 16);
  EXPECT_EQ(ChangeDisplaySettingsW(&mode, CDS_TEST), DISP_CHANGE_SUCCESSFUL);
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) << "a test changes nothing";
  ASSERT_EQ(ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  // Xvfb has one mode, larger than asked: the window fills it.
  int w = 0, h = 0;
  EXPECT_TRUE(PumpUntil([&] {
    SDL_GetWindowSize(sdl, &w, &h);
    return w == 1280 && h == 1024;
  }));

  ASSERT_EQ(ChangeDisplaySettingsW(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_TRUE(PumpUntil([&] {
    SDL_GetWindowSize(sdl, &w, &h);
    return w == 1024 && h == 768;
  })) << w << " x " << h;
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 1024);
  EXPECT_EQ(client.bottom, 768);

  // A window that does not cover the mode stays a window.
  HWND small = Make(0x96080000, 0, 0, 320, 200);
  ASSERT_EQ(ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  EXPECT_FALSE(SDL_GetWindowFlags(WinWindowSdl(small)) & SDL_WINDOW_FULLSCREEN);
  ChangeDisplaySettingsW(nullptr, 0);
}

// 1 when Shift reads as held, 0 when not; run in a fresh process so the key
// state is read from the server for the first time.
int ShiftAtStart(bool press) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  if (press) {
    XTestFakeKeyEvent(display, shift, True, 0);
    XSync(display, False);
  }
  const int held = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
  if (press) {
    XTestFakeKeyEvent(display, shift, False, 0);
    XSync(display, False);
  }
  XCloseDisplay(display);
  return held;
}

TEST_F(XvfbTest, AShiftKeyHeldAtStartIsSeenBeforeAnyMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(ShiftAtStart(true)), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(_exit(ShiftAtStart(false)), testing::ExitedWithCode(0), "");
}

}  // namespace
