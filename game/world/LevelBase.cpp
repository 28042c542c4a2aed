/*
 * Carries the behaviour levels share: switches read from the current param's record, scripted
 * entry and leave actions, hints, texts, ambient sounds and the walk through help pages. SetMode
 * starts play by running the entry actions and granting a star or hint, and LeaveParam runs the
 * leave actions and settles unfinished item fades. Both restart the ambient clocks, which
 * UpdateAmbientSounds then advances frame by frame, while the played flags sit in the param record
 * itself. CurrentParam may give null, so the switches fall back to neutral answers. What the
 * records own must be freed while the derived class and its table still exist.
 */
#include "game/world/LevelBase.h"

#include <algorithm>

#include "engine/3d/Object.h"
#include "engine/core/Allocate.h"
#include "engine/core/Param.h"
#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "game/world/Action.h"
#include "game/world/ElementAssets.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/GameTimer.h"

namespace {

// The orders in which a param's actions run.
constexpr u32 kEntryOrder[] = {eEntryDisableTooltips, eEntryEnableTooltips, eEntryShowItems,
                               eEntryHideItems,       eEntryDisableItems,   eEntryEnableItems};
// The param change comes last, so the other leave actions have already run when it executes.
constexpr u32 kLeaveOrder[] = {eLeaveDisableTooltips, eLeaveEnableTooltips, eLeaveShowItems, eLeaveHideItems,
                               eLeaveDisableItems,    eLeaveEnableItems,    eLeaveSetParam};

// min + a 32-bit draw scaled to (max - min).
f32 DrawDelay(SharedInfos* shared, const AmbientSound& sound) {
  const f64 r = RandomNext(shared);
  // The divisor is 2^32, which turns the draw into a fraction below 1. With delays of 100 and 300,
  // a draw of 2147483648 gives 0.5 * 200 + 100 = 200 ticks; equal delays give that one value
  // whatever the draw.
  return static_cast<f32>(r * (sound.m_MaxDelay - sound.m_MinDelay) / 4294967296.0 + sound.m_MinDelay);
}

}  // namespace

bool IsLevelMode(i32 mode) {
  switch (mode) {
    case eModeExtra: case eModeHidden: case eModeCollection: case eModeBonus:
    case eModeArrows: case eModeQuizz: case eModeStart:
      return true;
    default:
      return false;
  }
}

CLevelBase::CLevelBase(SharedInfos* shared, u16 index, CElementHost* host) : CClickableElement(shared, index, host) {
  m_Kind = eElementLevelBase;
}

// A derived class frees its own table before this runs (CLevelWithParams).
CLevelBase::~CLevelBase() = default;

CGameHost& CLevelBase::Host() const { return GameHostOf(m_pSharedInfos); }

GameData* CLevelBase::Data() const { return m_pSharedInfos ? m_pSharedInfos->m_pGameData : nullptr; }

Result CLevelBase::Create() {
  if (Failed(CClickableElement::Create())) return eFailed;
  const CParam* param = m_pSharedInfos->m_pMainParam;
  // Without a main param the count is 0, and the star list sized from it below stays empty.
  m_StarCount = param ? param->ReadUShort(u"STARS", u"STARS_COUNT_PER_LEVEL", 0) : 0;
  if (Failed(VectorAssign(m_Stars, m_StarCount, StarRecord{}))) return eOutOfMemory;
  m_CurrentStar = kNoStar;
  return eOK;
}

Result CLevelBase::Release() {
  FreeParamRecords();
  m_Arrows = {};
  m_TextQueue = {};
  m_Stars = {};
  m_CurrentStar = kNoStar;
  return CClickableElement::Release();
}

// Deletes what the records own through raw pointers, then drops the table. The order matters:
// after AllocParams(0) the records are gone and their actions and sounds could no longer be
// reached. The count ends at 0, so a second call, such as the derived destructor's after Release,
// finds nothing to delete.
void CLevelBase::FreeParamRecords() {
  for (u32 i = 0; i < m_ParamCount; ++i) {
    LevelParam* p = GetParam(i);
    if (!p) continue;
    for (CAction*& a : p->m_pEntryActions) {
      delete a;
      a = nullptr;
    }
    for (CAction*& a : p->m_pLeaveActions) {
      delete a;
      a = nullptr;
    }
    delete[] p->m_pArrowSounds;
    p->m_pArrowSounds = nullptr;
  }
  AllocParams(0);
  m_ParamCount = 0;
  m_CurrentParam = 0;
}

Result CLevelBase::LoadAssets() {
  char16_t name[kMaxPath];
  if (Failed(FormatElementFile(m_pSharedInfos, u"level", m_Index, u".obj.3dx", name)) ||
      Failed(LoadObjectFromPacker(m_pVisible, name)) ||
      Failed(FormatElementFile(m_pSharedInfos, u"level", m_Index, u".col.3dx", name)) ||
      Failed(LoadObjectFromPacker(m_pCollision, name))) {
    return eFailed;
  }
  // Stars are scattered only while none is current, so reloading the assets during play keeps the
  // star being shown and its place.
  if (!AreStarsDisabled() && m_CurrentStar == kNoStar) ScatterStars();
  return CClickableElement::LoadAssets();
}

Result CLevelBase::UnloadAssets() {
  if (m_pVisible) m_pVisible->Release();
  if (m_pCollision) m_pCollision->Release();
  return CClickableElement::UnloadAssets();
}

// ------------------------------------------------------- the param's switches

u32 CLevelBase::GetZoomMode() {
  const LevelParam* p = CurrentParam();
  return p ? static_cast<u32>(p->m_ZoomMode) : 0;
}

f32 CLevelBase::GetParamScalar() {
  const LevelParam* p = CurrentParam();
  return p ? p->m_ToolbarSpeed : 1.0f;
}

bool CLevelBase::IsClickPenaltyDisabled() {
  const LevelParam* p = CurrentParam();
  return p && p->m_bClickPenaltyOff;
}

bool CLevelBase::IsCameraFixed() {
  const LevelParam* p = CurrentParam();
  return p && p->m_bCameraFixed;
}

bool CLevelBase::IsCameraIntroSkipped() {
  const LevelParam* p = CurrentParam();
  return p && p->m_bCameraReversed;
}

bool CLevelBase::IsMenubarHidden() {
  const LevelParam* p = CurrentParam();
  return p && p->m_bMenubarHidden;
}

bool CLevelBase::IsToolbarHidden() {
  const LevelParam* p = CurrentParam();
  return p && p->m_bToolbarHidden;
}

// The qualified call bypasses virtual dispatch: a derived class that overrides IsMenubarHidden
// does not change this answer or that of IsHintDisabled, and must override these as well if they
// are to follow.
bool CLevelBase::IsHintRechargePaused() { return CLevelBase::IsMenubarHidden(); }

bool CLevelBase::IsHintDisabled() { return CLevelBase::IsMenubarHidden() || m_Mode == eModeArrows; }

bool CLevelBase::IsCameraAtBottom() {
  const LevelParam* p = CurrentParam();
  return p && p->m_bCameraAtBottom;
}

bool CLevelBase::IsPannable() {
  f32 maxZoom = GetMaxZoom();
  // A level maximum of 0 defers to the game's value. Without game data the fallback is 1.0, which
  // the test below treats as no room to zoom, so the level cannot be panned.
  if (maxZoom == 0.0f) maxZoom = Data() ? Data()->m_MaxZoom : 1.0f;
  return GetZoomMode() == 0 && maxZoom != 1.0f && !IsCameraFixed();
}

Result CLevelBase::SetCurrentParam(u32 param) {
  if (param >= m_ParamCount) return eFailed;
  m_CurrentParam = param;
  return eOK;
}

// ------------------------------------------------------- starting and leaving

void CLevelBase::RunEntryActions(LevelParam* param) {
  for (u32 slot : kEntryOrder) {
    if (param->m_pEntryActions[slot]) param->m_pEntryActions[slot]->Execute(-1);
  }
}

void CLevelBase::RunLeaveActions(LevelParam* param) {
  for (u32 slot : kLeaveOrder) {
    if (param->m_pLeaveActions[slot]) param->m_pLeaveActions[slot]->Execute(-1);
  }
}

// Sets both timers to zero and draws new delays from the current param, so it has to run after any
// param change for the delays to match. With no param the delays are 0.
void CLevelBase::RestartAmbientClocks() {
  const LevelParam* p = CurrentParam();
  for (u32 k = 0; k < 2; ++k) {
    m_Ambient[k].m_Timer = 0.0f;
    m_Ambient[k].m_Delay = p ? DrawDelay(m_pSharedInfos, p->m_Ambient[k]) : 0.0f;
  }
}

Result CLevelBase::SetMode(u32 mode) {
  CGameHost& host = Host();
  const GameData* data = Data();
  const i32 game = data ? data->m_GameMode : eGameNone;
  // Stops any running timer and clears the held flag before the rest of the start-up, unless a
  // derived class overrides StartTimer.
  if (game == eGameTimed) StartTimer(0);
  LevelParam* p = CurrentParam();
  if (mode == eModeStart && p && game != eGameBonus) {
    TextRef& start = p->m_StartText;
    // An id of -1 means no text. A text that does not repeat is marked as shown once queued, so
    // starting the same param again does not queue it twice.
    if (!start.m_bShown && start.m_Id != -1) {
      PushText(start.m_Id);
      start.m_bShown = !start.m_bRepeat;
    }
    host.SetMessage(p->m_ObjectiveMessage);
    // Entry actions can switch tooltips on or off, so the host checks for completed tooltips only
    // after they have run.
    RunEntryActions(p);
    host.CheckTooltipsComplete();
  }
  RestartAmbientClocks();
  if (game != eGameBonus) {
    // A timed game gives its star at once, unless stars come by hint only, and guarantees at least
    // one hint. A normal game guarantees a hint only when stars are disabled; otherwise it shows a
    // star if the hint count is already full.
    if (mode == eModeStart && game == eGameTimed) {
      if (!IsStarHintOnly()) NextStar();
      if (host.GetHintCount() == 0) host.AddHints(1);
    } else if (mode == eModeStart && game == eGameNormal) {
      if (AreStarsDisabled()) {
        if (host.GetHintCount() == 0) host.AddHints(1);
      } else if (host.IsHintCountFull()) {
        NextStar();
      }
    }
    host.SetHintEnabled(IsHintEnabled());
  }
  host.ClearParticles();
  return eOK;
}

void CLevelBase::LeaveParam() {
  // Taken before the leave actions, because one of them can change the current param. The loop
  // below then clears the played flags of both the old and the new record; if they are the same,
  // the second pass changes nothing.
  LevelParam* left = CurrentParam();
  if (left && !m_bFinished) {
    RunLeaveActions(left);
    Host().CheckTooltipsComplete();
  }
  RestartAmbientClocks();
  for (LevelParam* p : {left, CurrentParam()}) {
    if (p) p->m_Ambient[0].m_bPlayed = p->m_Ambient[1].m_bPlayed = 0;
  }
  for (ElementItem& it : m_Items) {
    // An interrupted fade jumps to its end state: fading in becomes visible, fading out becomes
    // invisible.
    if ((it.m_Flags & eItemFadingIn) && it.m_Alpha < 1.0f) {
      it.m_Flags = (it.m_Flags | eItemVisible) & ~(eItemFadingIn | eItemFadingOut);
    } else if ((it.m_Flags & eItemFadingOut) && it.m_Alpha > 0.0f) {
      it.m_Flags &= ~(eItemVisible | eItemFadingIn | eItemFadingOut);
    }
    // The exclusive or flips visibility after the fade was settled above. A pending item caught
    // fading in at alpha 0.5 is first made visible, then flipped to invisible here, and ends up
    // active with no fade left.
    if (it.m_ObjectKind == eModeHidden && (it.m_Flags & eItemPending)) {
      it.m_Flags = ((it.m_Flags | eItemActive) & ~(eItemPending | eItemFadingIn | eItemFadingOut)) ^ eItemVisible;
    }
    it.m_Flags &= ~(eItemClickable | eItemOverlay);
  }
  m_CurrentStar = kNoStar;
}

// --------------------------------------------------------------------- sounds

void CLevelBase::LoadSounds() {
  const GameData* data = Data();
  const LevelParam* p = CurrentParam();
  if (!p || (data && data->m_GameMode == eGameBonus)) return;
  CGameHost& host = Host();
  if (p->m_TimeOutSound >= 0) host.AddSound(static_cast<u32>(p->m_TimeOutSound), false);
  for (const AmbientSound& a : p->m_Ambient) {
    if (a.m_Sound >= 0) host.AddSound(static_cast<u32>(a.m_Sound), a.m_bLoop != 0);
  }
  if (!p->m_pArrowSounds) return;
  // ReadParam allocates one sound per arrow, so the arrow count bounds this array. A negative
  // entry means the arrow has no sound.
  for (size_t i = 0; i < m_Arrows.size(); ++i) {
    if (p->m_pArrowSounds[i] >= 0) host.AddSound(static_cast<u32>(p->m_pArrowSounds[i]), false);
  }
}

void CLevelBase::UpdateAmbientSounds() {
  const GameData* data = Data();
  CGameHost& host = Host();
  LevelParam* p = CurrentParam();
  if (!p || (data && data->m_GameMode == eGameBonus) || !host.HasAudio()) return;
  const f32 factor = static_cast<f32>(m_pSharedInfos->m_FrameFactor);
  for (u32 k = 0; k < 2; ++k) {
    AmbientSound& sound = p->m_Ambient[k];
    if (sound.m_bPlayed || sound.m_Sound < 0) continue;
    m_Ambient[k].m_Timer += factor;
    // The comparison is strict, so a delay of 0 still needs one frame with a positive factor
    // before the sound is due.
    if (!(m_Ambient[k].m_Timer > m_Ambient[k].m_Delay)) continue;
    const u32 count = host.GetSoundCount();
    if (count != 0) {
      // A sound beyond the list takes its first entry.
      const u32 index = static_cast<u32>(sound.m_Sound) < count ? static_cast<u32>(sound.m_Sound) : 0;
      // A muted or still playing sound is not started, yet the code below treats the turn as used
      // and draws a new delay.
      if (host.GetSoundsVolume() != 0.0f && !host.IsSoundPlaying(index)) host.PlaySound(index);
    }
    // Only a sound that does not loop and has a real delay range comes round again. Delays of 100
    // and 300 repeat at random intervals; 100 and 100 play once and then wait for the flag to be
    // cleared.
    if (sound.m_bLoop || sound.m_MinDelay == sound.m_MaxDelay) sound.m_bPlayed = 1;
    m_Ambient[k].m_Delay = DrawDelay(m_pSharedInfos, sound);
    m_Ambient[k].m_Timer = 0.0f;
  }
}

// Rearms looping sounds that have already had their turn. The cleared clock has a delay of 0, so
// such a sound is due again on the next update with a positive frame factor.
void CLevelBase::ResetAmbientSounds() {
  LevelParam* p = CurrentParam();
  if (!p) return;
  for (u32 k = 0; k < 2; ++k) {
    AmbientSound& sound = p->m_Ambient[k];
    if (!sound.m_bPlayed || !sound.m_bLoop) continue;
    m_Ambient[k] = {};
    sound.m_bPlayed = 0;
  }
}

// -------------------------------------------------------------- texts, timing

i32 CLevelBase::PeekText() const { return m_TextQueue.empty() ? -1 : m_TextQueue.front(); }

void CLevelBase::PopText() {
  if (!m_TextQueue.empty()) m_TextQueue.erase(m_TextQueue.begin());
}

u32 CLevelBase::PushText(i32 text) {
  VectorAppend(m_TextQueue, text);
  return static_cast<u32>(m_TextQueue.size());
}

// The chosen text is remembered: when the param has nothing new to offer, the earlier choice is
// returned again until ResetEntryText sets it to -1. A negative param other than -1 selects no
// record.
i32 CLevelBase::GetEntryText(i32 param) {
  LevelParam* p = param == -1 ? CurrentParam() : param >= 0 ? GetParam(static_cast<u32>(param)) : nullptr;
  const GameData* data = Data();
  if (p && !p->m_EntryText.m_bShown && p->m_EntryText.m_Id != -1 && !(data && data->m_GameMode == eGameBonus)) {
    m_EntryText = p->m_EntryText.m_Id;
    p->m_EntryText.m_bShown = !p->m_EntryText.m_bRepeat;
  }
  return m_EntryText;
}

void CLevelBase::StartTimer(i32) {
  if (CGameTimer* timer = Host().GetGameTimer()) timer->Stop();
  m_bHeld = 0;
}

bool CLevelBase::OnTimeOut() {
  // With this flag set, LeaveParam skips the leave actions.
  m_bFinished = 1;
  m_bHeld = 1;
  return false;
}

void CLevelBase::OnGameCompleted() {
  CGameHost& host = Host();
  const LevelParam* p = CurrentParam();
  if (p && host.HasAudio()) {
    for (const AmbientSound& a : p->m_Ambient) {
      if (a.m_Sound >= 0) host.HoldSound(static_cast<u32>(a.m_Sound));
    }
  }
  host.CompleteGame();
}

void CLevelBase::OnHint() {
  const GameData* data = Data();
  const bool normal = data && data->m_GameMode == eGameNormal;
  // Complements SetMode, which already hands out a star at the start of a timed game whose stars
  // are not by hint only.
  if ((IsStarHintOnly() || normal) && Host().IsHintCountFull() && !AreStarsDisabled()) NextStar();
}

// ------------------------------------------------------------------ help pages

void CLevelBase::OpenHelp(const u8*, i32) {
  if (GameData* data = Data()) data->m_HelpPage = FirstHelpPage();
  ShowHelpPage();
}

// Walks from the current page one step at a time, within the first and
// last page of the class, to the first page that is not skipped.
bool CLevelBase::FindHelpPage(i32 step, i32* found) {
  const GameData* data = Data();
  if (!data) return false;
  const i32 first = FirstHelpPage(), last = LastHelpPage();
  // Clamps the start so that a page outside the range still enters it from the proper end. With
  // pages 2 to 4, stepping forward from 0 starts at 2 and stepping back from 7 starts at 4.
  // Stepping forward from 4 starts at 5, so the loop never runs and the result is false.
  i32 page = step > 0 ? std::max(data->m_HelpPage + 1, first) : std::min(data->m_HelpPage - 1, last);
  for (; page >= first && page <= last; page += step) {
    if (IsHelpPageSkipped(page)) continue;
    *found = page;
    return true;
  }
  return false;
}

Result CLevelBase::MoveHelpPage(i32 step) {
  i32 page = 0;
  if (!FindHelpPage(step, &page)) return eFailed;
  // Data cannot be null here, since FindHelpPage reports failure without it.
  Data()->m_HelpPage = page;
  ShowHelpPage();
  return eOK;
}

// Only probes: the page found is dropped and the current page stays as it was.
bool CLevelBase::HasNextHelpPage() {
  i32 page = 0;
  return FindHelpPage(1, &page);
}

Result CLevelBase::NextHelpPage() { return MoveHelpPage(1); }

bool CLevelBase::HasPrevHelpPage() {
  i32 page = 0;
  return FindHelpPage(-1, &page);
}

Result CLevelBase::PrevHelpPage() { return MoveHelpPage(-1); }

void CLevelBase::DrawHelpText() { Host().DrawHelpPopup(); }
