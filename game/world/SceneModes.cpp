// Starting a mode of the scene: the toolbar's list of the mode's keys, the
// texts, timer, camera and sweep of the mode, and the chain of modes that
// follows when one cannot start. Also the scene's answers to the world
// that depend on the mode.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Flashlight.h"
#include "game/interface/Toolbar.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/GameTimer.h"
#include "game/world/HiddenObjectsScene.h"

namespace {

// The objects of one key in the toolbar.
struct KeyRecord {
  u32 m_Key;
  u32 m_Count;
  u32 m_FirstObject;
};

// floor(r x n / 2^32) for a fresh 32-bit draw r.
u32 DrawBelow(SharedInfos* shared, u32 n) {
  return static_cast<u32>((static_cast<u64>(RandomNext(shared)) * n) >> 32);
}

Result AddToRecords(std::vector<KeyRecord>& records, u32 key, u32 object) {
  for (KeyRecord& r : records) {
    if (r.m_Key == key) {
      ++r.m_Count;
      return eOK;
    }
  }
  return VectorAppend(records, KeyRecord{key, 1, object});
}

// The records kept by a random subset of limit keys, in the slots they were
// drawn to (empty slots removed). A limit from the level file above the
// number of records keeps them all, shuffled, in as many slots as there
// are records: the slot table is never sized by the file's number.
Result DrawSubset(SharedInfos* shared, const std::vector<KeyRecord>& records, u32 limit,
                  std::vector<KeyRecord>* out) {
  const u32 n = static_cast<u32>(records.size());
  limit = std::min(limit, n);
  std::vector<u8> dropped;
  if (Failed(VectorAssign(dropped, n, u8{0}))) return eOutOfMemory;
  for (u32 remaining = n; remaining > limit;) {
    const u32 k = DrawBelow(shared, n);
    if (dropped[k]) continue;
    dropped[k] = 1;
    --remaining;
  }
  std::vector<i32> slots;  // record index per slot, -1 free
  if (Failed(VectorAssign(slots, limit, -1))) return eOutOfMemory;
  for (u32 i = 0; i < n; ++i) {
    if (dropped[i]) continue;
    i32 slot = static_cast<i32>(DrawBelow(shared, limit));
    if (slots[slot] != -1) {
      i32 below = slot - 1, above = slot + 1;
      while (below >= 0 && slots[below] != -1) --below;
      while (above < static_cast<i32>(limit) && slots[above] != -1) ++above;
      slot = below >= 0 ? below : above;
    }
    slots[slot] = static_cast<i32>(i);
  }
  std::vector<KeyRecord> kept;
  for (i32 s : slots) {
    if (s != -1 && Failed(VectorAppend(kept, records[s]))) return eOutOfMemory;
  }
  *out = std::move(kept);
  return eOK;
}

}  // namespace

SceneModeBlock* CHiddenObjectsScene::ModeBlock(i32 mode) {
  SceneParam* p = CurrentSceneParam();
  return p && IsSearchMode(mode) ? &p->m_Blocks[mode] : nullptr;
}

bool CHiddenObjectsScene::IsFlashlightMode() {
  const SceneModeBlock* b = ModeBlock(m_Mode);
  return b && b->m_bFlashlight;
}

bool CHiddenObjectsScene::IsSearchable(const ElementItem& it, bool forListing) {
  if ((it.m_Flags & (eItemActive | eItemPending)) != eItemActive) return false;
  return !forListing || !(it.m_Flags & eItemClickable);
}

void CHiddenObjectsScene::QueueText(TextRef* text, bool unlessFinished) {
  if (text->m_bShown || text->m_Id == -1 || (unlessFinished && m_bFinished)) return;
  PushText(text->m_Id);
  text->m_bShown = !text->m_bRepeat;
}

// The listed keys in records by key, in the order of their first object.
Result CHiddenObjectsScene::ListModeKeys(SceneParam* p, SceneModeBlock* block) {
  CGameHost& host = Host();
  CToolbar* toolbar = host.GetToolbar();
  const u32 kind = static_cast<u32>(m_Mode);
  std::vector<KeyRecord> records;
  if (!block->m_Objects.empty()) {
    for (u32 object : block->m_Objects) {
      const ElementItem* it = GetItem(object);
      if (it && IsSearchable(*it, true) && Failed(AddToRecords(records, it->m_ObjectId, object))) return eOutOfMemory;
    }
    if (records.empty()) return eFailed;
    if (toolbar && Succeeded(toolbar->SetMode(1))) host.RecenterCamera();
  } else {
    for (u16 object : m_ItemIndexes) {
      const ElementItem* it = GetItem(object);
      if (!it || it->m_ObjectKind != kind || !IsSearchable(*it, true) || p->m_Aliases[object].m_bUnlisted) continue;
      if (Failed(AddToRecords(records, it->m_ObjectId, object))) return eOutOfMemory;
    }
    if (records.empty()) return eFailed;
  }
  const bool single = records.size() == 1;
  if (block->m_bRandomSubset) {
    const GameData* data = Data();
    const u32 limit = data && data->m_bDeveloperMode ? static_cast<u32>(records.size()) : p->m_SubsetSize;
    const Result r = DrawSubset(m_pSharedInfos, records, limit, &records);
    if (Failed(r)) return r;
  }
  if (!toolbar) return eOK;
  const bool fadeIn = !IsToolbarHidden();
  for (const KeyRecord& r : records) {
    const CVector2 size = r.m_FirstObject < m_PictureSizes.size() ? m_PictureSizes[r.m_FirstObject] : CVector2{0, 0};
    for (u32 k = 0; k < r.m_Count; ++k) {
      toolbar->AddItem(r.m_Key, m_Index, static_cast<u16>(r.m_FirstObject), size, fadeIn);
    }
  }
  toolbar->ResetScroll();
  toolbar->m_bCentred = single || p->m_ToolbarLimit == 1;
  toolbar->m_bShown = !IsToolbarHidden();
  return eOK;
}

Result CHiddenObjectsScene::SetMode(u32 requested) {
  CGameHost& host = Host();
  CToolbar* toolbar = host.GetToolbar();
  if (toolbar && Succeeded(toolbar->SetMode(0))) host.RecenterCamera();
  if (Failed(CLevelBase::SetMode(requested))) return eFailed;
  SceneParam* p = CurrentSceneParam();
  if (!p) return eFailed;
  ForgetSparkles();
  const bool started = requested == eModeStart;
  m_FollowUpObject = -1;
  m_bFollowUpVisible = 1;
  m_pOpenZone = nullptr;
  m_CarriedObject = -1;
  std::fill(p->m_SparkleRemoved.begin(), p->m_SparkleRemoved.end(), u8{0});

  i32 mode = static_cast<i32>(requested);
  if (started) {
    if (p->m_pClickableActions) p->m_pClickableActions->Execute(-1);
    if (p->m_pNoDrawActions) p->m_pNoDrawActions->Execute(-1);
    mode = p->m_StartMode;
  } else {
    if (const SceneModeBlock* entered = IsSearchMode(mode) ? &p->m_Blocks[mode] : nullptr;
        entered && entered->m_bFlashlight) {
      if (CFlashlight* light = host.GetFlashlight()) light->Reset();
    }
    if (SceneModeBlock* left = ModeBlock(m_Mode)) {
      QueueText(&left->m_LeaveText, true);
      if (left->m_pDisableTooltips) left->m_pDisableTooltips->Execute(-1);
      if (left->m_pEnableTooltips) left->m_pEnableTooltips->Execute(-1);
    }
  }
  m_Mode = mode;

  const GameData* data = Data();
  SceneModeBlock* block = ModeBlock(mode);
  if (block && data && data->m_GameMode == eGameTimed) StartTimer(block->m_ExtraSeconds);
  if (block) {
    host.SetMessage(block->m_ObjectiveMessage);
    QueueText(&block->m_IntroText, false);
  }
  if (toolbar) {
    toolbar->ClearItems();
    toolbar->m_VisibleLimit = static_cast<i32>(p->m_ToolbarLimit);
    toolbar->SetSpeedFactor(p->m_ToolbarSpeed);
  }
  AttachSparkles();
  m_bFinished = 0;
  CloseZoneTooltips();

  if (mode == eModeQuizz) {
    if (p->m_QuizQuestion == -1) return eFailed;
    host.MoveCameraForQuiz();
    SetQuizFade(0.0f);
    QuizPrepare();
    return eOK;
  }
  if (mode == eModeArrows) {
    if (!started) host.MoveCameraForArrows();
    return eOK;
  }
  // A mode the scene does not have cannot start.
  if (!block) return eFailed;
  m_SweepClock = started && m_bSweep && !m_bSweepPlayed ? 1.0f : 0.0f;
  m_bSweepPlayed = 1;
  return ListModeKeys(p, block);
}

i32 CHiddenObjectsScene::NextMode() {
  const SceneModeBlock* block = ModeBlock(m_Mode);
  return block ? block->m_NextMode : eModeArrows;
}

// A chain that comes back to a mode that could not start would run for
// ever: it ends in the arrows mode, which always starts.
void CHiddenObjectsScene::EnterModeChain(i32 mode) {
  u32 tried = 0;  // bit m: mode m could not start
  while (Failed(SetMode(static_cast<u32>(mode)))) {
    const i32 failed = m_Mode;
    const u32 bit = failed >= 0 && failed < 32 ? 1u << failed : 0;
    if (bit == 0 || (tried & bit)) {
      SetMode(eModeArrows);
      return;
    }
    tried |= bit;
    mode = NextMode();
  }
}

void CHiddenObjectsScene::StartTimer(i32 seconds) {
  CLevelBase::StartTimer(seconds);
  if (!IsSearchMode(m_Mode)) return;
  u32 count = 0;
  for (const ElementItem& it : m_Items) {
    if (it.m_ObjectKind == static_cast<u32>(m_Mode) && IsSearchable(it, true)) ++count;
  }
  CGameTimer* timer = Host().GetGameTimer();
  const GameData* data = Data();
  if (count == 0 || !timer) return;
  timer->Start(seconds + static_cast<i32>(count) * (data ? data->m_SecondsPerObject[m_Mode] : 0));
}

bool CHiddenObjectsScene::IsHintRechargePaused() {
  const CToolbar* toolbar = Host().GetToolbar();
  return CLevelBase::IsMenubarHidden() || !toolbar || toolbar->m_ActiveCount == 0;
}

bool CHiddenObjectsScene::IsHintDisabled() { return IsHintRechargePaused() || m_Mode == eModeArrows; }

bool CHiddenObjectsScene::IsCameraYKept() {
  if (m_bSweep) return true;
  if (IsCameraAtBottom()) return false;
  return IsFlashlightMode() || m_Mode == eModeArrows || IsCameraFixed();
}

bool CHiddenObjectsScene::IsPannable() { return IsFlashlightMode() || CLevelBase::IsPannable(); }

void CHiddenObjectsScene::LoadSounds() {
  CLevelBase::LoadSounds();
  const SceneParam* p = CurrentSceneParam();
  if (!p) return;
  CGameHost& host = Host();
  auto add = [&](u16 sound) {
    if (sound != kNoSceneSound) host.AddSound(sound, false);
  };
  for (const QuizAnswer& a : p->m_Answers) {
    add(a.m_Right.m_Sound);
    add(a.m_Wrong.m_Sound);
  }
  for (u32 k = 0; k < kSceneSearchModes; ++k) {
    add(p->m_FoundSounds[k]);
    add(p->m_ListCompleteSounds[k]);
  }
  add(p->m_GhostSound);
}

void CHiddenObjectsScene::ForgetSparkles() {
  if (SceneParam* p = CurrentSceneParam()) std::fill(p->m_Sparkles.begin(), p->m_Sparkles.end(), nullptr);
}

void CHiddenObjectsScene::RestartSweep() {
  if (m_bSweep) m_SweepClock = 1.0f;
}
