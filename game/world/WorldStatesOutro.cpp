// The screen states of the end of the game: the loading screen, the outro
// layered menu with the end texts, its growing and sliding in, and the
// outro menu that leads to the web scoring or back to the main menu.
#include "engine/core/SharedInfos.h"
#include "game/interface/Background.h"
#include "game/interface/LayeredMenu.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/PopupText.h"
#include "game/world/HiddenObjectsWorld.h"

namespace {

constexpr i32 kDialogWebAccount = 17;  // the web-scoring account, asked for first
constexpr i32 kDialogSendScore = 18;   // the offer to send the finished game's score

}  // namespace

void CHiddenObjectsWorld::MoveOutroState() {
  switch (m_ScreenState) {
    case eScreenCompleted:
      FollowFadeVolume();
      break;
    case eScreenOutroText:
      if (StepPopup(m_pPopupInGame, false)) {
        PointerParallax(true);
        SetScreen(eScreenOutroIn, true);
      }
      break;
    case eScreenOutroIn:
      if (IsFadeDone() && m_pCurrentMenu && m_pCurrentMenu->TickSlow()) {
        PointerParallax(true);
        SetScreen(eScreenOutroSettle, false);
      }
      break;
    case eScreenOutroSettle:
      if (m_pCurrentMenu && m_pCurrentMenu->TickFast()) SetScreen(eScreenOutroMenu, false);
      break;
    case eScreenOutroMenu:
      PointerParallax(false);
      if (!m_pMenuDialog) break;
      ShowNav(false, false, true);
      if (m_pMenuDialog->GetClickedNavButton() == eNavClose) {
        m_pMenuDialog->PlaySound();
        LeaveOutroMenu();
      }
      break;
    default:
      break;
  }
}

// With web scoring a finished game is offered to the score server: the
// account first, then the score; otherwise the main menu.
void CHiddenObjectsWorld::LeaveOutroMenu() {
  const GameData* d = m_pData;
  if (m_pNetworkEngine && d->m_bWebScoring && !d->m_bDeveloperProfile) {
    if (!d->m_bWebRegistered || d->m_GameMode == eGameNone) {
      m_pMenuDialog->Open(kDialogWebAccount);
      SetScreen(eScreenToMenu, true);
      return;
    }
    const i32 mode = d->m_GameMode < static_cast<i32>(kGameModes) ? d->m_GameMode : eGameNormal;
    if (!d->m_Profiles[mode][d->m_ProfileSlot].m_bScoreSent) {
      m_pMenuDialog->Open(kDialogSendScore);
      SetScreen(eScreenToMenu, true);
      return;
    }
  }
  OpenMainMenu();
}

void CHiddenObjectsWorld::RenderOutroState() {
  CBackground* bg = m_pBackground;
  switch (m_ScreenState) {
    case eScreenCompleted:
      RenderCaptured();
      if (bg) bg->RenderLoading();
      if (IsFadeDone()) SetScreen(eScreenOutroPrepare, false);
      break;
    case eScreenOutroPrepare: {
      RenderCaptured();
      if (bg) bg->RenderLoading();
      NotifyHost(kHostLoadingBegins);
      m_pCurrentMenu = SelectOutroMenu();
      NotifyHost(kHostLoadingEnds);
      const char16_t* text = m_pPopupInGame ? m_pPopupInGame->GetSource() : nullptr;
      if (text && text[0]) {
        SetScreen(eScreenOutroText, true);
      } else {
        PointerParallax(true);
        SetScreen(eScreenOutroIn, false);
      }
      if (m_pCurrentMenu) m_pCurrentMenu->RenderShrink();
      PauseInput();
      m_bPopupOnTop = true;
      break;
    }
    case eScreenOutroText:
      if (m_pPopupInGame) {
        m_pPopupInGame->RenderBackdrop(true, true, false);
        m_pPopupInGame->RenderText();
      }
      if (m_pMenuDialog) m_pMenuDialog->RenderNavButtons();
      break;
    case eScreenOutroIn:
      if (m_pCurrentMenu) m_pCurrentMenu->RenderShrink();
      break;
    case eScreenOutroSettle:
      if (m_pCurrentMenu) m_pCurrentMenu->RenderSlide();
      break;
    case eScreenOutroMenu:
      if (m_pCurrentMenu) m_pCurrentMenu->RenderAtAnchor(false, false);
      if (m_pMenuDialog) m_pMenuDialog->RenderNavButtons();
      break;
    default:
      break;
  }
}
