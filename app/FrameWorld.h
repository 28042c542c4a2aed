// The world the program runs until the game world is part of the build: it
// sets up the application information, opens nothing further and draws
// the empty frame.
#pragma once

#include "engine/frame/ManagedWorld.h"

class CFrameWorld : public CManagedWorld {
 public:
  Result Load(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable, u8 vsync,
              u32 orientation, const char16_t* dataPath, u16 virtualWidth, u16 virtualHeight) override;
  Result OnStartup(i32) override { return eOK; }
  Result LoadOptions(const char16_t* appName) override;
  Result SaveOptions() override { return eOK; }
  void OnTouchBegin(f32, f32, i32) override {}
  void OnTouchMove(f32, f32, i32) override {}
  void OnTouchCancel() override {}
  void OnTouchEnd(f32, f32, i32) override {}
  void OnPinch() override {}
  void OnZoom(f32) override {}
};
