/*
 * Applies a brightness level as a gamma ramp and falls back to the frame pass when the write
 * fails. SetBrightness decides between the two through m_bInFrame, which Render reads each time.
 */
#include "engine/services/Brightness.h"

#include "engine/core/SharedInfos.h"

void BuildBrightnessRamp(u16 level, u16* ramp) {
  for (u32 i = 0; i < 256; ++i) {
    // Level 127 ends at 255 x 255 = 65025; level 255 would reach 97665, so its entries from 172 up
    // are held at 0xFFFF.
    const u32 value = i * (static_cast<u32>(level) + 128);
    ramp[i] = ramp[256 + i] = ramp[512 + i] = static_cast<u16>(value > 0xFFFF ? 0xFFFF : value);
  }
}

CBrightnessManager::CBrightnessManager(SharedInfos* shared) : CComponentBase(shared), m_Pass(shared) {}

CBrightnessManager::~CBrightnessManager() = default;

Result CBrightnessManager::Load() {
  SaveGammaRamp();
  return eOK;
}

Result CBrightnessManager::Unload() {
  RestoreGammaRamp();
  m_Pass.Release();
  // Stops Render from building the pass's mesh again after its release.
  m_bInFrame = 0;
  return eOK;
}

void CBrightnessManager::Render() {
  if (m_bInFrame && OnDesktop()) m_Pass.Render(m_Level, m_bPowerOfTwo != 0);
}

Result CBrightnessManager::SaveGammaRamp() {
  if (!OnDesktop()) return eFailed;
  if (pfReadRamp && pfReadRamp(m_pSharedInfos->m_hWnd, m_SavedRamp)) m_bSaved = 1;
  return m_bSaved ? eOK : eFailed;
}

Result CBrightnessManager::SetBrightness(u16 level) {
  if (!OnDesktop()) return eFailed;
  if (level != kKeepBrightness) m_Level = level > 255 ? 255 : level;
  u16 ramp[kGammaRampSize];
  BuildBrightnessRamp(m_Level, ramp);
  // A missing write function counts as a refusal, so the frame pass takes over.
  const bool applied = pfWriteRamp && pfWriteRamp(m_pSharedInfos->m_hWnd, ramp);
  m_bInFrame = applied ? 0 : 1;
  return eOK;
}

Result CBrightnessManager::RestoreGammaRamp() {
  if (!OnDesktop() || !m_bSaved || !pfWriteRamp) return eFailed;
  return pfWriteRamp(m_pSharedInfos->m_hWnd, m_SavedRamp) ? eOK : eFailed;
}
