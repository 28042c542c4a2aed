// The screen states from the intro logos to the menus: the four logos in
// turn, the loading screen, the choice of layered menu and its growing and
// sliding in.
#include "game/interface/Background.h"
#include "game/interface/LayeredMenu.h"
#include "game/world/HiddenObjectsWorld.h"

// Plays the logos, then builds the layered menu and animates it into place. The work is split over
// two methods that share m_ScreenState: MoveIntroState advances on the logo timers and the menu's
// ticks, while RenderIntroState draws and also moves the loading states on. HasLogo lets the first
// skip logos whose name is empty, and answers false for a state outside the four logos. The menu
// is chosen in the render half, at eScreenMenuPrepare, and the move half then ticks that same
// m_pCurrentMenu through growing and sliding.
bool CHiddenObjectsWorld::HasLogo(i32 state) const {
  const i32 index = state - eScreenLogo1;
  if (index < 0 || index >= static_cast<i32>(kLogoCount)) return false;
  return m_pData->m_LogoNames[index][0] != 0;
}

void CHiddenObjectsWorld::MoveIntroState() {
  CBackground* bg = m_pBackground;
  switch (m_ScreenState) {
    case eScreenLogo1:
      if (bg && bg->UpdateLogoTimerLoop()) {
        // Logo 2 also counts as present when the background has splash 2, even if its name is
        // empty; logos 3 and 4 go by name alone. With only names 1 and 4 set and no splash 2, logo
        // 1 leads straight to logo 4.
        if (HasLogo(eScreenLogo2) || bg->HasSplash(2)) SetScreen(eScreenLogo2, true);
        else if (HasLogo(eScreenLogo3)) SetScreen(eScreenLogo3, true);
        else if (HasLogo(eScreenLogo4)) SetScreen(eScreenLogo4, true);
        else SetScreen(eScreenToMenu, true);
      }
      break;
    case eScreenLogo2:
      if (bg && bg->UpdateLogoTimerLoop()) {
        if (HasLogo(eScreenLogo3)) SetScreen(eScreenLogo3, true);
        else if (HasLogo(eScreenLogo4)) SetScreen(eScreenLogo4, true);
        else SetScreen(eScreenToMenu, true);
      }
      break;
    case eScreenLogo3:
      if (bg && bg->UpdateLogoTimerLoop()) SetScreen(HasLogo(eScreenLogo4) ? eScreenLogo4 : eScreenToMenu, true);
      break;
    case eScreenLogo4:
      if (bg && bg->UpdateLogoTimer()) SetScreen(eScreenToMenu, true);
      break;
    case eScreenToMenu:
      FollowFadeVolume();
      break;
    case eScreenMenuIn:
      if (m_pCurrentMenu && m_pCurrentMenu->TickSlow()) {
        PointerParallax(true);
        SetScreen(eScreenMenuSettle, false);
      }
      break;
    case eScreenMenuSettle:
      if (m_pCurrentMenu && m_pCurrentMenu->TickFast()) SetScreen(eScreenMainMenu, false);
      break;
    default:
      break;
  }
}

void CHiddenObjectsWorld::RenderIntroState() {
  CBackground* bg = m_pBackground;
  const i32 state = m_ScreenState;
  if (state >= eScreenLogo1 && state <= eScreenLogo4) {
    // Each logo is shown once, the first frame of its state.
    if (bg && m_LogoShown != state) {
      m_LogoShown = state;
      switch (state) {
        case eScreenLogo1: bg->ShowLogo1(); break;
        case eScreenLogo2: bg->ShowLogo2(); break;
        case eScreenLogo3: bg->ShowLogo3(); break;
        default: bg->ShowLogo4(); break;
      }
      PauseInput();
    }
    if (bg) bg->RenderLogo();
    return;
  }
  switch (state) {
    case eScreenToMenu:
      RenderCaptured();
      if (bg) bg->RenderLoading();
      if (IsFadeDone()) SetScreen(eScreenMenuPrepare, false);
      break;
    case eScreenMenuPrepare: {
      RenderCaptured();
      if (bg) {
        bg->FreeLogo();
        bg->RenderLoading();
      }
      NotifyHost(kHostLoadingBegins);
      const GameData* d = m_pData;
      // One finished game in the current slot, in either mode, is enough for the outro menu to
      // stand behind the main menu.
      const bool completed =
          d->m_Profiles[eGameNormal][d->m_ProfileSlot].m_bFinished || d->m_Profiles[eGameTimed][d->m_ProfileSlot].m_bFinished;
      m_pCurrentMenu = completed ? SelectOutroMenu() : SelectIntroMenu();
      NotifyHost(kHostLoadingEnds);
      SetScreen(eScreenMenuIn, true);
      PauseInput();
      break;
    }
    // The short way in: once the fade is done it goes straight to the main menu, with no growing
    // or sliding, and takes the intro menu even for a finished profile.
    case eScreenMenuDirect:
      RenderCaptured();
      if (bg) bg->RenderLoading();
      if (IsFadeDone()) {
        NotifyHost(kHostLoadingBegins);
        m_pCurrentMenu = SelectIntroMenu();
        NotifyHost(kHostLoadingEnds);
        SetScreen(eScreenMainMenu, false);
        PauseInput();
      }
      break;
    case eScreenMenuIn:
      if (m_pCurrentMenu) m_pCurrentMenu->RenderGrow();
      break;
    case eScreenMenuSettle:
      if (m_pCurrentMenu) m_pCurrentMenu->RenderSlide();
      break;
    default:
      break;
  }
}
