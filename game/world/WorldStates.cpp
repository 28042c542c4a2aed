// The screen states' common parts: the change of state with its fade, the
// per-frame update and drawing around each state's own, and the small
// entries the menus and the menubar call.
#include <algorithm>

#include "engine/core/SharedInfos.h"
#include "engine/core/Timer.h"
#include "engine/frame/World.h"
#include "engine/services/Screenshot.h"
#include "engine/services/SoundsManager.h"
#include "engine/services/StringsManager.h"
#include "game/interface/Background.h"
#include "game/interface/InertiaPosition.h"
#include "game/interface/LayeredMenu.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/PopupText.h"
#include "game/interface/TouchScreen.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/LevelBase.h"
#include "platform/win/Keys.h"

// --- Changing state ----------------------------------------------------------------------------

void CHiddenObjectsWorld::SetScreen(i32 state, bool withFade) {
  // With a fade the new state waits in m_PendingScreenState until Render has drawn and captured
  // the old one; a second request before that replaces the first. The value 0 means that nothing
  // waits, so state 0 cannot be reached through a fade.
  SharedInfos* s = m_pSharedInfos;
  const bool ctrl = s->m_KeyDown[KeyIndexFromVirtualKey(VK_CONTROL)] != 0;
  // In developer mode a held Ctrl key skips the fade.
  if ((m_pData && m_pData->m_bDeveloperMode && ctrl) || !withFade) {
    m_PrevScreenState = m_ScreenState;
    m_ScreenState = state;
  } else {
    m_PendingScreenState = state;
  }
  // A click cannot cross a change of state.
  m_LevelBusy = 0;
  m_TooltipBusy = 0;
  s->m_MouseDown[0] = 0;
  s->m_MouseReleased[0] = 0;
}

void CHiddenObjectsWorld::ApplyPendingScreen() {
  m_PrevScreenState = m_ScreenState;
  m_ScreenState = m_PendingScreenState;
  m_PendingScreenState = 0;
}

// Without the screenshot object there is no fade to wait for, so it counts as done.
bool CHiddenObjectsWorld::IsFadeDone() const { return !m_pScreenshot || m_pScreenshot->m_Alpha <= 0.0f; }

void CHiddenObjectsWorld::PauseInput() {
  if (m_pTimerFactor) m_pTimerFactor->Tick();
  m_bIgnoreMouse = 1;
}

void CHiddenObjectsWorld::NotifyHost(i32 code) {
  if (pfHostEvent) pfHostEvent(code, 0);
}

void CHiddenObjectsWorld::PointerParallax(bool toMenu) {
  const SharedInfos* s = m_pSharedInfos;
  if (!m_pData || s->m_VirtualWidth == 0 || s->m_VirtualHeight == 0) return;
  // The left edge gives 1 and the right edge -1, so the parallax runs against the pointer; the
  // clamp keeps a pointer outside the screen within these limits.
  const f32 px = std::clamp((s->m_MousePos[0] / s->m_VirtualWidth - 0.5f) * -2.0f, -1.0f, 1.0f);
  const f32 py = std::clamp((s->m_MousePos[1] / s->m_VirtualHeight - 0.5f) * -2.0f, -1.0f, 1.0f);
  m_pData->m_Parallax = {px, py, 0.0f};
  if (toMenu && m_pCurrentMenu) m_pCurrentMenu->SetSlideVector(m_pData->m_Parallax);
}

void CHiddenObjectsWorld::FollowFadeVolume() {
  if (!m_pAudioEngine || !m_pSoundsManager || !m_pScreenshot) return;
  // The manager's volume is scaled by the fade: 0.8 at alpha 0.5 is applied as 0.4.
  m_pSoundsManager->ApplyVolume(m_pSoundsManager->m_Volume * m_pScreenshot->m_Alpha);
}

// The captured picture at full alpha, under what the state draws next.
void CHiddenObjectsWorld::RenderCaptured() {
  if (m_pScreenshot) m_pScreenshot->RenderAlpha(255);
}

void CHiddenObjectsWorld::ShowNav(bool previous, bool next, bool close) {
  if (!m_pMenuDialog) return;
  m_pMenuDialog->HideNavButtons();
  m_pMenuDialog->ShowNavButtons(previous, next, close);
  m_pMenuDialog->UpdateNavButtons();
}

// The nav buttons of a paged popup and its step with the clicked one.
bool CHiddenObjectsWorld::StepPopup(CPopupText* popup, bool close) {
  // True means that the popup no longer holds the screen, or that there is none; false means that
  // Update returned ePopupConsumed.
  if (!popup) return true;
  ShowNav(!popup->IsOnFirstPage(), true, close);
  const i32 nav = m_pMenuDialog ? m_pMenuDialog->GetClickedNavButton() : ePopupConsumed;
  return popup->Update(nav, 0.0f) != ePopupConsumed;
}

void CHiddenObjectsWorld::AddPlayTime() {
  if (m_pData && m_pData->m_GameMode != eGameNone) m_Profiles.AddPlayTime(m_pData->m_GameMode, m_pData->m_ProfileSlot);
}

const char16_t* CHiddenObjectsWorld::GameString(i32 id) const {
  return m_pStringsManager ? m_pStringsManager->GetString(id) : u"MISSING STRING !!!";
}

void CHiddenObjectsWorld::PutPopupString(CPopupText* popup, i32 id) {
  if (!popup) return;
  popup->Clear();
  popup->SetText(id, GameString(id));
}

// --- The frame ---------------------------------------------------------------------------------

Result CHiddenObjectsWorld::Move() {
  SharedInfos* s = m_pSharedInfos;
  if (!m_bLoaded) {
    CManagedWorld::Move();
    return eOK;
  }
  // Without focus play pauses once; nothing else runs once the fade is done.
  if (!s->m_HasFocus) {
    if (!m_bFocusLost) {
      m_bFocusLost = true;
      if (m_ScreenState == eScreenPlay) OpenPauseMenu();
    }
    // While a fade runs the frame goes on as usual, so a change of screen is not frozen halfway
    // when focus is lost.
    if (IsFadeDone()) {
      if (m_pTimerFactor) m_pTimerFactor->Tick();
      return eOK;
    }
  } else {
    m_bFocusLost = false;
  }
  CManagedWorld::Move();
  MoveCamera();
  if (m_pScreenshot) m_pScreenshot->Update();
  if (m_pTouchScreen) m_pTouchScreen->Update();
  MoveState();
  // The request is not cleared here. The range test keeps it from starting the change again while
  // the states from eScreenLevelLeave to eScreenObjective are at work, and a pending state or a
  // running fade holds it back until a later frame.
  if (m_RequestedLevel != -1 && m_PendingScreenState == 0 &&
      (m_ScreenState < eScreenLevelLeave || m_ScreenState > eScreenObjective) && IsFadeDone()) {
    if (m_pBackground) m_pBackground->RandomizeLoadingIcons();
    SetScreen(eScreenLevelLeave, true);
  }
  return eOK;
}

void CHiddenObjectsWorld::Render() {
  SharedInfos* s = m_pSharedInfos;
  if (!m_bLoaded) {
    CManagedWorld::Render();
    return;
  }
  // Cleared before the state draws, so a value left from an earlier frame cannot bring the popup
  // up again.
  m_bPopupOnTop = false;
  RenderState();
  if (m_PendingScreenState != 0) {
    // The capture must come after RenderState and before the change, because it takes the picture
    // of the old state. The new state is first moved and drawn on the next frame.
    if (m_pScreenshot) m_pScreenshot->Capture(0, 0, 0, 0);
    ApplyPendingScreen();
  } else if (m_pScreenshot) {
    m_pScreenshot->Render();
  }
  if (m_pTouchScreen) m_pTouchScreen->Render();
  if (m_bPopupOnTop && m_pPopupInGame) {
    // Alpha 0 ends the fade, even one captured just above, so IsFadeDone is true from here on.
    if (m_pScreenshot) m_pScreenshot->m_Alpha = 0.0f;
    m_pPopupInGame->RenderBackdrop(true, true, false);
    m_pPopupInGame->RenderText();
    if (m_pMenuDialog) m_pMenuDialog->RenderNavButtons();
  }
  if (!s->m_HasFocus && m_pBackground) {
    m_pBackground->RenderDarken(255);
    m_pBackground->RenderDarken(255);
  }
  if (m_ScreenState == eScreenPlay && m_pData->m_bDeveloperMode && m_pData->m_bDeveloperOverlay) {
    if (m_pData->m_bDeveloperLevelList) RenderDeveloperLevelList();
    else RenderDeveloperOverlay();
  }
  CManagedWorld::Render();
}

// The groups are ranges of state numbers, tested in rising order, so a new state must get a number
// inside its group's range. Each limit with <= belongs to the lower group, while eScreenPlay
// itself goes to MovePlayState.
void CHiddenObjectsWorld::MoveState() {
  const i32 state = m_ScreenState;
  if (state <= eScreenMenuSettle) MoveIntroState();
  else if (state <= eScreenLegals) MoveMenuState();
  else if (state <= eScreenOutroMenu) MoveOutroState();
  else if (state < eScreenPlay) MoveLevelState();
  else MovePlayState();
}

// The limits must stay the same as in MoveState, or one group would move a state and another draw
// it.
void CHiddenObjectsWorld::RenderState() {
  const i32 state = m_ScreenState;
  if (state <= eScreenMenuSettle) RenderIntroState();
  else if (state <= eScreenLegals) RenderMenuState();
  else if (state <= eScreenOutroMenu) RenderOutroState();
  else if (state < eScreenPlay) RenderLevelState();
  else RenderPlayState();
}

// --- Small entries -----------------------------------------------------------------------------

void CHiddenObjectsWorld::ResumePlay() { SetScreen(eScreenPlay, true); }

void CHiddenObjectsWorld::OpenPauseMenu() {
  // The dialog opens at once while the screen changes after the fade, so the old state can still
  // run with dialog 1 open; OpenMainMenu does the same with dialog 2.
  if (m_pMenuDialog) m_pMenuDialog->Open(1);
  SetScreen(eScreenPause, true);
}

void CHiddenObjectsWorld::OpenMainMenu() {
  if (m_pMenuDialog) m_pMenuDialog->Open(2);
  SetScreen(eScreenToMenu, true);
}

void CHiddenObjectsWorld::OpenBonusMenu() { SetScreen(eScreenMoreBonusLoad, true); }

void CHiddenObjectsWorld::ShowPreview() { SetScreen(eScreenPreview, true); }

void CHiddenObjectsWorld::ShowObjective() {
  if (!m_pPopupWaiting) return;
  // The text must be in place before LayoutPage, which works on what the popup holds.
  PutPopupString(m_pPopupWaiting, m_ObjectiveMessage);
  m_pPopupWaiting->LayoutPage(true);
  SetScreen(eScreenObjective, true);
}

i32 CHiddenObjectsWorld::OpenHelpPage(i32 tutorial) {
  CLevelBase* level = CurrentLevel();
  if (!level) return -1;
  const GameData* d = m_pData;
  // A mode outside the table would index past m_Profiles, so the nearest valid one is used.
  const i32 mode = std::clamp<i32>(d->m_GameMode, 0, kGameModes - 1);
  level->OpenHelp(d->m_Profiles[mode][d->m_ProfileSlot].m_TutorialSeen, tutorial);
  // From the pause screen the help appears at once; from other states it fades in.
  SetScreen(eScreenHelp, m_ScreenState != eScreenPause);
  return 0;
}
