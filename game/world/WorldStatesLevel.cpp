// The screen states of a change of level and of the popups over play: the
// old level left, the loading picture and the entry text, the new level
// entered, the queued messages and the objective.
#include "engine/core/SharedInfos.h"
#include "game/interface/Background.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/PopupText.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/LevelBase.h"

// Takes the player from one level to the next and runs the popups over play. The render half holds
// most of the control: at eScreenLevelLeave it checks the request in m_RequestedLevel and
// m_RequestedParam, then goes through the loading picture and entry text or, when
// ShowLevelEntryText fails, straight to eScreenLevelEnter. Either route makes one GoToLevel call
// between the two host notices. The move half steps the entry text, message or objective until it
// is done, then returns to play. A param of -1 means that none was asked for.
void CHiddenObjectsWorld::MoveLevelState() {
  switch (m_ScreenState) {
    case eScreenLevelLeave:
      FollowFadeVolume();
      break;
    case eScreenLevelText:
    case eScreenMessage:
    case eScreenObjective: {
      CPopupText* popup = m_ScreenState == eScreenLevelText ? m_pPopupLevel
                          : m_ScreenState == eScreenMessage ? m_pPopupInGame
                                                            : m_pPopupWaiting;
      // StepPopup stands first so that the popup is stepped even while the fade runs; with the
      // tests swapped it would stand still until the fade ended.
      if (StepPopup(popup, false) && IsFadeDone()) SetScreen(eScreenPlay, true);
      AddPlayTime();
      break;
    }
    default:
      break;
  }
}

// A request for a level that does not exist is dropped: play goes on in
// the current level, or the menus come back without one.
bool CHiddenObjectsWorld::LeaveForRequestedLevel() {
  // A request of -1 becomes 4294967295 in the cast, so the sign test below rejects it whatever the
  // lookup returned.
  CLevelBase* requested = GetLevel(static_cast<u32>(m_RequestedLevel));
  if (m_RequestedLevel < 0 || !requested) {
    m_RequestedLevel = -1;
    m_RequestedParam = -1;
    if (CurrentLevel()) {
      SetScreen(eScreenPlay, true);
    } else {
      if (m_pMenuDialog) m_pMenuDialog->Open(0);
      SetScreen(eScreenToMenu, true);
    }
    return false;
  }
  CLevelBase* current = CurrentLevel();
  // Asking for the current level with no param leaves its param alone. In level 3, a request for
  // level 3 with param -1 skips this call, while level 3 with param 0 makes it.
  if (current && (current != requested || m_RequestedParam != -1)) current->LeaveParam();
  return true;
}

void CHiddenObjectsWorld::RenderLevelState() {
  CBackground* bg = m_pBackground;
  CMenuDialog* menu = m_pMenuDialog;
  switch (m_ScreenState) {
    case eScreenLevelLeave: {
      RenderCaptured();
      // Only a change without a given param waits for the fade under the loading screen; a jump to
      // a given param goes on at once.
      if (!IsFadeDone() && m_RequestedParam == -1) {
        if (bg) bg->RenderLoading();
        break;
      }
      if (!LeaveForRequestedLevel()) break;
      CLevelBase* level = GetLevel(static_cast<u32>(m_RequestedLevel));
      const LevelParam* record =
          level->GetParam(m_RequestedParam != -1 ? static_cast<u32>(m_RequestedParam) : level->GetCurrentParam());
      if (Succeeded(ShowLevelEntryText())) {
        if (record && record->m_LoadingPicture[0] && bg) {
          // The name is a byte string of the level file: each byte one character.
          char16_t picture[sizeof record->m_LoadingPicture];
          u32 n = 0;
          // The bound keeps one place for the closing zero. The cast to u8 matters where
          // characters are signed: byte 0xE9 must become 0x00E9, not 0xFFE9.
          for (; n + 1 < sizeof picture / sizeof picture[0] && record->m_LoadingPicture[n]; ++n)
            picture[n] = static_cast<u8>(record->m_LoadingPicture[n]);
          picture[n] = 0;
          bg->SetPicture(picture);
        }
        SetScreen(eScreenLevelPicture, true);
      } else {
        SetScreen(eScreenLevelEnter, false);
      }
      if (m_RequestedParam == -1 && bg) bg->RenderLoading();
      break;
    }
    case eScreenLevelPicture:
    case eScreenLevelLoad:
      if (m_pPopupLevel) {
        m_pPopupLevel->Update(ePopupConsumed, 0.0f);
        m_pPopupLevel->RenderBackdrop(true, false, true);
        m_pPopupLevel->RenderText();
      }
      if (bg) bg->RenderLayers(true, false, false, false);
      if (m_ScreenState == eScreenLevelPicture) {
        if (IsFadeDone()) SetScreen(eScreenLevelLoad, false);
        break;
      }
      // Set before GoToLevel, so that a screen asked for during the load comes after this one and
      // is not overwritten by it.
      SetScreen(eScreenLevelText, false);
      NotifyHost(kHostLoadingBegins);
      GoToLevel(m_RequestedLevel);
      NotifyHost(kHostLoadingEnds);
      PauseInput();
      break;
    case eScreenLevelText:
      if (m_pPopupLevel) {
        m_pPopupLevel->RenderBackdrop(false, false, true);
        m_pPopupLevel->RenderText();
      }
      if (menu) menu->RenderNavButtons();
      if (m_PendingScreenState != 0) PauseInput();
      break;
    case eScreenLevelEnter:
      RenderCaptured();
      if (m_RequestedParam == -1 && bg) {
        bg->RenderDarken(255);
        bg->RenderLayers(false, true, false, false);
      }
      SetScreen(eScreenPlay, false);
      NotifyHost(kHostLoadingBegins);
      GoToLevel(m_RequestedLevel);
      NotifyHost(kHostLoadingEnds);
      PauseInput();
      break;
    case eScreenMessage:
    case eScreenObjective: {
      CPopupText* popup = m_ScreenState == eScreenMessage ? m_pPopupInGame : m_pPopupWaiting;
      if (popup) {
        popup->RenderBackdrop(true, true, false);
        popup->RenderText();
      }
      if (menu) menu->RenderNavButtons();
      break;
    }
    default:
      break;
  }
}
