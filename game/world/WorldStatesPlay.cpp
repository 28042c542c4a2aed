// The screen states of play: play itself, the level's goal picture, the
// wrong-click penalty, the pause menu and the help pages, with the
// developer line over play.
#include <algorithm>
#include <cstdio>

#include "engine/core/SharedInfos.h"
#include "game/interface/Background.h"
#include "game/interface/Hint.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/Particules.h"
#include "game/interface/PopupText.h"
#include "game/interface/Toolbar.h"
#include "game/world/GameTimer.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/LevelBase.h"
#include "game/world/LevelTypes.h"
#include "game/world/TooltipBase.h"

namespace {

// RenderPlay draws this kind by itself and later the complement of the mask, so a particle kind is
// drawn in one pass or the other.
constexpr u32 kParticuleKindOverlay = 4;  // the particles drawn right after the level
constexpr u32 kGiveUpButtonFlag = 8;
constexpr i32 kModeQuiz = 7;
constexpr f32 kTicksPerSecond = 30.0f;

}  // namespace

void CHiddenObjectsWorld::MovePlayState() {
  CMenuDialog* menu = m_pMenuDialog;
  CLevelBase* level = CurrentLevel();
  switch (m_ScreenState) {
    case eScreenPlay:
      MovePlay();
      break;
    case eScreenPreview:
      if (!menu) break;
      ShowNav(false, true, false);
      if (menu->GetClickedNavButton() == eNavNext) {
        menu->PlaySound();
        SetScreen(eScreenPlay, true);
      }
      break;
    case eScreenAbuse:
      // The test is strictly below zero, so a clock that lands on zero lasts one more frame: from
      // 1.0 with a factor of 0.5 it goes 0.5, 0.0, -0.5 and ends on the third.
      m_PenaltyClock -= static_cast<f32>(m_pSharedInfos->m_FrameFactor);
      if (m_PenaltyClock < 0.0f) {
        // The count starts again at 1, not 0, with a full window: 10 seconds give a clock of 300
        // ticks.
        m_AbuseCount = 1;
        m_PenaltyClock = 0.0f;
        m_AbuseClock = m_pData->m_AbuseWindowSeconds * kTicksPerSecond;
        SetScreen(eScreenPlay, true);
      }
      // Outside the test above, so the penalty counts as play time through to its last frame.
      AddPlayTime();
      break;
    case eScreenHelp: {
      // Help needs both the level, which supplies the pages, and the popup, which steps them;
      // without either one the player is sent back to play.
      if (!level || !m_pPopupTuto) {
        SetScreen(eScreenPlay, true);
        break;
      }
      // The way back is offered if the popup has an earlier page of its own or the level has an
      // earlier help page.
      ShowNav(!m_pPopupTuto->IsOnFirstPage() || level->HasPrevHelpPage(), level->HasNextHelpPage(), true);
      const i32 nav = menu ? menu->GetClickedNavButton() : eNavNone;
      // The click is handed to the popup first, and the cases follow what Update returns, not the
      // click itself.
      switch (m_pPopupTuto->Update(nav, 0.0f)) {
        case eNavPrevious:
          if (Failed(level->PrevHelpPage())) SetScreen(eScreenPlay, true);
          break;
        case eNavNext:
          if (Failed(level->NextHelpPage())) SetScreen(eScreenPlay, true);
          break;
        case eNavClose: {
          const u32 index = level->GetTutorialIndex();
          GameData* d = m_pData;
          // Only a close marks the tutorial as seen. When a page turn fails, the flag stays as it
          // was, so RenderPlay can open the help again. The two tests keep the index and the mode
          // inside the arrays.
          if (index < kTutorialFlags && d->m_GameMode < static_cast<i32>(kGameModes))
            d->m_Profiles[d->m_GameMode][d->m_ProfileSlot].m_TutorialSeen[index] = 1;
          SetScreen(eScreenPlay, true);
          break;
        }
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

void CHiddenObjectsWorld::RenderPlayState() {
  CMenuDialog* menu = m_pMenuDialog;
  CBackground* bg = m_pBackground;
  CLevelBase* level = CurrentLevel();
  switch (m_ScreenState) {
    case eScreenPlay:
      RenderPlay();
      break;
    case eScreenPreview:
      RenderCaptured();
      if (bg) bg->RenderDarken(255);
      if (level) level->RenderPreview();
      if (menu) menu->RenderNavButtons();
      break;
    case eScreenAbuse:
      RenderCaptured();
      if (bg) bg->RenderAbuse();
      break;
    case eScreenPause:
      RenderCaptured();
      if (bg) {
        bg->RenderDarken(255);
        bg->RenderDarken(128);
      }
      if (!menu) break;
      menu->Update();
      menu->Render();
      // The same value as eResultBonus in the main menu, and it opens the same bonus menu from the
      // pause.
      if (menu->GetResult() == 12) OpenBonusMenu();
      break;
    case eScreenHelp:
      if (m_pPopupTuto) m_pPopupTuto->RenderBackdrop(true, true, false);
      if (level) level->DrawHelpPage();
      // The buttons go as soon as another screen is pending, so they are not offered while help is
      // being left.
      if (menu && m_PendingScreenState == 0) menu->RenderNavButtons();
      break;
    default:
      break;
  }
}

// --- Play --------------------------------------------------------------------------------------

void CHiddenObjectsWorld::MovePlay() {
  CLevelBase* level = CurrentLevel();
  GameData* d = m_pData;
  // The last tooltip still moving sets the busy value.
  m_TooltipBusy = 0;
  for (CClickableElement* element : m_Tooltips)
    if (const u32 busy = static_cast<CTooltipBase*>(element)->UpdateFrame(); busy != 0)
      m_TooltipBusy = static_cast<i32>(busy);
  if (!level) return;
  // Kept for RenderPlay, which starts no message, quiz or help while this or m_TooltipBusy is
  // nonzero.
  m_LevelBusy = level->StepCompletion();
  level->Update();
  level->UpdateAmbientSounds();
  if (m_pParticules) m_pParticules->Update();
  level->UpdateStars();
  // While the level has a text up, the toolbar and the hint stand still, so the hint does not
  // recharge. The timer and the play time below go on.
  if (level->GetTextCount() == 0) {
    if (m_pToolbar) m_pToolbar->Update();
    if (m_pHint) {
      m_pHint->UpdatePointer();
      if (!level->IsHintRechargePaused()) m_pHint->UpdateCharge();
    }
  }
  // The mode is tested first, so the timer advances only in a timed game.
  if (d->m_GameMode == eGameTimed && m_pGameTimer &&
      m_pGameTimer->Update(static_cast<f32>(m_pSharedInfos->m_FrameFactor)) == kTimeOut)
    OnTimeAttackOver();
  AddPlayTime();
}

// Draws play from back to front, then decides whether something should open over it. The order of
// that choice is the priority: a queued message first, then the quiz, then the level's tutorial,
// at most one in a frame.
void CHiddenObjectsWorld::RenderPlay() {
  CMenuDialog* menu = m_pMenuDialog;
  CLevelBase* level = CurrentLevel();
  GameData* d = m_pData;
  // Done before the level is tested, so that buttons from another screen are hidden even with no
  // level.
  if (menu) menu->HideGameButtons();
  if (!level) return;
  level->Render();
  level->RenderStar();
  if (m_pParticules) m_pParticules->RenderKinds(kParticuleKindOverlay);
  if (d->m_GameMode == eGameTimed && m_pGameTimer) {
    m_pGameTimer->RenderMesh();
    const u32 timer = m_pGameTimer->GetState();
    if (menu && (timer == eTimerShown || timer == eTimerFadingIn)) {
      menu->ShowLinkButtons(kGiveUpButtonFlag);
      menu->UpdateGameButtons();
      menu->RenderGameButtons();
    }
    m_pGameTimer->RenderTime();
    if (menu && menu->GetClickedGameButton() == eLinkCountdown) {
      menu->PlaySound();
      // Giving up ends the game by the same call as the clock running out in MovePlay.
      OnTimeAttackOver();
    }
  }
  // Read once and used twice, so that the pointer is drawn a single time, either under the toolbar
  // or over it.
  const bool hintOnTop = m_pHint && m_pHint->m_bPointerOnTop;
  if (m_pHint && !hintOnTop) m_pHint->RenderPointer();
  if (m_pToolbar && !level->IsToolbarHidden()) {
    m_pToolbar->RenderBand();
    m_pToolbar->RenderItems();
    m_pToolbar->RenderFrame();
  }
  if (m_pHint && hintOnTop) m_pHint->RenderPointer();
  if (!level->IsMenubarHidden()) {
    if (m_pToolbar) m_pToolbar->RenderMenubarButtons();
    if (m_pHint) m_pHint->RenderTimer(0.0f);
    RenderTooltips();
  }
  // The remaining kinds come last and so lie over the toolbar, the menu bar and the tooltips.
  if (m_pParticules) m_pParticules->RenderKinds(~kParticuleKindOverlay);

  // What follows can change the screen, so it waits until level and tooltips are at rest and no
  // other change is pending.
  if (m_LevelBusy != 0 || m_TooltipBusy != 0 || m_PendingScreenState != 0) return;
  const bool found = Succeeded(ShowNextMessage(eScreenMessage));
  if (found) {
    m_bPopupOnTop = true;
    return;
  }
  const bool quiz = level->GetKind() == eLevelScene && level->GetMode() == kModeQuiz;
  if (quiz) {
    // The quiz is drawn and answered once the fade is done; until then the
    // screen stays dark.
    auto* scene = dynamic_cast<CHiddenObjectsScene*>(level);
    if (scene && IsFadeDone()) scene->QuizRender();
    else if (m_pBackground) m_pBackground->RenderDarken(255);
    return;
  }
  const u32 index = level->GetTutorialIndex();
  // An index or mode outside the tables counts as already shown. Those tests stand first because
  // they stop the flag from being read out of bounds.
  const bool helpShown = index >= kTutorialFlags || d->m_GameMode >= static_cast<i32>(kGameModes) ||
                         d->m_Profiles[d->m_GameMode][d->m_ProfileSlot].m_TutorialSeen[index];
  if (d->m_GameMode != eGameBonus && !helpShown && !level->IsMenubarHidden()) OpenHelpPage(static_cast<i32>(index));
}

// "lvl %d - param %d" and the level's kind or mode, over play.
void CHiddenObjectsWorld::RenderDeveloperOverlay() {
  CLevelBase* level = CurrentLevel();
  // CurrentParam is tested because the line names a param; with no level, param or font nothing is
  // drawn.
  if (!level || !level->CurrentParam() || !m_pFont) return;
  char line[96];
  const u32 kind = level->GetKind();
  const char* suffix = kind == eLevelJigsaw   ? " - JIGSAW"
                       : kind == eLevelShoot  ? " - SHOOT"
                       : kind == eLevelSliding ? " - SLIDING"
                       : kind == eLevelMatch3 ? " - MATCH3"
                                              : nullptr;
  if (suffix) {
    // Level and param are counted from 0 inside and shown from 1: level 4, param 0 of a jigsaw
    // reads "lvl 5 - param 1 - JIGSAW".
    std::snprintf(line, sizeof line, "lvl %d - param %u%s", m_CurrentLevel + 1, level->GetCurrentParam() + 1, suffix);
  } else {
    const i32 mode = level->GetMode();
    // The mode indexes ObjectKindTable, so one outside it prints an empty code and the line ends
    // after the dash.
    const bool known = mode >= 0 && mode < static_cast<i32>(kObjectKindCount);
    std::snprintf(line, sizeof line, "lvl %d - param %u - %s", m_CurrentLevel + 1, level->GetCurrentParam() + 1,
                  known ? ObjectKindTable[mode].m_Code : "");
  }
  char16_t text[96];
  u32 n = 0;
  // DrawText is given 16-bit characters, so the bytes are widened one by one, at most 95 of them,
  // with the last place left for the zero.
  for (; line[n] && n + 1 < sizeof text / sizeof text[0]; ++n) text[n] = static_cast<u8>(line[n]);
  text[n] = 0;
  const f32 at[3] = {8.0f, 8.0f, 0.0f};
  const f32 scale[2] = {m_GameTextStyle.m_ScaleX, m_GameTextStyle.m_ScaleY};
  DrawText(at, m_GameTextStyle.m_Color, scale, 0, text);
}
