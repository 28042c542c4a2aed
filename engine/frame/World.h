// The engine's world base: owns SharedInfos, installs the selected platform
// modules, the math interface and the frame timer, reads the render
// settings of the [WORLD] text, keeps the keyboard and mouse state, and
// runs one frame (timer tick, Move, then the 3D engine's scene around
// Render). CManagedWorld and the game world derive from it.
#pragma once

#include <cstdint>

#include "engine/core/SharedInfos.h"
#include "engine/core/WorldModules.h"

class C3DMath;
class CTimerFactor;
class CParam;
class CPlatformModule;

// One window message as the world sees it.
struct WorldMessage {
  HWND m_hWnd;
  u32 m_Message;
  uintptr_t m_wParam;
  intptr_t m_lParam;
};

// Key index 1 to 100 of a virtual-key code; 0 for keys without one.
u8 KeyIndexFromVirtualKey(u32 virtualKey);

class CWorld : public CWorldModules {
 public:
  CWorld();
  ~CWorld() override;

  // Load (window, width, height, colour depth, full screen, resizable,
  // vertical sync, orientation, data folder, virtual width, virtual height).
  // The base uses the first eight; sizes are virtual units.
  virtual Result Load(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable, u8 vsync,
                      u32 orientation, const char16_t* dataPath, u16 virtualWidth, u16 virtualHeight);
  virtual Result Unload();
  virtual Result OnMessage(WorldMessage* message);  // the base consumes nothing: eFailed
  virtual Result OnSize(u16 width, u16 height);     // real client size in pixels
  virtual Result Move();
  virtual void Render() {}

  Result SetParameters(CParam* worldParam, CParam* mainParam, StaticLookup staticLookup, const char16_t* packerPath,
                       u32 packerBase, PackerLookup packerLookup, const char16_t* logPath);
  Result Run();
  Result StepFrame();
  Result RenderFrame();
  Result PresentFrame();

  C3DMath* m_pMath = nullptr;
  CTimerFactor* m_pTimerFactor = nullptr;

 private:
  SharedInfos m_Shared{};  // the block m_pSharedInfos points at, zero-filled

  // The steps of Load, in order.
  void StoreDisplaySettings(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable,
                            u8 vsync, u32 orientation);
  Result CreateRenderer();
  Result CreateOptionalModules();
  Result StartMathAndTimer();
  void ResetMatrices();
  void ReadRenderSettings();
  Result LoadModules(HWND window);
  Result InitRenderStates();
  void SetUpView();

  // The audio, input or network module installed for a row, or null.
  CPlatformModule* OptionalModule(int row) const;
  // Release, then the registered destroy callback; the member is cleared.
  void ReleaseModule(int row, CPlatformModule* module);
};
