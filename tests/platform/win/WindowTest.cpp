// Window classes, creation, geometry, showing, activation and the window
// events SDL reports.
#include "tests/platform/win/OffscreenFixture.h"

#include <cstdlib>

#include "platform/win/SdlWindow.h"
#include "platform/win/WindowState.h"

namespace {

// Returning -1 for WM_CREATE makes CreateWindowExW fail. Messages are logged here as in
// RecordingProc, so the test can see what the refused window still receives.
LRESULT CALLBACK RefuseCreate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  RecordedLog().push_back({hwnd, message, wParam, lParam});
  return message == WM_CREATE ? -1 : DefWindowProcW(hwnd, message, wParam, lParam);
}

// Needs no window, since the frame depends on the style alone. The resizable frame adds 4 at each
// side and 26 at the top, the fixed one 3 and 25; both leave 22 for the caption. A client width of
// 1024 thus becomes an outer span from -4 to 1028.
TEST(WindowFrame, AdjustWindowRectAddsTheFrameOfEachStyle) {
  const struct {
    DWORD style;
    RECT want;
  } cases[] = {
      {0x96080000, {0, 0, 1024, 768}},        // full screen: a bare popup
      {0x06CF0000, {-4, -26, 1028, 772}},     // resizable: sizing frame and caption
      {0x06CA0000, {-3, -25, 1027, 771}},     // fixed: thin frame and caption
  };
  for (const auto& c : cases) {
    RECT r{0, 0, 1024, 768};
    ASSERT_TRUE(AdjustWindowRect(&r, c.style, FALSE));
    EXPECT_EQ(r.left, c.want.left) << std::hex << c.style;
    EXPECT_EQ(r.top, c.want.top) << std::hex << c.style;
    EXPECT_EQ(r.right, c.want.right) << std::hex << c.style;
    EXPECT_EQ(r.bottom, c.want.bottom) << std::hex << c.style;
  }
}

using WindowTest = OffscreenWindow;

// The fixture creates the window at the adjusted rectangle, whose left and top are negative. That
// places the frame outside the origin and the client area exactly on it.
TEST_F(WindowTest, AWindowMadeAtTheAdjustedRectHasItsClientAreaAtTheOrigin) {
  RECT client, outer, adjusted{0, 0, 640, 480};
  AdjustWindowRect(&adjusted, kStyle, FALSE);
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  ASSERT_TRUE(GetWindowRect(hwnd, &outer));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  EXPECT_EQ(outer.left, adjusted.left);
  EXPECT_EQ(outer.top, adjusted.top);
  EXPECT_EQ(outer.right, adjusted.right);
  EXPECT_EQ(outer.bottom, adjusted.bottom);

  // Moving and sizing take the whole window; the client size follows.
  RecordedLog().clear();
  // The frame takes 4 + 4 across and 26 + 4 down, so 808 x 630 outside leaves 800 x 600 for the
  // client.
  ASSERT_TRUE(SetWindowPos(hwnd, HWND_NOTOPMOST, 100, 50, 808, 630, SWP_SHOWWINDOW));
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &outer);
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 600);
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 50);
  const auto sizes = RecordedOf({WM_SIZE});
  // Moving, sizing and showing in one call may give only one WM_SIZE, and it arrives without
  // pumping.
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(800, 600));
}

TEST_F(WindowTest, ClassesAreUniqueByNameAndOutliveNoWindow) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = u"OFFSCREENTEST";  // names ignore case
  // The fixture already registered this name in other letter case, so the call must fail with 0.
  EXPECT_EQ(RegisterClassW(&wc), 0);
  wc.lpszClassName = u"NoProcedure";
  wc.lpfnWndProc = nullptr;
  EXPECT_EQ(RegisterClassW(&wc), 0);
  EXPECT_EQ(CreateWindowExW(0, u"Unknown", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_FALSE(UnregisterClassW(u"OffscreenTest", nullptr)) << "a window of the class exists";
  // The class is free to go once its last window is destroyed. TearDown checks IsWindow first, so
  // ending the window early does no harm.
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClassW(u"OffscreenTest", nullptr));
  // Puts the class back as the test found it.
  RegisterRecordingClass(u"OffscreenTest");
}

// The refused window still gets WM_DESTROY to match its WM_CREATE. WS_VISIBLE asks for it to be
// shown, but that must not happen once creation has failed.
TEST_F(WindowTest, ACreateRefusedByTheProcedureGivesNoWindow) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = RefuseCreate;
  wc.lpszClassName = u"Refusing";
  RegisterClassW(&wc);
  RecordedLog().clear();
  EXPECT_EQ(CreateWindowExW(0, u"Refusing", u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(RecordedOf({WM_CREATE, WM_DESTROY}).size(), 2u);
  EXPECT_TRUE(RecordedOf({WM_SHOWWINDOW}).empty());
}

// The old window loses activation and focus before the new one gains them, and each WM_ACTIVATE
// names the other window in lParam. WM_ACTIVATEAPP is in the filter but not in the list: it must
// not come when activation moves between two windows of the same program.
TEST_F(WindowTest, ShowingActivatesFocusesAndSizesTheWindow) {
  HWND other = CreateWindowExW(0, u"OffscreenTest", u"other", WS_POPUP, 0, 0, 320, 200, nullptr, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(IsWindowVisible(other));
  RecordedLog().clear();
  EXPECT_FALSE(ShowWindow(other, SW_SHOW));  // it was hidden
  const std::vector<Recorded> expected = {
      {other, WM_SHOWWINDOW, TRUE, 0},
      {hwnd, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(other)},
      {hwnd, WM_KILLFOCUS, 0, 0},
      {other, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(hwnd)},
      {other, WM_SETFOCUS, 0, 0},
      {other, WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 200)},
  };
  EXPECT_EQ(RecordedOf({WM_SHOWWINDOW, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS, WM_SIZE}), expected);
  EXPECT_EQ(GetFocus(), other);
  EXPECT_EQ(GetForegroundWindow(), other);
  DestroyWindow(other);
  // Focus does not fall back to the fixture's window, although that one is still there.
  EXPECT_EQ(GetFocus(), nullptr);
}

// Six events give four messages. The minimize, restore and maximize events carry no size, so their
// messages repeat the remembered 800 x 600. If the 0 x 0 report were believed, the restore would
// announce an empty window.
TEST_F(WindowTest, SizeMessagesFollowSdlAndAMinimizedWindowKeepsItsSize) {
  const struct {
    Uint8 event;
    int w, h;
  } events[] = {
      {SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600},
      {SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600},  // no change, no message
      {SDL_WINDOWEVENT_MINIMIZED, 0, 0},
      {SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0},      // some systems report 0 x 0 while minimized
      {SDL_WINDOWEVENT_RESTORED, 0, 0},
      {SDL_WINDOWEVENT_MAXIMIZED, 0, 0},
  };
  for (const auto& e : events) PushWindowEvent(hwnd, e.event, e.w, e.h);
  Pump();
  const std::vector<Recorded> expected = {
      {hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600)},
      {hwnd, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(800, 600)},
      {hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600)},
      {hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(800, 600)},
  };
  EXPECT_EQ(RecordedOf({WM_SIZE}), expected);

  // The same rule when the program minimizes the window itself: the message is there without
  // pumping, keeps the last client size, and no window is left in the foreground.
  RecordedLog().clear();
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  const auto sizes = RecordedOf({WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].wParam, WPARAM(SIZE_MINIMIZED));
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(800, 600));
}

// With no other window of the program involved, lParam is 0 and WM_ACTIVATEAPP does appear. The
// order is not mirrored: it follows WM_ACTIVATE when focus is lost but precedes it when focus is
// gained.
TEST_F(WindowTest, FocusEventsMoveActivationAndFocus) {
  PushWindowEvent(hwnd, SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  EXPECT_EQ(GetFocus(), nullptr);
  PushWindowEvent(hwnd, SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindowEvent(hwnd, SDL_WINDOWEVENT_FOCUS_GAINED);  // already active: nothing more
  Pump();
  const std::vector<Recorded> expected = {
      {hwnd, WM_ACTIVATE, WA_INACTIVE, 0},
      {hwnd, WM_ACTIVATEAPP, FALSE, 0},
      {hwnd, WM_KILLFOCUS, 0, 0},
      {hwnd, WM_ACTIVATEAPP, TRUE, 0},
      {hwnd, WM_ACTIVATE, WA_ACTIVE, 0},
      {hwnd, WM_SETFOCUS, 0, 0},
  };
  EXPECT_EQ(RecordedOf({WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS}), expected);
  EXPECT_EQ(GetFocus(), hwnd);
}

// WM_USER is posted before the close event, yet the close has to be handled before that message is
// taken. By then its window is gone, so it must never reach the procedure.
TEST_F(WindowTest, ClosingTheWindowDestroysItThroughTheDefaultProcedure) {
  PostMessageW(hwnd, WM_USER, 0, 0);
  PushWindowEvent(hwnd, SDL_WINDOWEVENT_CLOSE);
  Pump();
  EXPECT_FALSE(IsWindow(hwnd));
  const std::vector<Recorded> expected = {
      {hwnd, WM_SYSCOMMAND, SC_CLOSE, 0}, {hwnd, WM_CLOSE, 0, 0}, {hwnd, WM_DESTROY, 0, 0}};
  EXPECT_EQ(RecordedOf({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}), expected);
  EXPECT_TRUE(RecordedOf({WM_USER}).empty()) << "a destroyed window's messages are dropped";
  // With a destroyed handle, posting reports failure and sending returns 0 without reaching a
  // procedure.
  EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 0, 0));
  EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
}

// Property names ignore case, so three spellings reach one entry. Removing it returns the stored
// pointer, which here points at a local and must not be used after the test.
TEST_F(WindowTest, PropertiesAndTextAreKeptPerWindow) {
  int world = 0;
  EXPECT_TRUE(SetPropW(hwnd, u"pWorld", &world));
  EXPECT_EQ(GetPropW(hwnd, u"PWORLD"), &world);
  EXPECT_EQ(RemovePropW(hwnd, u"pworld"), &world);
  EXPECT_EQ(GetPropW(hwnd, u"pWorld"), nullptr);

  RecordedLog().clear();
  ASSERT_TRUE(SetWindowTextW(hwnd, u"Zyk Voyage - \u00e9t\u00e9"));
  EXPECT_EQ(RecordedOf({WM_SETTEXT}).size(), 1u);
  // SDL keeps its title in UTF-8, so each accented letter is two bytes there.
  EXPECT_STREQ(SDL_GetWindowTitle(WinWindowSdl(hwnd)), "Zyk Voyage - \xC3\xA9t\xC3\xA9");
  char16_t small[4];
  // Four units hold three characters and the terminator; the result counts only the characters.
  EXPECT_EQ(GetWindowTextW(hwnd, small, 4), 3);
  EXPECT_EQ(std::u16string(small), u"Zyk");
  // Counted in UTF-16 units: 13 up to the space after the dash, then 3. The same title is 18 bytes
  // in UTF-8.
  EXPECT_EQ(GetWindowTextLengthW(hwnd), 16);
}

}  // namespace

// Without a display SDL would fall back to a driver without a screen: the
// program says so and gets no video, unless that driver was asked for.
TEST(WindowDisplay, NoDisplayIsReportedInsteadOfRunningUnseen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: video not started yet
  // SDL_VIDEODRIVER must be cleared in the child because the fixture sets it to offscreen for the
  // whole process. Exit code 3 means that both calls failed and video is not ready; any other
  // outcome of the three gives 4. The text is matched against what the child writes to standard
  // error.
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        const bool first = WinEnsureVideo();
        const bool second = WinEnsureVideo();  // said once only
        std::exit(!first && !second && !WinVideoReady() ? 3 : 4);
      },
      testing::ExitedWithCode(3), "Tracer found no display: set DISPLAY to an X server");
}
