// The queue's order, filters and WM_QUIT, and timers as deadlines.
#include <chrono>

#include "tests/platform/win/OffscreenFixture.h"

namespace {

using QueueTest = OffscreenWindow;

// Zero for the window and both ends of the range means no filter. Messages are taken but not
// dispatched, so no window procedure or timer procedure runs for them here.
std::vector<UINT> TakeAll(HWND filter = nullptr, UINT first = 0, UINT last = 0) {
  std::vector<UINT> taken;
  MSG msg;
  while (PeekMessageW(&msg, filter, first, last, PM_REMOVE)) taken.push_back(msg.message);
  return taken;
}

TEST_F(QueueTest, PostedMessagesComeInOrderAndWmQuitComesLast) {
  // Asked for first, yet it must wait until both posted messages are taken.
  PostQuitMessage(7);
  PostMessageW(hwnd, WM_USER + 1, 11, 12);
  PostMessageW(nullptr, WM_USER + 2, 0, 0);  // to the thread
  MSG msg;
  // PM_NOREMOVE leaves the message in place, so the next call has to give the same one again.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  EXPECT_EQ(msg.hwnd, hwnd);
  EXPECT_EQ(msg.wParam, 11u);
  EXPECT_EQ(msg.lParam, 12);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2u);
  EXPECT_EQ(msg.hwnd, nullptr);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "WM_QUIT is taken once";
}

TEST_F(QueueTest, FiltersSelectByWindowAndRangeButNeverHoldBackWmQuit) {
  PostMessageW(nullptr, WM_USER + 1, 0, 0);
  PostMessageW(hwnd, WM_USER + 2, 0, 0);
  PostMessageW(hwnd, WM_USER + 3, 0, 0);
  EXPECT_EQ(TakeAll(hwnd, WM_USER + 3, WM_USER + 9), std::vector<UINT>{WM_USER + 3});
  EXPECT_EQ(TakeAll(hwnd), std::vector<UINT>{WM_USER + 2});
  // The handle -1 selects only messages posted to the thread, those with a null window.
  EXPECT_EQ(TakeAll(reinterpret_cast<HWND>(intptr_t(-1))), std::vector<UINT>{WM_USER + 1});
  PostQuitMessage(0);
  EXPECT_EQ(TakeAll(hwnd, WM_KEYDOWN, WM_KEYDOWN), std::vector<UINT>{WM_QUIT});
}

TEST_F(QueueTest, GetMessageEndsWithWmQuitAndItsExitCode) {
  PostMessageW(nullptr, WM_CLOSE, 0, 0);  // the main loop leaves on a thread WM_CLOSE too
  PostQuitMessage(-1);
  MSG msg;
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
  // The exit code travels in an unsigned WPARAM; the cast to int brings back -1.
  EXPECT_EQ(static_cast<int>(msg.wParam), -1);
}

// A timer procedure gets no pointer of the caller's, so the count is a global that the test
// resets.
int g_timerCalls = 0;
void CALLBACK CountTimer(HWND, UINT, UINT_PTR, DWORD) { ++g_timerCalls; }

TEST_F(QueueTest, TimersComeDueAfterTheirIntervalWhenNothingElseWaits) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // The id 0 is allowed for a window's timer, and the call must still return nonzero to mean
  // success.
  ASSERT_NE(SetTimer(hwnd, 0, 30, nullptr), 0u);
  MSG msg;
  bool got = false;
  while (!got && Clock::now() - start < std::chrono::seconds(3)) {
    // The message is not dispatched, so msg still holds the timer's fields for the checks below.
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_TIMER) got = true;
  }
  ASSERT_TRUE(got);
  // Deadlines count whole milliseconds, so a timer may come under 1 ms early.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(29));
  EXPECT_EQ(msg.hwnd, hwnd);
  EXPECT_EQ(msg.wParam, 0u);

  // A due timer waits behind posted messages.
  SDL_Delay(40);
  PostMessageW(hwnd, WM_USER, 0, 0);
  EXPECT_EQ(TakeAll(), (std::vector<UINT>{WM_USER, WM_TIMER}));

  EXPECT_TRUE(KillTimer(hwnd, 0));
  // The timer is already gone, so a second call has nothing to stop.
  EXPECT_FALSE(KillTimer(hwnd, 0));
  SDL_Delay(40);
  EXPECT_TRUE(TakeAll().empty());
}

TEST_F(QueueTest, ATimerProcedureIsCalledByDispatchAndDiesWithItsWindow) {
  g_timerCalls = 0;
  SetTimer(hwnd, 5, 1, CountTimer);  // below the minimum of 10 ms
  SDL_Delay(15);
  Pump();
  // With the interval raised to 10 ms, a wait of 15 ms covers one deadline; a timer run at 1 ms
  // would not wait for it either, but missed deadlines do not pile up as extra calls.
  EXPECT_EQ(g_timerCalls, 1);
  // Dispatch hands the message to CountTimer instead of the window procedure, so the log stays
  // empty.
  EXPECT_TRUE(RecordedOf({WM_TIMER}).empty());
  // A WM_TIMER posted with a procedure no timer was set with calls nothing.
  PostMessageW(hwnd, WM_TIMER, 5, reinterpret_cast<LPARAM>(&g_timerCalls));
  // Here the procedure is a real one but id 6 was never set.
  PostMessageW(hwnd, WM_TIMER, 6, reinterpret_cast<LPARAM>(CountTimer));
  Pump();
  EXPECT_EQ(g_timerCalls, 1);
  DestroyWindow(hwnd);
  SDL_Delay(15);
  Pump();
  EXPECT_EQ(g_timerCalls, 1);
  EXPECT_FALSE(KillTimer(hwnd, 5));
}

}  // namespace
