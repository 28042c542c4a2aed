// The intro logos and splash screens of CBackground: which exist, which
// one the logo texture holds, and the clock that tells when to move on.
#include "engine/3d/AutoLoad.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/core/Format.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "game/interface/Background.h"
#include "platform/os/Files.h"

namespace {

constexpr u32 kKeyLength = 64;  // "LOGO_TEXTURE_" and a name of 32 units

// Splash screens exist on the WIN32 and MACOS platforms only.
bool PlatformHasSplash(const SharedInfos* shared) {
  const auto* world = dynamic_cast<const CManagedWorld*>(shared->m_pWorld);
  return world && (world->m_PlatformIndex == 0 || world->m_PlatformIndex == 1);
}

}  // namespace

void ReadLogoNames(const CParam* param, const char16_t* platformKey, LogoNames* names) {
  for (u32 i = 0; i < kLogoCount; ++i) {
    (*names)[i][0] = 0;
    char16_t key[kKeyLength];
    if (param && Format(key, kKeyLength, u"LOGO_TEXTURE_%03d_%s", static_cast<i32>(i + 1), platformKey))
      param->ReadString(u"LOGOS_INTRO", key, u"", (*names)[i], kLogoNameLength);
  }
}

const char16_t* CBackground::LogoName(u32 index) const {
  if (!m_pLogoNames || index >= kLogoCount || (*m_pLogoNames)[index][0] == 0) return nullptr;
  return (*m_pLogoNames)[index];
}

void CBackground::LogoKey(u32 index, char16_t* key, u32 capacity) const {
  // A name filling all 32 units without its end is cut there, never read beyond.
  char16_t bounded[kLogoNameLength + 1] = {};
  if (const char16_t* name = LogoName(index))
    for (u32 i = 0; i < kLogoNameLength && name[i]; ++i) bounded[i] = name[i];
  Format(key, capacity, u"LOGO_TEXTURE_%s", bounded);
}

void CBackground::SplashName(u32 number, char16_t* name, u32 capacity) const {
  Format(name, capacity, u"splashscreen_%d_%dx%d.jpg", static_cast<i32>(number),
         static_cast<i32>(m_pSharedInfos->m_VirtualWidth), static_cast<i32>(m_pSharedInfos->m_VirtualHeight));
}

bool CBackground::HasSplashFor(u32 index) const { return (index == 0 && m_bSplash1) || (index == 1 && m_bSplash2); }

Result CBackground::CheckLogos() {
  const bool splashes = PlatformHasSplash(m_pSharedInfos);
  for (u32 i = 0; i < kLogoCount; ++i) {
    if (LogoName(i)) {
      char16_t key[kKeyLength];
      LogoKey(i, key, kKeyLength);
      if (Failed(AutoExistingFromParam(eResPacker, u"LOGOS_INTRO", key, u"", m_pSharedInfos->m_pMainParam,
                                       m_pSharedInfos))) {
        // The check itself leaves the error text alone: the start-up's box
        // names the picture the logo's key gives.
        const CParam* main = m_pSharedInfos->m_pMainParam;
        char16_t picture[kMaxPath] = {};
        if (main) main->ReadString(u"LOGOS_INTRO", key, u"", picture, kMaxPath);
        SetLastErrorF(m_pSharedInfos, eMissingFile, u"Missing file: %s", picture[0] ? picture : key);
        return eFailed;
      }
    }
    if (i < 2 && splashes) {
      char16_t name[kMaxPath], path[kMaxPath];
      SplashName(i + 1, name, kMaxPath);
      Format(path, kMaxPath, u"%s%s", m_pSharedInfos->m_DataPath, name);
      std::FILE* file = OsFileOpen(path, "rb");
      if (file) std::fclose(file);
      (i == 0 ? m_bSplash1 : m_bSplash2) = file ? 1 : 0;
    }
  }
  return eOK;
}

Result CBackground::ShowFirstLogo() {
  // A splash screen comes first; else the first logo with a name; else none.
  u32 first = m_bSplash1 ? 0 : m_bSplash2 ? 1 : kLogoCount;
  for (u32 i = 0; first == kLogoCount && i < kLogoCount; ++i)
    if (LogoName(i)) first = i;
  if (first == kLogoCount) return eOK;
  m_CurrentLogo = first;
  return LoadLogo(first);
}

Result CBackground::LoadLogo(u32 index) {
  if (!m_pLogoTexture) return eFailed;
  if (HasSplashFor(index)) {
    char16_t name[kMaxPath];
    SplashName(index + 1, name, kMaxPath);
    return AutoLoadTexture(eResFile, m_pLogoTexture, name, m_pSharedInfos);
  }
  char16_t key[kKeyLength];
  LogoKey(index, key, kKeyLength);
  return AutoLoadTextureFromParam(eResPacker, m_pLogoTexture, u"LOGOS_INTRO", key, u"", m_pSharedInfos->m_pMainParam,
                                  m_pSharedInfos);
}

Result CBackground::ShowLogo(u32 index) {
  if ((!LogoName(index) && !HasSplashFor(index)) || m_CurrentLogo == index) return eFailed;
  // Current even when the picture fails, so that a missing one is not
  // looked for again on every frame of its screen.
  m_CurrentLogo = index;
  return Failed(LoadLogo(index)) ? eFailed : eOK;
}

void CBackground::FreeLogo() {
  if (m_pScreen) m_pScreen->SetSubsetTexture(nullptr, eLayerLogo, 0);
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  if (m_pLogoTexture && engine) engine->ReleaseTexture(m_pLogoTexture);
  m_pLogoTexture = nullptr;
}

bool CBackground::UpdateLogoTimer() {
  m_LogoClock += static_cast<f32>(m_pSharedInfos->m_FrameFactor);
  return m_LogoClock > m_LogoTime;
}

bool CBackground::UpdateLogoTimerLoop() {
  if (!UpdateLogoTimer()) return false;
  m_LogoClock = 0.0f;
  return true;
}

Result CBackground::SkipLogo() {
  m_LogoClock = m_LogoTime;
  return eFailed;
}
