// The game's brightness: a level 0 to 255 (127 leaves the picture as it
// is) shown through the display's gamma ramp, the desktop's own ramp saved
// at Load and put back at Unload and whenever the window is deactivated.
// Where the display refuses a ramp, Render draws the same curve into the
// frame as its last pass, so the level always shows. Created and owned by
// the managed world, which also hands it the display's ramp functions.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/services/BrightnessPass.h"
#include "platform/os/Handle.h"

inline constexpr u16 kKeepBrightness = 0xFFFF;  // SetBrightness: the stored level again
inline constexpr u16 kDefaultBrightness = 127;
inline constexpr i32 kDesktopPlatformIndex = 0;  // the only platform with a gamma ramp
inline constexpr u32 kGammaRampSize = 3 * 256;   // red, green, blue

// The display's ramp of a window (kGammaRampSize values); false when refused.
using GammaRampRead = bool (*)(HWND window, u16* ramp);
using GammaRampWrite = bool (*)(HWND window, const u16* ramp);

// Entry i of each colour: i x (level + 128), at most 0xFFFF.
void BuildBrightnessRamp(u16 level, u16* ramp);

class CBrightnessManager : public CComponentBase {
 public:
  explicit CBrightnessManager(SharedInfos* shared);
  ~CBrightnessManager() override;

  Result Load() override;    // SaveGammaRamp; 0
  Result Unload() override;  // RestoreGammaRamp and the frame pass's resources; 0
  void Render() override;    // the frame pass, while the display refuses the ramp

  // level 0 to 255 (256 and above give 255); kKeepBrightness applies the
  // stored level again. 0 when the level shows, through the display's ramp
  // or, where the display refuses it, the frame pass (m_bInFrame); eFailed
  // on another platform, where nothing shows.
  Result SetBrightness(u16 level);
  // 0 when the desktop's ramp is saved, else eFailed.
  Result SaveGammaRamp();
  // 0 when the saved ramp is back; eFailed when nothing was saved, the
  // display refused it, or on another platform.
  Result RestoreGammaRamp();

  // Set by the creator before Load.
  i32 m_PlatformIndex = 13;           // the world's platform; 13: not set
  GammaRampRead pfReadRamp = nullptr;
  GammaRampWrite pfWriteRamp = nullptr;
  u8 m_bPowerOfTwo = 0;               // the renderer copies the screen into power-of-two textures

  u16 m_Level = kDefaultBrightness;
  u8 m_bSaved = 0;                    // the desktop's ramp is in m_SavedRamp
  u16 m_SavedRamp[kGammaRampSize] = {};
  u8 m_bInFrame = 0;                  // the display refused the last ramp: the frame pass shows the level
  CBrightnessPass m_Pass;

 private:
  bool OnDesktop() const { return m_PlatformIndex == kDesktopPlatformIndex; }
};
