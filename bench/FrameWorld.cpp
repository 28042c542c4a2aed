#include "bench/FrameWorld.h"

#include <algorithm>
#include <new>

#include "engine/3d/Font.h"
#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Param.h"
#include "engine/core/RawHeader.h"
#include "engine/core/Timer.h"
#include "engine/frame/WinMain.h"
#include "engine/services/Brightness.h"
#include "engine/services/Languages.h"
#include "engine/services/MusicManager.h"
#include "engine/services/Screenshot.h"
#include "engine/services/SoundsManager.h"
#include "engine/services/StringsManager.h"
#include "platform/win/Window.h"

namespace {

constexpr char16_t kTextsFolder[] = u"strings/";
constexpr u16 kClickSound = 0;   // the first entry of the sample's sound list
constexpr u8 kEscapeKey = 1;     // key index of VK_ESCAPE
constexpr u32 kTitleColor = 0xFFFFFFFFu;
constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Writes the failing step's line and gives eFailed for the start-up box.
Result StepFailed(const SharedInfos* s, const char16_t* step) {
  WriteLog(s->m_LogPath, 0, u"# CFrameWorld::Load failed! %s error\n", step);
  return eFailed;
}

f32 Clamped(f32 v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

CFrameWorld::CFrameWorld() : m_Scene(kIdentity) {
  Format(m_DataPrefix, u"_raw.%s.%s/", u"full", kPlatformName);
}

CFrameWorld::~CFrameWorld() = default;

Result CFrameWorld::LoadOptions(const char16_t* appName) {
  SetAppInfo(0x2422, kWindowClass, appName, kDataFolder, 0);
  return eFailed;  // no options file is read: the start-up choices stand
}

// --- Load --------------------------------------------------------------------------------

Result CFrameWorld::Load(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable, u8 vsync,
                         u32 orientation, const char16_t* dataPath, u16, u16) {
  // The design size of every layout is the main text's default size.
  SharedInfos* s = m_pSharedInfos;
  CParam* main = s->m_pMainParam;
  const u16 virtualWidth = main ? main->ReadUShort(u"CAMERA", u"DEFAULT_WIDTH", 1024) : 1024;
  const u16 virtualHeight = main ? main->ReadUShort(u"CAMERA", u"DEFAULT_HEIGHT", 768) : 768;
  if (Failed(CManagedWorld::Load(window, width, height, colorDepth, fullscreen, resizable, vsync, orientation,
                                 dataPath, virtualWidth, virtualHeight)))
    return StepFailed(s, u"CManagedWorld::Load");
  // No options file says which kind of font to use: the main text's kind.
  if (Failed(LoadFont(0))) return StepFailed(s, u"LoadFont");
  if (Failed(LoadScreenshot())) return StepFailed(s, u"LoadScreenshot");
  if (Failed(LoadSounds())) return StepFailed(s, u"LoadSoundsManager");
  if (Failed(LoadMusic())) return StepFailed(s, u"LoadMusicManager");
  if (Failed(LoadStrings())) return StepFailed(s, u"LoadStringsManager");
  if (Failed(LoadBrightness())) return StepFailed(s, u"LoadBrightnessManager");
  if (Failed(LoadBackground())) return StepFailed(s, u"CBackground");
  if (Failed(LoadIntroMenu())) return StepFailed(s, u"CScreenLayeredMenu");
  StartScreens();
  // The loading time does not count as the first frame's.
  if (m_pTimerFactor) m_pTimerFactor->Tick();
  return eOK;
}

// Without an audio module the sounds and the music are simply absent.
Result CFrameWorld::LoadSounds() {
  if (Failed(LoadSoundsManager())) return eFailed;
  if (!m_pSoundsManager) return eOK;
  if (Failed(m_pSoundsManager->OnRawSounds(kTextsFolder))) return eFailed;
  m_pSoundsManager->SetVolume(1.0f);
  return m_pSoundsManager->AddSound(kClickSound, false);
}

Result CFrameWorld::LoadMusic() {
  if (Failed(LoadMusicManager())) return eFailed;
  if (m_pMusicManager) m_pMusicManager->SetVolume(1.0f, true);
  return eOK;
}

// The texts of the system's language, in the form the main font reads.
Result CFrameWorld::LoadStrings() {
  if (Failed(LoadStringsManager())) return eFailed;
  CStringsManager* strings = m_pStringsManager;
  if (Failed(strings->OnRawSymbols(m_FontType, kTextsFolder))) return eFailed;
  strings->SetWordWrapSets(m_FontType);
  strings->DetectLanguages(m_FontType, kTextsFolder);
  return strings->OnRawLanguage(m_FontType, kTextsFolder, kKeepLanguage);
}

// A display that refuses the ramp is no failure: the level then shows
// through the frame's last pass.
Result CFrameWorld::LoadBrightness() {
  if (Failed(LoadBrightnessManager())) return eFailed;
  const i32 level = m_pExternalParam ? m_pExternalParam->ReadInt(u"BRIGHTNESS", u"DEFAULT_BRIGHTNESS", 127) : 127;
  m_pBrightnessManager->SetBrightness(static_cast<u16>(std::clamp(level, 0, 255)));
  return eOK;
}

Result CFrameWorld::LoadBackground() {
  ReadLogoNames(m_pSharedInfos->m_pMainParam, u"WIN32", &m_LogoNames);
  m_pBackground.reset(new (std::nothrow) CBackground(m_pSharedInfos));
  if (!m_pBackground) return eOutOfMemory;
  m_pBackground->SetLogoNames(&m_LogoNames);
  return m_pBackground->Load();
}

Result CFrameWorld::LoadIntroMenu() {
  m_pIntroMenu.reset(new (std::nothrow) CScreenLayeredMenu(m_pSharedInfos, 0, this));
  if (!m_pIntroMenu || Failed(m_pIntroMenu->Create())) return eFailed;
  char16_t name[kMaxPath];
  if (!FormatLayeredMenuName(m_DataPrefix, 0, u".raw", name, kMaxPath)) return eFailed;
  CDataStream* stream = OpenRawFile(name, kRawFileVersion, u"", 0);
  if (!stream) {
    WriteLog(m_pSharedInfos->m_LogPath, 0, u"# CFrameWorld::Load failed! \"%s\" is missing !!!\n", name);
    return eFailed;
  }
  const Result read = m_pIntroMenu->ReadRaw(stream);
  stream->Close();
  delete stream;
  if (Failed(read)) return eFailed;
  return m_pIntroMenu->LoadAssets();
}

Result CFrameWorld::Unload() {
  if (m_pIntroMenu) {
    m_pIntroMenu->UnloadAssets();
    m_pIntroMenu->Release();
    m_pIntroMenu.reset();
  }
  if (m_pBackground) {
    m_pBackground->Unload();
    m_pBackground.reset();
  }
  return CManagedWorld::Unload();
}

// --- Host ----------------------------------------------------------------------------------

void CFrameWorld::GetReferenceSize(f32* width, f32* height) {
  *width = m_pSharedInfos->m_VirtualWidth;
  *height = m_pSharedInfos->m_VirtualHeight;
}

void CFrameWorld::GetParallax(f32* x, f32* y) {
  *x = m_Parallax.x;
  *y = m_Parallax.y;
}

const char16_t* CFrameWorld::GetLanguageCode() {
  return LanguageCode(m_pStringsManager ? m_pStringsManager->m_Language : 0);
}

// --- Frames --------------------------------------------------------------------------------

bool CFrameWorld::HasLogo(u32 index) const {
  return (index < kLogoCount && m_LogoNames[index][0] != 0) || (index < 2 && m_pBackground->HasSplash(index + 1));
}

u32 CFrameWorld::NextLogo(u32 index) const {
  for (u32 next = index + 1; next < kLogoCount; ++next)
    if (HasLogo(next)) return next;
  return kLogoCount;
}

// The logo the background's Load put in place comes first; with none the
// menu grows in at once.
void CFrameWorld::StartScreens() {
  m_Logo = m_pBackground->GetCurrentLogo();
  m_bLogoShown = true;
  if (HasLogo(m_Logo)) {
    m_Screen = eScreenLogo;
    return;
  }
  m_pBackground->FreeLogo();
  m_pIntroMenu->ResetClock();
  m_Screen = eScreenMenuGrow;
}

void CFrameWorld::OnLogoEnded() {
  const u32 next = NextLogo(m_Logo);
  if (next < kLogoCount) {
    m_Logo = next;
    m_bLogoShown = false;
    ChangeScreen(eScreenLogo);
    return;
  }
  m_pIntroMenu->ResetClock();
  ChangeScreen(eScreenMenuGrow);
}

// The pointer's place as a parallax vector: the screen's middle is 0, its
// edges -1 and 1 the other way round.
void CFrameWorld::UpdatePointerParallax() {
  const SharedInfos* s = m_pSharedInfos;
  if (!s->m_VirtualWidth || !s->m_VirtualHeight) return;
  m_Parallax.x = Clamped((s->m_MousePos[0] / s->m_VirtualWidth - 0.5f) * -2.0f);
  m_Parallax.y = Clamped((s->m_MousePos[1] / s->m_VirtualHeight - 0.5f) * -2.0f);
}

Result CFrameWorld::Move() {
  CManagedWorld::Move();
  SharedInfos* s = m_pSharedInfos;
  if (s->m_KeyPressed[kEscapeKey]) PostQuitMessage(0);
  if (m_pScreenshot) m_pScreenshot->Update();
  if (m_Pending != eScreenNone) return eOK;
  switch (m_Screen) {
    case eScreenLogo:
      // A click ends the logo at the next update.
      if (s->m_MousePressed[0]) {
        m_pBackground->SkipLogo();
        if (m_pSoundsManager) m_pSoundsManager->PlaySound(kClickSound);
      }
      if (m_pBackground->UpdateLogoTimerLoop()) OnLogoEnded();
      break;
    case eScreenMenuGrow:
      if (m_pIntroMenu->TickSlow()) {
        UpdatePointerParallax();
        m_pIntroMenu->SetSlideVector(m_Parallax);
        ChangeScreen(eScreenMenuSlide);
      }
      break;
    case eScreenMenuSlide:
      if (m_pIntroMenu->TickFast()) ChangeScreen(eScreenMenu);
      break;
    case eScreenMenu:
      UpdatePointerParallax();
      break;
    default:
      break;
  }
  return eOK;
}

void CFrameWorld::ShowLogo() {
  if (m_bLogoShown) return;
  // An index already current or a picture that did not load leaves the
  // logo texture as it is.
  switch (m_Logo) {
    case 0: m_pBackground->ShowLogo1(); break;
    case 1: m_pBackground->ShowLogo2(); break;
    case 2: m_pBackground->ShowLogo3(); break;
    default: m_pBackground->ShowLogo4(); break;
  }
  m_bLogoShown = true;
}

void CFrameWorld::RenderScreen() {
  switch (m_Screen) {
    case eScreenLogo:
      ShowLogo();
      m_pBackground->RenderLogo();
      break;
    case eScreenMenuGrow:
      m_pIntroMenu->RenderGrow();
      break;
    case eScreenMenuSlide:
      m_pIntroMenu->RenderSlide();
      break;
    case eScreenMenu:
      m_pIntroMenu->RenderAtAnchor(false, false);
      RenderTitle();
      break;
    default:
      break;
  }
}

// The game's name and version, the first two texts every language shares.
void CFrameWorld::RenderTitle() {
  const CStringsManager* strings = m_pStringsManager;
  if (!m_pFont || !strings || strings->m_CommonCount < 2) return;
  const i32 first = static_cast<i32>(strings->m_Count - strings->m_CommonCount);
  char16_t title[128];
  Format(title, u"%s %s", strings->GetString(first), strings->GetString(first + 1));
  const f32 y = m_pSharedInfos->m_VirtualHeight - 60.0f;
  m_pFont->DrawText(title, CVector3{0, y, 0}, eTextScreenCenterX | eTextCenterY, kTitleColor, 30, 30,
                    nullptr, nullptr, 0);
}

// The screen's drawing; a change waiting is made over a capture of this
// frame, which then fades out over the next screen. The managed world's
// passes (the brightness last) come after everything.
void CFrameWorld::Render() {
  RenderScreen();
  if (m_Pending != eScreenNone) {
    if (m_pScreenshot) m_pScreenshot->Capture(0, 0, 0, 0);
    if (m_Screen == eScreenLogo && m_Pending != eScreenLogo) m_pBackground->FreeLogo();
    m_Screen = m_Pending;
    m_Pending = eScreenNone;
  } else if (m_pScreenshot) {
    m_pScreenshot->Render();
  }
  CManagedWorld::Render();
}
