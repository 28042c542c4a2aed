// The world the start-up benchmark starts, a small frame of the program: it
// loads the main font and the engine services through the managed world's
// loaders, plays the music, shows the intro logos and then the intro
// layered menu growing in, sliding into place and following the pointer,
// with the game's title written under it. Escape or closing the window
// quits. It is also the layered menu's host: a design-size screen with an
// identity scene.
#pragma once

#include <memory>

#include "engine/frame/ManagedWorld.h"
#include "game/interface/Background.h"
#include "game/interface/LayeredMenu.h"

class CFrameWorld : public CManagedWorld, public CLayeredMenuHost {
 public:
  CFrameWorld();
  ~CFrameWorld() override;

  Result Load(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable, u8 vsync,
              u32 orientation, const char16_t* dataPath, u16 virtualWidth, u16 virtualHeight) override;
  Result Unload() override;
  Result Move() override;
  void Render() override;
  Result OnStartup(i32) override { return eOK; }
  Result LoadOptions(const char16_t* appName) override;
  Result SaveOptions() override { return eOK; }
  void OnTouchBegin(f32, f32, i32) override {}
  void OnTouchMove(f32, f32, i32) override {}
  void OnTouchCancel() override {}
  void OnTouchEnd(f32, f32, i32) override {}
  void OnPinch() override {}
  void OnZoom(f32) override {}

  // CLayeredMenuHost
  C3DEngine* GetEngine() override { return m_p3DEngine; }
  void GetReferenceSize(f32* width, f32* height) override;
  void AddElementItems(u32) override {}
  void GetParallax(f32* x, f32* y) override;
  const CMatrix* GetSceneMatrix() override { return &m_Scene; }
  const CMatrix* GetOverlayMatrix() override { return &m_Scene; }
  const char16_t* GetLanguageCode() override;
  const char16_t* GetDataPrefix() override { return m_DataPrefix; }

 private:
  // What the frame shows: one intro logo, then the menu's three phases.
  enum EScreen : i32 {
    eScreenNone = -1,  // no change waiting
    eScreenLogo = 0,   // the logo m_Logo
    eScreenMenuGrow,
    eScreenMenuSlide,
    eScreenMenu,
  };

  // The steps of Load after the managed world's own, in order.
  Result LoadSounds();
  Result LoadMusic();
  Result LoadStrings();
  Result LoadBrightness();
  Result LoadBackground();
  Result LoadIntroMenu();

  void StartScreens();
  bool HasLogo(u32 index) const;  // a name or a splash screen to show
  // The first logo after index with something to show, else kLogoCount.
  u32 NextLogo(u32 index) const;
  // Switches at the end of this frame's drawing, over a capture of it.
  void ChangeScreen(EScreen screen) { m_Pending = screen; }
  void ShowLogo();
  void OnLogoEnded();
  void UpdatePointerParallax();
  void RenderScreen();
  void RenderTitle();

  std::unique_ptr<CBackground> m_pBackground;
  std::unique_ptr<CScreenLayeredMenu> m_pIntroMenu;
  LogoNames m_LogoNames = {};
  char16_t m_DataPrefix[32] = {};      // "_raw.full.Win32/"
  CMatrix m_Scene;                      // identity: the menu is placed in virtual units
  CVector3 m_Parallax = {0, 0, 0};      // each -1 to 1, from the pointer
  EScreen m_Screen = eScreenLogo;
  EScreen m_Pending = eScreenNone;
  u32 m_Logo = 0;                       // 0 to 3 while logos show
  bool m_bLogoShown = false;            // ShowLogoK ran for m_Logo
};
