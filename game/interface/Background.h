// CBackground draws the full-screen layers behind and over the game's
// screens: the intro logos or splash screens, the loading screen with its
// two loading icons, a picture loaded by name (menu backgrounds), a
// darkening layer under popups and menus, and the tinted overlay of the
// click-abuse penalty. The game world owns it and calls its drawings from
// the screen-state machine. The screen mesh's texture slots only borrow
// the component's three textures and are cleared before the mesh goes.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

class C3DObject;
class C3DTexture;

inline constexpr u32 kLogoCount = 4;
inline constexpr u32 kLogoNameLength = 32;

// The world's four intro logo names (empty: no logo), in the layout the
// game data keeps them.
using LogoNames = char16_t[kLogoCount][kLogoNameLength];

class CParam;

// The four names from [LOGOS_INTRO] LOGO_TEXTURE_001_<platform> to
// LOGO_TEXTURE_004_<platform> ("WIN32"), empty when a key is missing.
void ReadLogoNames(const CParam* param, const char16_t* platformKey, LogoNames* names);

// Subsets of the screen mesh, one layer each.
enum : u32 {
  eLayerLogo = 0,
  eLayerAbuse = 1,
  eLayerPicture = 2,
  eLayerDarken = 3,
};

class CBackground : public CComponentBase {
 public:
  explicit CBackground(SharedInfos* shared);
  ~CBackground() override = default;

  // Meshes, textures and the first logo (or splash screen); eFailed when a
  // picture or a logo's resource is missing.
  Result Load() override;
  Result Unload() override;  // 0

  // The names the logos are shown by; borrowed, read by Load and ShowLogoK.
  // Until set, no logo has a name.
  void SetLogoNames(const LogoNames* names) { m_pLogoNames = names; }

  // 0 when the logo was loaded now; eFailed when it is absent, already
  // current, or its picture could not be loaded.
  Result ShowLogo1() { return ShowLogo(0); }
  Result ShowLogo2() { return ShowLogo(1); }
  Result ShowLogo3() { return ShowLogo(2); }
  Result ShowLogo4() { return ShowLogo(3); }
  void FreeLogo();  // after the logos
  // The clock moves by the frame factor; true once it is past the logo time.
  bool UpdateLogoTimer();
  bool UpdateLogoTimerLoop();  // the same, starting over on true
  Result SkipLogo();           // ends the logo at the next update; eFailed so that the click goes on

  void RenderLogo();
  void RenderAbuse();
  void RenderDarken(u32 alpha);  // 0 to 255
  void RenderLoading();
  void RenderLayers(bool small, bool big, bool darken, bool picture);
  // The picture layer's picture from the archive; nothing when it already
  // holds that name.
  Result SetPicture(const char16_t* path);
  void RandomizeLoadingIcons();

  u32 GetCurrentLogo() const { return m_CurrentLogo; }
  f32 GetLogoClock() const { return m_LogoClock; }
  bool HasSplash(u32 number) const { return number == 1 ? m_bSplash1 : number == 2 ? m_bSplash2 : false; }
  C3DObject* GetScreenMesh() const { return m_pScreen; }
  C3DObject* GetLoadingIcons() const { return m_pLoadingIcons; }
  C3DTexture* GetLogoTexture() const { return m_pLogoTexture; }
  C3DTexture* GetPictureTexture() const { return m_pPictureTexture; }
  C3DTexture* GetBackgroundTexture() const { return m_pBackgroundTexture; }
  ColorARGB GetAbuseColor() const { return m_AbuseColor; }

 private:
  // The steps of Load: meshes, textures and keys; which logos and splash
  // screens exist; the first of them into the logo texture.
  Result LoadLayers();
  Result CheckLogos();
  Result ShowFirstLogo();
  Result BuildScreenMesh();
  Result BuildLoadingIcons();
  Result ShowLogo(u32 index);
  const char16_t* LogoName(u32 index) const;  // null when the logo has no name
  bool HasSplashFor(u32 index) const;         // a splash screen takes this logo's place
  // The file name of splash screen 1 or 2 for the virtual screen size.
  void SplashName(u32 number, char16_t* name, u32 capacity) const;
  // The key naming a logo's picture, from its name.
  void LogoKey(u32 index, char16_t* key, u32 capacity) const;
  // Loads logo index (splash screen or named picture) into the logo texture.
  Result LoadLogo(u32 index);
  void RenderLayer(u32 subset, ColorARGB color);
  void SetIconUV(u32 icon, bool mirrored);

  f32 m_LogoClock = 0.0f;               // ticks since the logo was shown
  C3DObject* m_pScreen = nullptr;       // four full-screen quads, one per layer
  C3DObject* m_pLoadingIcons = nullptr; // subset 0 the small icon, 1 the big one
  u8 m_bSmallRandom = 0, m_bBigRandom = 0;
  ColorARGB m_AbuseColor = 0;
  C3DTexture* m_pBackgroundTexture = nullptr;  // abuse and darkening layers
  C3DTexture* m_pPictureTexture = nullptr;     // picture layer; empty until SetPicture
  u32 m_CurrentLogo = 2;                        // which logo the logo texture holds
  C3DTexture* m_pLogoTexture = nullptr;
  f32 m_LogoTime = 0.0f;                        // ticks a logo is shown
  u8 m_bSplash1 = 0, m_bSplash2 = 0;
  const LogoNames* m_pLogoNames = nullptr;      // the world's; borrowed
};
