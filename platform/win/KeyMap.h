// From SDL's key to the Windows virtual-key code and scan code of the key
// messages. Private to the window layer.
#pragma once

#include <SDL.h>

struct WinKey {
  int vk;        // the code of WM_KEYDOWN's wParam (VK_SHIFT for either Shift)
  int sideVk;    // left or right code for Shift, Control and Alt, else vk
  int scan;      // PC scan code of lParam bits 16-23
  bool extended; // lParam bit 24
};

// vk 0 for a key that has no virtual-key code.
WinKey WinKeyFromSdl(const SDL_Keysym& key);
