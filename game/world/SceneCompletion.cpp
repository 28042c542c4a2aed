// The scene's completion flow: the fades, the end of a mode and what its
// block leads to, the follow-up objects, the time-out and the leaving of a
// param.
#include "engine/core/SharedInfos.h"
#include "game/interface/Toolbar.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/HiddenObjectsScene.h"

namespace {

// At a frame factor of 1, a clock of 1 runs down in about 40 updates.
constexpr f32 kSweepStep = 0.025f;  // per tick

}  // namespace

// The sound is held even at volume 0; only the playing is left out then.
void CHiddenObjectsScene::PlayHeldSound(i32 sound) {
  CGameHost& host = Host();
  if (sound < 0 || sound == kNoSceneSound || !host.HasAudio()) return;
  host.HoldSound(static_cast<u32>(sound));
  if (host.GetSoundsVolume() != 0.0f) host.PlaySound(static_cast<u32>(sound));
}

// m_pArrowSounds runs parallel to m_Arrows and needs an entry for each arrow. The first arrow that
// leads to the level decides the sound.
void CHiddenObjectsScene::PlayArrowSoundTo(i32 level) {
  const SceneParam* p = CurrentSceneParam();
  if (!p || !p->m_pArrowSounds || !Host().HasAudio()) return;
  for (size_t i = 0; i < m_Arrows.size(); ++i) {
    if (static_cast<i32>(m_Arrows[i].m_TargetLevel) != level) continue;
    PlayHeldSound(p->m_pArrowSounds[i]);
    return;
  }
}

// Levels run from 0, so the count itself stands for the end of the game: with 12 levels, 11 is
// requested and 12 completes the game.
void CHiddenObjectsScene::EndLevelOrRequest(i32 level) {
  if (static_cast<u32>(level) == Host().GetLevelCount()) {
    OnGameCompleted();
  } else {
    Host().RequestLevel(level);
  }
}

// A fade ends when its alpha reaches the end, so an object never stays
// flagged as fading at an alpha that no longer counts as a fade.
i32 CHiddenObjectsScene::UpdateFades() {
  const GameData* data = Data();
  // Without game data the step is 0, so running fades stand still and go on counting as fades.
  const f32 step = static_cast<f32>(m_pSharedInfos->m_FrameFactor) * (data ? data->m_ObjectsFadeOutSpeed : 0.0f);
  bool fading = false;
  for (ElementItem& it : m_Items) {
    if (it.m_ObjectKind == kObjectKindArrow || it.m_ObjectKind == kObjectKindSo) continue;
    if ((it.m_Flags & eItemFadingOut) && it.m_Alpha > 0.0f) {
      fading = true;
      it.m_Alpha -= step;
      if (it.m_Alpha <= 0.0f) {
        it.m_Alpha = 0.0f;
        // The flags go in the same step as the last of the alpha, because StepCompletion reads
        // eItemVisible as soon as no fade is reported.
        it.m_Flags &= ~(eItemVisible | eItemFadingIn | eItemFadingOut);
      }
    } else if ((it.m_Flags & eItemFadingIn) && it.m_Alpha < 1.0f) {
      fading = true;
      it.m_Alpha += step;
      if (it.m_Alpha >= 1.0f) {
        it.m_Alpha = 1.0f;
        it.m_Flags = (it.m_Flags | eItemVisible) & ~(eItemFadingIn | eItemFadingOut);
      }
    }
  }
  if (m_bSweep && m_SweepClock > 0.0f) {
    m_SweepClock -= static_cast<f32>(m_pSharedInfos->m_FrameFactor) * kSweepStep;
    if (m_SweepClock < 0.0f) m_SweepClock = 0.0f;
  }
  // With the toolbar hidden the fades still advance, but they no longer hold up the completion.
  return fading && !IsToolbarHidden() ? static_cast<i32>(kSceneBusy) : 0;
}

i32 CHiddenObjectsScene::StepCompletion() {
  CGameHost& host = Host();
  i32 busy = 0;
  if (IsSearchMode(m_Mode) || m_Mode == eModeArrows) {
    busy = UpdateFades();
  } else if (m_Mode == eModeQuizz) {
    busy = QuizFadeIn();
  }
  const CToolbar* toolbar = host.GetToolbar();
  // The mode is done once its toolbar list is empty and no level, tooltip or fade is busy. Arrow
  // and quiz modes have no list to empty, so they never end here.
  if (host.GetLevelBusy() == 0 && host.GetTooltipBusy() == 0 && busy == 0 && m_Mode != eModeArrows &&
      m_Mode != eModeQuizz && toolbar && toolbar->GetItemCount() == 0 && !m_bHeld) {
    // Kept because OnModeDone may move the scene on to another mode before the collection test.
    const i32 mode = m_Mode;
    OnModeDone(0, ModeBlock(mode));
    if (mode == eModeCollection) host.CheckTooltipsComplete();
  }
  if (busy != static_cast<i32>(kSceneBusy)) m_bBusy = 0;
  // The follow-up runs in steps over several calls. The fade begun by the click ends first; then
  // the object is faded back to the visibility it had before the click, and once it is there it
  // becomes active again and its follow-up runs. An object that was visible and faded out thus
  // fades in again before anything else happens.
  if (m_FollowUpObject != -1 && busy != static_cast<i32>(kSceneBusy)) {
    const u32 object = static_cast<u32>(m_FollowUpObject);
    ElementItem* it = GetItem(object);
    if (!it) {
      m_FollowUpObject = -1;
      return busy;
    }
    const bool visible = (it->m_Flags & eItemVisible) != 0;
    if (m_bFollowUpVisible && !visible) {
      it->m_Flags = (it->m_Flags | eItemFadingIn) & ~eItemFadingOut;
      it->m_Alpha = 0.0f;
      return busy;
    }
    if (!m_bFollowUpVisible && visible) {
      it->m_Flags = (it->m_Flags | eItemFadingOut) & ~eItemFadingIn;
      it->m_Alpha = 1.0f;
      return busy;
    }
    it->m_Flags = (it->m_Flags | eItemActive) & ~eItemPending;
    ObjectFollowUp(object);
    // Until this is reset, OnClick swallows clicks.
    m_FollowUpObject = -1;
  }
  return busy;
}

// A block can lead to a level, else to another param, else to the next mode, with -1 for an unset
// target. A nonzero start ignores the block and enters the chain at eModeStart.
Result CHiddenObjectsScene::OnModeDone(u8 start, const SceneModeBlock* block) {
  i32 mode = eModeStart;
  if (!start) {
    SceneModeBlock* own = ModeBlock(m_Mode);
    if (block && block->m_NextLevel != -1) {
      PlayArrowSoundTo(block->m_NextLevel);
      // The leave text and the extra time belong to the current mode's own block; a block passed
      // in from elsewhere only changes the level.
      if (own == block) {
        QueueText(&own->m_LeaveText, true);
        const GameData* data = Data();
        if (data && data->m_GameMode == eGameTimed) StartTimer(block->m_ExtraSeconds);
      }
      EndLevelOrRequest(block->m_NextLevel);
      return eOK;
    }
    if (block && block->m_OtherParam != -1) {
      Host().RequestParam(block->m_OtherParam);
      return eOK;
    }
    mode = NextMode();
  }
  EnterModeChain(mode);
  return eOK;
}

void CHiddenObjectsScene::ObjectFollowUp(u32 object) {
  SceneParam* p = CurrentSceneParam();
  if (!p) return;
  if (p->m_FollowUpText.m_Id != -1) {
    PushText(p->m_FollowUpText.m_Id);
    // A repeating text stays marked as not shown, so it can come again.
    p->m_FollowUpText.m_bShown = !p->m_FollowUpText.m_bRepeat;
  }
  m_bFinished = 1;
  if (p->m_FollowUpLevel != -1) {
    EndLevelOrRequest(p->m_FollowUpLevel);
    return;
  }
  if (p->m_FollowUpParam != -1) {
    Host().RequestParam(p->m_FollowUpParam);
    return;
  }
  // Here eModeStart means staying in the present mode: the flags are updated with the object left
  // out, and the mode is set again. StepCompletion clears m_bBusy once the fades are over.
  if (p->m_FollowUpMode == eModeStart) {
    m_bBusy = UpdateItemFlags(static_cast<u32>(m_Mode), object) ? 1 : 0;
    SetMode(static_cast<u32>(m_Mode));
  } else {
    EnterModeChain(p->m_FollowUpMode);
  }
}

bool CHiddenObjectsScene::OnTimeOut() {
  const bool r = CLevelBase::OnTimeOut();
  SceneParam* p = CurrentSceneParam();
  if (!p) return r;
  if (p->m_TimeOutText.m_Id != -1) {
    PushText(p->m_TimeOutText.m_Id);
    p->m_TimeOutText.m_bShown = !p->m_TimeOutText.m_bRepeat;
  }
  PlayHeldSound(p->m_TimeOutSound);
  return r;
}

void CHiddenObjectsScene::OnLeave() {
  SceneParam* p = CurrentSceneParam();
  if (m_Mode == eModeQuizz || !p) return;
  QueueText(&p->m_LeaveText, true);
  Host().SetMessage(p->m_LeaveMessage);
}

void CHiddenObjectsScene::LeaveParam() {
  CLevelBase::LeaveParam();
  SceneParam* p = CurrentSceneParam();
  CGameHost& host = Host();
  if (!p || !host.HasAudio()) return;
  // A choice of kQuizAnswers or more means that no answer was taken, and would index past the
  // answers.
  if (m_Mode == eModeQuizz && m_QuizChoice < kQuizAnswers) {
    const QuizAnswer& a = p->m_Answers[m_QuizChoice];
    const QuizBranch& branch = a.m_bRight ? a.m_Right : a.m_Wrong;
    if (branch.m_NextLevel != -1) PlayArrowSoundTo(branch.m_NextLevel);
  }
  for (u32 k = 0; k < kSceneSearchModes; ++k) {
    if (p->m_FoundSounds[k] != kNoSceneSound) host.HoldSound(p->m_FoundSounds[k]);
    if (p->m_ListCompleteSounds[k] != kNoSceneSound) host.HoldSound(p->m_ListCompleteSounds[k]);
  }
}
