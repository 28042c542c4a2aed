// The game world's options: read before the window opens, written by the
// options dialog and at the end.
#include "engine/core/SharedInfos.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/frame/WinMain.h"
#include "engine/services/Brightness.h"
#include "engine/services/MusicManager.h"
#include "engine/services/SoundsManager.h"
#include "engine/services/StringsManager.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/Prefetch.h"

namespace {

constexpr u32 kGameAppFlags = 0x2422;  // textures and data files from the archive

}  // namespace

Result CHiddenObjectsWorld::LoadOptions(const char16_t* appName) {
  SharedInfos* s = m_pSharedInfos;
  SetAppInfo(kGameAppFlags, kWindowClass, appName, m_pDataFolder, 0);
  if (!m_pData) return eOutOfMemory;
  m_bUserStorage = true;
  ReadPrefetchParams(m_pDataFolder, m_pData, &m_bCharsetFont);
  const i32 platform = m_PlatformIndex >= 0 && m_PlatformIndex < kPlatformCount ? m_PlatformIndex : 0;
  SetDataPrefix(m_pData, kPlatforms[platform].m_Name);
  m_Options = DefaultOptionValues(s->m_Fullscreen);
  const Result r = LoadOptionsFile({kCollectionName, m_AppName}, &m_Options, m_pData);
  s->m_Fullscreen = m_Options.m_Fullscreen;
  return r;
}

// The values come from the managers that own them now; without one of them
// (before the start-up made it) nothing is written.
Result CHiddenObjectsWorld::SaveOptions() {
  const bool audio = m_pAudioEngine != nullptr;
  if (!m_pData || !m_pStringsManager || !m_pBrightnessManager ||
      (audio && (!m_pMusicManager || !m_pSoundsManager)))
    return eFailed;
  OptionValues values = m_Options;
  values.m_Fullscreen = m_pSharedInfos->m_Fullscreen;
  values.m_Language = m_pStringsManager->m_Language;
  values.m_MusicVolume = audio ? m_pMusicManager->m_Volume : 1.0f;
  values.m_SoundVolume = audio ? m_pSoundsManager->m_Volume : 1.0f;
  values.m_Brightness = static_cast<i16>(m_pBrightnessManager->m_Level & 0xFF);
  return SaveOptionsFile({kCollectionName, m_AppName}, values, *m_pData);
}
