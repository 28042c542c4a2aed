// The screen states of the menus: the main menu with its dialog, the
// language switch, the more-games and more-bonus pages, the credits and
// the legal pages.
#include "engine/core/SharedInfos.h"
#include "engine/services/StringsManager.h"
#include "game/interface/Background.h"
#include "game/interface/LayeredMenu.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MoreBonus.h"
#include "game/interface/MoreGames.h"
#include "game/world/HiddenObjectsWorld.h"

namespace {

// The addresses of the credits buttons: the publisher's and the two studios' sites.
const char16_t* const kCreditsUrls[3] = {u"https://www.tracer.example/publisher", u"https://www.tracer.example/studio",
                                         u"https://www.tracer.example/engine"};
// Credits buttons 6, 7 and 8 give links 0, 1 and 2 into kCreditsUrls; another number falls outside
// that range and opens nothing.
constexpr i32 kFirstCreditsLink = 6;
// A bit mask for ShowLinkButtons. The bit of value 8, which play uses for its give-up button, is
// clear here.
constexpr u32 kMenuLinkButtons = 0x1E5;

// The dialog's results the main menu carries out.
enum : i32 {
  eResultMoreGames = 6,
  eResultNewNormal = 8,
  eResultContinueNormal = 9,
  eResultNewTimed = 10,
  eResultContinueTimed = 11,
  eResultBonus = 12,
  eResultCredits = 39,
  eResultLegals = 40,
};

}  // namespace

void CHiddenObjectsWorld::MoveMenuState() {
  switch (m_ScreenState) {
    case eScreenMainMenu:
      PointerParallax(false);
      break;
    case eScreenMoreGames:
      PointerParallax(false);
      // The answer is kept in m_PageNav and acted on in RenderMenuState, once the fade is done. A
      // page object that is missing counts as closed, so the screen returns to the main menu
      // instead of waiting for a click that cannot come.
      m_PageNav = m_pMoreGames ? m_pMoreGames->Update() : eNavClose;
      break;
    case eScreenMoreBonus:
      PointerParallax(false);
      m_PageNav = m_pMoreBonus ? m_pMoreBonus->Update() : eNavClose;
      break;
    case eScreenCredits:
      if (m_pMenuDialog) {
        const i32 button = m_pMenuDialog->GetClickedCreditsButton();
        const i32 link = button - kFirstCreditsLink;
        // The range test must come before kCreditsUrls is read, since button numbers below 6 make
        // the link negative.
        if (link >= 0 && link < 3 && m_pData->m_bExternalLinks) {
          m_pMenuDialog->UnloadCredits();
          FreeCreditsText();
          RequestOpenUrl(kCreditsUrls[link]);
        }
      }
      ScrollCredits();
      // Leaves just the close button, the one that RenderMenuState looks for on this screen.
      ShowNav(false, false, true);
      break;
    case eScreenLegals:
      ScrollLegals();
      ShowNav(false, false, true);
      break;
    default:
      break;
  }
}

// Runs the main menu as well as drawing it: the link buttons are updated, read and drawn, then the
// dialog is updated and drawn over them, and at last one choice is carried out. Without a dialog
// only the layered menu is drawn.
void CHiddenObjectsWorld::RenderMainMenu() {
  CMenuDialog* menu = m_pMenuDialog;
  if (m_pCurrentMenu) {
    const bool other = menu && menu->GetCurrentDialog() != 0;
    m_pCurrentMenu->RenderAtAnchor(other, other);
  }
  if (!menu) return;
  menu->HideGameButtons();
  menu->ShowLinkButtons(kMenuLinkButtons);
  menu->UpdateGameButtons();
  // Read after UpdateGameButtons and kept, because the click is not used until the dialog has had
  // its turn.
  const i32 button = menu->GetClickedGameButton();
  menu->RenderGameButtons();
  menu->Update();
  menu->Render();
  // The dialog goes before the link buttons: only a result of -1 reaches the links below, and a
  // result not listed here ends the frame with nothing opened.
  switch (menu->GetResult()) {
    case eResultMoreGames: SetScreen(eScreenMoreGamesLoad, true); return;
    case eResultNewNormal: StartNewGame(eGameNormal); return;
    case eResultContinueNormal: ContinueGame(eGameNormal); return;
    case eResultNewTimed: StartNewGame(eGameTimed); return;
    case eResultContinueTimed: ContinueGame(eGameTimed); return;
    case eResultBonus: OpenBonusMenu(); return;
    case eResultCredits: SetScreen(eScreenCreditsLoad, true); return;
    case eResultLegals: SetScreen(eScreenLegalsLoad, true); return;
    case -1: break;
    default: return;
  }
  const char16_t* url = button == eLinkCollectionCorner ? m_pData->m_MainWebSiteUrl
                        : button == eLinkFacebook       ? m_pData->m_FacebookUrl
                        : button == eLinkTwitter        ? m_pData->m_TwitterUrl
                                                        : nullptr;
  if (url) {
    menu->PlaySound();
    RequestOpenUrl(url);
  }
}

// A page loaded in the player's language, else in the fallbacks; false
// when none loads.
bool CHiddenObjectsWorld::OpenPage(bool bonus) {
  const i32 language = m_pStringsManager ? m_pStringsManager->m_Language : 0;
  // In language 3 the bonus page tries 3, 0 and then 12, while the more-games page stops after 3
  // and 0. In language 0 the first two tries are the same.
  const i32 tries[3] = {language, 0, 12};
  const i32 count = bonus ? 3 : 2;
  for (i32 i = 0; i < count; ++i) {
    const Result r = bonus ? OpenMoreBonus(tries[i]) : OpenMoreGames(tries[i]);
    if (Succeeded(r)) return true;
  }
  return false;
}

void CHiddenObjectsWorld::RenderMenuState() {
  CBackground* bg = m_pBackground;
  CMenuDialog* menu = m_pMenuDialog;
  // Without a strings manager the pages are loaded in language 0, as in OpenPage.
  const i32 language = m_pStringsManager ? m_pStringsManager->m_Language : 0;
  switch (m_ScreenState) {
    case eScreenMainMenu:
      RenderMainMenu();
      break;
    case eScreenLanguage:
      RenderCaptured();
      if (bg) bg->RenderLoading();
      if (IsFadeDone()) {
        SwitchLanguage();
        SetScreen(m_PrevScreenState, true);
      }
      break;
    case eScreenMoreGamesLoad:
    case eScreenMoreBonusLoad: {
      if (m_pCurrentMenu) m_pCurrentMenu->RenderAtAnchor(true, true);
      if (bg) bg->RenderLayers(false, true, false, false);
      if (!IsFadeDone()) break;
      const bool bonus = m_ScreenState == eScreenMoreBonusLoad;
      // The page's screen is set before the load, so that a failure can replace it with the main
      // menu below. Set after the load, it would undo that return.
      SetScreen(bonus ? eScreenMoreBonus : eScreenMoreGames, true);
      NotifyHost(kHostLoadingBegins);
      if (!OpenPage(bonus)) SetScreen(eScreenMainMenu, true);
      NotifyHost(kHostLoadingEnds);
      break;
    }
    case eScreenMoreGames:
    case eScreenMoreBonus: {
      if (m_pCurrentMenu) m_pCurrentMenu->RenderAtAnchor(false, false);
      const bool bonus = m_ScreenState == eScreenMoreBonus;
      if (bonus && m_pMoreBonus) m_pMoreBonus->Render();
      if (!bonus && m_pMoreGames) m_pMoreGames->Render();
      // MoveMenuState writes m_PageNav anew on each frame, so a close counts only if it is still
      // the answer when the fade has ended.
      if (!IsFadeDone() || m_PageNav != eNavClose) break;
      // Cleared so that the same close is not acted on twice if a page is drawn again before its
      // next Update.
      m_PageNav = 0;
      if (menu) menu->PlaySound();
      if (bonus) {
        CloseMoreBonus();
        // Only the bonus page puts the menu back on dialog 0; closing the more-games page leaves
        // the current dialog as it is.
        if (menu) menu->Open(0);
      } else {
        CloseMoreGames();
      }
      SetScreen(eScreenMainMenu, true);
      break;
    }
    case eScreenCreditsLoad:
      if (bg) bg->RenderLoading();
      if (!IsFadeDone()) break;
      SetScreen(eScreenCredits, true);
      // The second load runs only if the first fails. The two LoadCredits are different methods:
      // this class loads the text, and the dialog loads its own part only once there is a text to
      // go with it.
      if (Succeeded(LoadCredits(language)) || Succeeded(LoadCredits(0))) {
        if (menu) menu->LoadCredits();
      } else {
        SetScreen(eScreenMainMenu, true);
      }
      break;
    case eScreenCredits:
      if (menu) {
        menu->RenderCredits();
        menu->RenderNavButtons();
      }
      RenderCreditsText();
      if (IsFadeDone() && menu && menu->GetClickedNavButton() == eNavClose) {
        menu->PlaySound();
        // Both halves loaded at eScreenCreditsLoad are released together, the dialog's part and
        // the text.
        menu->UnloadCredits();
        FreeCreditsText();
        SetScreen(eScreenMainMenu, true);
      }
      break;
    case eScreenLegalsLoad:
      if (bg) bg->RenderLoading();
      if (!IsFadeDone()) break;
      SetScreen(eScreenLegals, true);
      NotifyHost(kHostLoadingBegins);
      // Language 0 is tried only after the player's language fails. When both fail, the lines are
      // freed here just as they are on a normal close, since eScreenLegals will not be there to do
      // it.
      if (Failed(Load_Legals(language)) && Failed(Load_Legals(0))) {
        FreeCreditLines();
        SetScreen(eScreenMainMenu, true);
      }
      NotifyHost(kHostLoadingEnds);
      break;
    case eScreenLegals:
      if (menu) menu->RenderNavButtons();
      RenderLegals();
      if (IsFadeDone() && menu && menu->GetClickedNavButton() == eNavClose) {
        menu->PlaySound();
        FreeCreditLines();
        SetScreen(eScreenMainMenu, true);
      }
      break;
    default:
      break;
  }
}
