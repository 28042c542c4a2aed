// The frames after the start-up until the screen states are part of the
// build: the intro logos in turn (a click ends one), then the intro
// layered menu growing in and staying. Escape quits.
#include "engine/services/Screenshot.h"
#include "game/interface/Background.h"
#include "game/world/HiddenObjectsWorld.h"
#include "platform/win/Window.h"

namespace {

constexpr u8 kEscapeKey = 1;  // key index of VK_ESCAPE

}  // namespace

bool CHiddenObjectsWorld::HasLogo(i32 state) const {
  const i32 index = state - eScreenLogo1;
  if (index < 0 || index >= static_cast<i32>(kLogoCount)) return false;
  return m_pData->m_LogoNames[index][0] != 0 || (index < 2 && m_pBackground->HasSplash(index + 1));
}

void CHiddenObjectsWorld::StepStartScreen() {
  SharedInfos* s = m_pSharedInfos;
  if (s->m_KeyPressed[kEscapeKey]) PostQuitMessage(0);
  if (m_ScreenState >= eScreenLogo1 && m_ScreenState <= eScreenLogo4) {
    const bool shown = HasLogo(m_ScreenState);
    if (shown && s->m_MousePressed[0]) m_pBackground->SkipLogo();
    if (shown && !m_pBackground->UpdateLogoTimerLoop()) return;
    // The next logo there is, else the menu.
    do {
      ++m_ScreenState;
    } while (m_ScreenState <= eScreenLogo4 && !HasLogo(m_ScreenState));
    switch (m_ScreenState) {
      case eScreenLogo2: m_pBackground->ShowLogo2(); return;
      case eScreenLogo3: m_pBackground->ShowLogo3(); return;
      case eScreenLogo4: m_pBackground->ShowLogo4(); return;
      default: break;
    }
    m_pBackground->FreeLogo();
    m_ScreenState = eScreenToMenu;
    if (!m_pIntroMenu->IsLoaded()) m_pIntroMenu->LoadAssets();
    m_pIntroMenu->ResetClock();
    m_bMenuGrown = false;
    return;
  }
  if (!m_bMenuGrown && m_pIntroMenu->TickSlow()) m_bMenuGrown = true;
}

void CHiddenObjectsWorld::RenderStartScreen() {
  if (m_ScreenState >= eScreenLogo1 && m_ScreenState <= eScreenLogo4) {
    if (HasLogo(m_ScreenState)) m_pBackground->RenderLogo();
  } else if (m_pIntroMenu->IsLoaded()) {
    if (m_bMenuGrown) m_pIntroMenu->RenderAtAnchor(false, false);
    else m_pIntroMenu->RenderGrow();
  }
}

Result CHiddenObjectsWorld::Move() {
  CManagedWorld::Move();
  if (!m_bLoaded) return eOK;
  if (m_pScreenshot) m_pScreenshot->Update();
  StepStartScreen();
  return eOK;
}

void CHiddenObjectsWorld::Render() {
  if (m_bLoaded) RenderStartScreen();
  if (m_pScreenshot) m_pScreenshot->Render();
  CManagedWorld::Render();
}
