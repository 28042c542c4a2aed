// The program: start-up, message loop with frame timing, and shut-down.
// The game supplies its world through CreateWorld and its modules through
// RegisterPlatformModules.
#pragma once

#include <cstdint>

#include "engine/frame/ManagedWorld.h"

inline constexpr const char16_t* kDataFolder = u"Data_full_Win32\\";
inline constexpr const char16_t* kWindowClass = u"Zyk Voyage";
inline constexpr const char16_t* kPlatformName = u"Win32";

// The game world, or null when out of memory.
CManagedWorld* CreateWorld();
// Registers the platform modules the program contains, renderers first.
void RegisterPlatformModules(CWorld* world);

int wWinMain(HINSTANCE instance, HINSTANCE previousInstance, const char16_t* commandLine, int showCommand);

// The two parameter texts the program starts from (the built-in ones for wWinMain).
struct ProgramTexts {
  const char* m_WorldText;
  u32 m_WorldSize;
  const char* m_MainText;
  u32 m_MainSize;
};
int RunProgram(HINSTANCE instance, HINSTANCE previousInstance, const char16_t* commandLine, int showCommand,
               const ProgramTexts& texts);
intptr_t WndProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The frame timer's period for [WORLD] FRAME_TIMER, 0 when frames run from the loop.
uint32_t FrameTimerPeriod(int32_t frameTimer);
