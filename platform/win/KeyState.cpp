// The key state behind GetKeyState, kept from the messages the layer makes.
// Before the first message it is read once from the X server, so a key held
// while the program starts (Shift forces a window) is seen without a window.
#include "platform/win/WindowState.h"

#include <array>
#include <cstdlib>

// X's headers define short macro names (None, Bool): they come last.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

struct KeyState {
  std::array<bool, 256> down{};
  std::array<bool, 256> toggled{};
  bool seeded = false;
};

KeyState& State() {
  static KeyState state;
  return state;
}

void SetPair(KeyState& s, int generic, int left, int right) { s.down[generic] = s.down[left] || s.down[right]; }

void SeedFromX(KeyState& s) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return;
  Display* display = XOpenDisplay(name);
  if (!display) return;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  auto held = [&](KeySym sym) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
  };
  const struct {
    KeySym sym;
    int vk;
  } keysToRead[] = {{XK_Shift_L, VK_LSHIFT},   {XK_Shift_R, VK_RSHIFT}, {XK_Control_L, VK_LCONTROL},
                    {XK_Control_R, VK_RCONTROL}, {XK_Alt_L, VK_LMENU},   {XK_Alt_R, VK_RMENU}};
  for (const auto& k : keysToRead) s.down[k.vk] = held(k.sym);
  unsigned int indicators = 0;
  if (XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) == Success) {
    s.toggled[VK_CAPITAL] = (indicators & 0x1) != 0;
    s.toggled[VK_NUMLOCK] = (indicators & 0x2) != 0;
  }
  XCloseDisplay(display);
}

KeyState& Seeded() {
  KeyState& s = State();
  if (!s.seeded) {
    s.seeded = true;
    SeedFromX(s);
    SetPair(s, VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    SetPair(s, VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    SetPair(s, VK_MENU, VK_LMENU, VK_RMENU);
  }
  return s;
}

}  // namespace

void WinKeyStateSet(int virtualKey, bool down) {
  if (virtualKey <= 0 || virtualKey > 255) return;
  KeyState& s = Seeded();
  if (down && !s.down[virtualKey]) s.toggled[virtualKey] = !s.toggled[virtualKey];
  s.down[virtualKey] = down;
  SetPair(s, VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  SetPair(s, VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  SetPair(s, VK_MENU, VK_LMENU, VK_RMENU);
}

bool WinKeyDown(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return false;
  return Seeded().down[virtualKey];
}

SHORT GetKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  const KeyState& s = Seeded();
  return static_cast<SHORT>((s.down[virtualKey] ? 0x8000 : 0) | (s.toggled[virtualKey] ? 1 : 0));
}

SHORT GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey) & static_cast<SHORT>(0x8000); }
