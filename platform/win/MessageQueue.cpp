// The message queue: posting, taking, sending, dispatching, WM_QUIT,
// timers and the default window procedure.
#include <SDL.h>

#include <algorithm>

#include "platform/os/Time.h"
#include "platform/win/WindowState.h"

namespace {

constexpr UINT kMinimumTimer = 10;  // milliseconds, as USER_TIMER_MINIMUM

// Both ends are inclusive. Since (0, 0) turns the filter off, WM_NULL cannot be asked for alone.
bool InRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

// hwnd null: every message; (HWND)-1: thread messages only; else the
// window and its children.
bool ForWindow(HWND target, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(intptr_t(-1))) return target == nullptr;
  // Climbs from the target through its parents, so a filter on a top-level window also takes its
  // children's messages. A target that is no longer live matches no window filter.
  for (WinWindow* w = WinLive(target); w; w = WinLive(w->parent))
    if (w == filter) return true;
  return false;
}

// Time and cursor are those of this call: the posting for queued messages, but the taking for
// WM_QUIT and timers, which are made on demand.
MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return {hwnd, message, wParam, lParam, OsTickCount(), WinGlobal().cursor};
}

bool TakeTimer(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
  if (!InRange(WM_TIMER, first, last)) return false;
  WinState& g = WinGlobal();
  const uint64_t now = WinNowMs();
  WinTimer* due = nullptr;
  // The earliest deadline wins; with equal deadlines the timer set first stays chosen, as the
  // comparison is strict.
  for (WinTimer& t : g.timers)
    if (t.due <= now && ForWindow(t.hwnd, filter) && (!due || t.due < due->due)) due = &t;
  if (!due) return false;
  *msg = Make(due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc));
  // The next deadline counts from now, so missed ticks merge into one: a 100 ms timer due at 1000
  // and taken at 1350 is next due at 1450. Without removal it stays due.
  if (remove) due->due = now + due->interval;
  return true;
}

}  // namespace

void WinPost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WinGlobal().queue.push_back(Make(hwnd, message, wParam, lParam));
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  WinState& g = WinGlobal();
  // Dead windows are freed only while no window procedure runs, because callers further up the
  // stack may still hold pointers to them.
  if (g.procDepth == 0) std::erase_if(g.windows, [](const auto& w) { return !w->alive; });
  WinInstancePoll();
  if (WinVideoReady()) WinPumpEvents();

  // Oldest first; messages that fail the filter keep their place for a later call.
  for (auto it = g.queue.begin(); it != g.queue.end(); ++it) {
    if (!InRange(it->message, first, last) || !ForWindow(it->hwnd, hwnd)) continue;
    *msg = *it;
    if (remove & PM_REMOVE) g.queue.erase(it);
    g.lastMessageTime = msg->time;
    return TRUE;
  }
  // A quit is a flag, not a queue entry, so it ignores both filters: it is returned as soon as no
  // queued message matches. Peeking without PM_REMOVE leaves it pending.
  if (g.quitPosted) {
    *msg = Make(nullptr, WM_QUIT, static_cast<WPARAM>(g.quitCode), 0);
    if (remove & PM_REMOVE) g.quitPosted = false;
    g.lastMessageTime = msg->time;
    return TRUE;
  }
  if (TakeTimer(msg, hwnd, first, last, (remove & PM_REMOVE) != 0)) {
    g.lastMessageTime = msg->time;
    return TRUE;
  }
  return FALSE;
}

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT first, UINT last) {
  // The -1 counts as true, so a loop that tests only for non-zero would not end on an invalid
  // window.
  if (!msg || (hwnd && hwnd != reinterpret_cast<HWND>(intptr_t(-1)) && !WinLive(hwnd))) return -1;
  for (;;) {
    if (PeekMessageW(msg, hwnd, first, last, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
    // Sleep until the next timer is due, waking for SDL's events; another
    // instance's request is checked at least every 50 ms.
    uint64_t wait = 50;
    const uint64_t now = WinNowMs();
    // Both times are unsigned, so an overdue timer gives 0 explicitly rather than wrapping to a
    // huge number. At 1000, a timer due at 1030 shortens the wait from 50 to 30.
    for (const WinTimer& t : WinGlobal().timers) wait = std::min(wait, t.due > now ? t.due - now : 0);
    if (wait == 0) continue;
    // With a null event SDL leaves what woke it in its own queue, where the next PeekMessageW
    // pumps it.
    if (WinVideoReady()) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    else OsSleep(static_cast<uint32_t>(wait));
  }
}

DWORD GetMessageTime() { return WinGlobal().lastMessageTime; }

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  char16_t unit = 0;
  switch (msg->wParam) {
    case VK_BACK: unit = 0x08; break;
    case VK_TAB: unit = 0x09; break;
    case VK_RETURN: unit = 0x0D; break;
    case VK_ESCAPE: unit = 0x1B; break;
    default: return FALSE;
  }
  // The character goes right behind its key, ahead of later input.
  WinState& g = WinGlobal();
  // The mask keeps the repeat count and scan code (bits 0-23) and drops the key flags above them.
  g.queue.push_front(Make(msg->hwnd, WM_CHAR, unit, msg->lParam & 0xFFFFFF));
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a procedure a timer was set with is called: a posted WM_TIMER
    // with any other lParam must not become a call through a stray pointer.
    const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    for (const WinTimer& t : WinGlobal().timers)
      if (t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc) {
        // The loop must end after this call: the procedure may call SetTimer or KillTimer, which
        // can move or remove the element t refers to.
        proc(msg->hwnd, WM_TIMER, msg->wParam, OsTickCount());
        break;
      }
    return 0;
  }
  return WinCallProc(WinLive(msg->hwnd), msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !WinLive(hwnd)) return FALSE;
  WinPost(hwnd, message, wParam, lParam);
  return TRUE;
}

// Runs the procedure before returning and bypasses the queue, so it overtakes posted messages. A
// window that is not live gives 0.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return WinCallProc(WinLive(hwnd), message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  WinState& g = WinGlobal();
  // A second call before the quit is taken just replaces the exit code.
  g.quitPosted = true;
  g.quitCode = exitCode;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  WinState& g = WinGlobal();
  if (hwnd && !WinLive(hwnd)) return 0;
  const UINT interval = std::max(elapse, kMinimumTimer);
  const uint64_t due = WinNowMs() + interval;
  if (hwnd) {
    for (WinTimer& t : g.timers)
      if (t.hwnd == hwnd && t.id == id) {
        // Setting an existing timer again restarts its wait from now. Id 0 is stored as 0 but
        // reported as 1, because 0 means failure.
        t = {hwnd, id, interval, proc, due};
        return id ? id : 1;
      }
  } else {
    // A thread timer: a fresh id unless it names one of ours.
    auto same = std::find_if(g.timers.begin(), g.timers.end(), [id](const WinTimer& t) { return !t.hwnd && t.id == id; });
    if (id && same != g.timers.end()) {
      *same = {nullptr, id, interval, proc, due};
      return id;
    }
    id = g.nextTimerId++;
  }
  g.timers.push_back({hwnd, id, interval, proc, due});
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  WinState& g = WinGlobal();
  // Window and id must both match, so a thread timer is removed with a null window and the id
  // SetTimer returned.
  const size_t removed = std::erase_if(g.timers, [&](const WinTimer& t) { return t.hwnd == hwnd && t.id == id; });
  return removed ? TRUE : FALSE;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WinWindow* w = WinLive(hwnd);
  if (!w) return 0;
  switch (message) {
    // CreateWindowExW gives up when this message returns 0. WM_CREATE can take the default 0,
    // since only -1 stops creation there.
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETTEXT:
      WinStoreText(w, reinterpret_cast<const char16_t*>(lParam));
      return TRUE;
    case WM_GETTEXT: return GetWindowTextW(hwnd, reinterpret_cast<char16_t*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return GetWindowTextLengthW(hwnd);
    case WM_ERASEBKGND: return 1;
    case WM_ACTIVATE:
      // The focus follows activation unless the window is minimized.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0 && !w->parent) {
        HWND focus = GetFocus();
        bool inside = false;
        // A focus already on this window or one of its descendants stays where it is; otherwise
        // the window takes it.
        for (WinWindow* f = WinLive(focus); f; f = WinLive(f->parent))
          if (f == w) inside = true;
        if (!inside) SetFocus(hwnd);
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 becomes SC_CLOSE, then WM_CLOSE, then DestroyWindow. The first two are sent through
      // the window's own procedure, so a program can stop the close at either step.
      if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN)) SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      // Windows reserves the low four bits of the command, so 0xF063 must still count as SC_CLOSE
      // (0xF060).
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageW(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    default: return 0;
  }
}
