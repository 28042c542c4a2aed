// The profile body: counts, record, level times, world state and the
// blocks of the world's objects, written and read in one order.
#include "engine/core/Allocate.h"
#include "engine/core/DataStream.h"
#include "engine/core/Log.h"
#include "engine/core/SharedInfos.h"
#include "game/world/BufferStream.h"
#include "game/world/LevelBase.h"
#include "game/world/PlayTime.h"
#include "game/world/Profiles.h"
#include "game/world/WorldLog.h"

namespace {

// The result joins && chains, so the first field that fails ends the rest of its group.
bool Get(CDataStream* s, void* p, u32 size) { return s->Read(p, size, 1); }
bool Put(CDataStream* s, const void* p, u32 size) { return s->Write(p, size, 1); }

// Written member by member, 4 + 1 + 1 = 6 bytes, so that no padding of the struct reaches the
// file.
bool WriteTime(CDataStream* s, const PlayTime& t) {
  return Put(s, &t.m_Ticks, 4) && Put(s, &t.m_Minutes, 1) && Put(s, &t.m_Hours, 1);
}

bool ReadTime(CDataStream* s, PlayTime* t) {
  return Get(s, &t->m_Ticks, 4) && Get(s, &t->m_Minutes, 1) && Get(s, &t->m_Hours, 1);
}

// The record's fields in file order; the level-time table is not among them.
bool WriteRecord(CDataStream* s, const ProfileEntry& r) {
  // The fields before the tutorial flags take 23 bytes: three flags, two times of 6, three clock
  // bytes, a 2-byte year, month, day and the valid flag. ReadRecord must keep the same order and
  // sizes.
  return Put(s, &r.m_bUsed, 1) && Put(s, &r.m_bFinished, 1) && Put(s, &r.m_bScoreSent, 1) &&
         WriteTime(s, r.m_CurrentTime) && WriteTime(s, r.m_BestTime) && Put(s, &r.m_StampHour, 1) &&
         Put(s, &r.m_StampMinute, 1) && Put(s, &r.m_StampSecond, 1) && Put(s, &r.m_StampYear, 2) &&
         Put(s, &r.m_StampMonth, 1) && Put(s, &r.m_StampDay, 1) && Put(s, &r.m_bStampValid, 1) &&
         Put(s, r.m_TutorialSeen, kTutorialFlags);
}

// A short read leaves the target partly filled, so the caller passes a local record and not the
// live one.
bool ReadRecord(CDataStream* s, ProfileEntry* r) {
  return Get(s, &r->m_bUsed, 1) && Get(s, &r->m_bFinished, 1) && Get(s, &r->m_bScoreSent, 1) &&
         ReadTime(s, &r->m_CurrentTime) && ReadTime(s, &r->m_BestTime) && Get(s, &r->m_StampHour, 1) &&
         Get(s, &r->m_StampMinute, 1) && Get(s, &r->m_StampSecond, 1) && Get(s, &r->m_StampYear, 2) &&
         Get(s, &r->m_StampMonth, 1) && Get(s, &r->m_StampDay, 1) && Get(s, &r->m_bStampValid, 1) &&
         Get(s, r->m_TutorialSeen, kTutorialFlags);
}

bool WriteState(CDataStream* s, const ProfileWorldState& w) {
  // Four 4-byte fields, the 1-byte count, zoom and camera (12 bytes) and three message indices
  // (12) make the 41 bytes of kProfileWorldStateBytes.
  return Put(s, &w.m_CurrentLevel, 4) && Put(s, &w.m_RequestedLevel, 4) && Put(s, &w.m_RequestedParam, 4) &&
         Put(s, &w.m_AbuseClock, 4) && Put(s, &w.m_AbuseCount, 1) && Put(s, &w.m_Zoom, 4) &&
         Put(s, &w.m_CameraPos[0], 4) && Put(s, &w.m_CameraPos[1], 4) && Put(s, &w.m_ObjectiveMessage, 4) &&
         Put(s, &w.m_LevelPopupText, 4) && Put(s, &w.m_InGamePopupText, 4);
}

// Takes the values as they come; IsStateValid has to pass them before an index is used.
bool ReadState(CDataStream* s, ProfileWorldState* w) {
  return Get(s, &w->m_CurrentLevel, 4) && Get(s, &w->m_RequestedLevel, 4) && Get(s, &w->m_RequestedParam, 4) &&
         Get(s, &w->m_AbuseClock, 4) && Get(s, &w->m_AbuseCount, 1) && Get(s, &w->m_Zoom, 4) &&
         Get(s, &w->m_CameraPos[0], 4) && Get(s, &w->m_CameraPos[1], 4) && Get(s, &w->m_ObjectiveMessage, 4) &&
         Get(s, &w->m_LevelPopupText, 4) && Get(s, &w->m_InGamePopupText, 4);
}

// The file does not record which elements were written. The flag must therefore answer the same at
// save and at load, or the later blocks are read from the wrong place.
bool IsSaved(const CWorldElement* element) { return element && element->GetSavedFlag(); }

}  // namespace

Result CProfiles::SaveObjectBlocks(CDataStream* s) {
  CProfileHost& h = *m_pHost;
  CClickableElement* timer = h.GetTimerElement();
  if (!timer || Failed(h.SaveHintState(s)) || Failed(h.SaveToolbarState(s)) || Failed(timer->SaveProgress(s)))
    return eFailed;
  for (u32 i = 0; i < h.GetTooltipCount(); ++i) {
    CClickableElement* tooltip = h.GetTooltip(i);
    if (IsSaved(tooltip) && Failed(tooltip->SaveProgress(s))) return eFailed;
  }
  for (u32 i = 0; i < h.GetLevelCount(); ++i) {
    CLevelBase* level = h.GetLevel(i);
    if (IsSaved(level) && Failed(level->SaveProgress(s))) return eFailed;
  }
  return eOK;
}

// Follows SaveObjectBlocks step for step, as the blocks carry no tags or counts here. A failure
// midway leaves earlier objects already changed; LoadProfile undoes that through RestoreBlocks.
Result CProfiles::LoadObjectBlocks(CDataStream* s) {
  CProfileHost& h = *m_pHost;
  CClickableElement* timer = h.GetTimerElement();
  if (!timer || Failed(h.LoadHintState(s, kProfileVersion)) || Failed(h.LoadToolbarState(s, kProfileVersion)) ||
      Failed(timer->LoadProgress(s, kProfileVersion))) {
    return eFailed;
  }
  for (u32 i = 0; i < h.GetTooltipCount(); ++i) {
    CClickableElement* tooltip = h.GetTooltip(i);
    if (IsSaved(tooltip) && Failed(tooltip->LoadProgress(s, kProfileVersion))) return eFailed;
  }
  for (u32 i = 0; i < h.GetLevelCount(); ++i) {
    CLevelBase* level = h.GetLevel(i);
    if (IsSaved(level) && Failed(level->LoadProgress(s, kProfileVersion))) return eFailed;
  }
  return eOK;
}

// Covers the tooltips without asking for the saved flag, and a null one fails instead of being
// skipped.
Result CProfiles::SaveTooltipStates(CDataStream* s) {
  for (u32 i = 0; i < m_pHost->GetTooltipCount(); ++i) {
    CClickableElement* tooltip = m_pHost->GetTooltip(i);
    if (!tooltip || Failed(tooltip->SaveState(s))) return eFailed;
  }
  return eOK;
}

// A cut inside the tooltips' state blocks refuses the profile like any other.
Result CProfiles::LoadTooltipStates(CDataStream* s) {
  for (u32 i = 0; i < m_pHost->GetTooltipCount(); ++i) {
    CClickableElement* tooltip = m_pHost->GetTooltip(i);
    if (!tooltip || Failed(tooltip->LoadState(s, kProfileVersion))) return eFailed;
  }
  return eOK;
}

// With 20 levels the part before the object blocks is 18 bytes of version and counts, 31 of
// record, 120 of level times and 41 of world state, 210 in all.
Result CProfiles::SaveProfile(CDataStream* s, const ProfileEntry* record) {
  CProfileHost& h = *m_pHost;
  const u32 levels = h.GetLevelCount(), tooltips = h.GetTooltipCount();
  // A record without its table belongs to a start-up that stopped early:
  // nothing of it may replace a save.
  if (!s || !record || (levels != 0 && !record->m_pLevelTimes)) return eFailed;
  ProfileWorldState state;
  h.GetWorldState(&state);
  const u16 version = kProfileVersion;
  bool ok = Put(s, &version, 2) && Put(s, &levels, 4) && Put(s, &tooltips, 4) &&
            Put(s, &m_pData->m_ElementItemTotal, 4) && Put(s, &m_pData->m_LevelParamTotal, 4) &&
            WriteRecord(s, *record);
  for (u32 i = 0; ok && i < levels; ++i) ok = WriteTime(s, record->m_pLevelTimes[i]);
  if (!ok || !WriteState(s, state) || Failed(SaveObjectBlocks(s))) return eFailed;
  // With no current level the file ends after the object blocks; LoadBlocks stops at the same
  // point.
  if (state.m_CurrentLevel == -1) return eOK;
  // An index below -1 gives a null level and so fails, instead of becoming a huge unsigned index.
  CLevelBase* current = state.m_CurrentLevel >= 0 ? h.GetLevel(static_cast<u32>(state.m_CurrentLevel)) : nullptr;
  if (!current || Failed(current->SaveState(s))) return eFailed;
  return SaveTooltipStates(s);
}

// Levels and params a profile names must exist: the current level, the
// requested level and the param asked of the level to be entered.
bool CProfiles::IsStateValid(const ProfileWorldState& w) {
  const i32 levels = static_cast<i32>(m_pHost->GetLevelCount());
  // With 20 levels, -1 to 19 pass.
  if (w.m_CurrentLevel < -1 || w.m_CurrentLevel >= levels) return false;
  if (w.m_RequestedLevel < -1 || w.m_RequestedLevel >= levels) return false;
  if (w.m_RequestedParam == -1) return true;
  // The param belongs to the level about to be entered, or to the current one when none is
  // requested. Requested -1, current 3 and param 2 need level 3 to have at least three params.
  // With neither level set, a param other than -1 is refused.
  const i32 target = w.m_RequestedLevel != -1 ? w.m_RequestedLevel : w.m_CurrentLevel;
  CLevelBase* level = target >= 0 ? m_pHost->GetLevel(static_cast<u32>(target)) : nullptr;
  return level && w.m_RequestedParam >= 0 && static_cast<u32>(w.m_RequestedParam) < level->GetParamCount();
}

// Reads what SaveProfile writes after the world state. currentLevel must have passed IsStateValid,
// since anything but -1 is cast to an index.
Result CProfiles::LoadBlocks(CDataStream* s, i32 currentLevel) {
  if (Failed(LoadObjectBlocks(s))) return eFailed;
  if (currentLevel == -1) return eOK;
  CLevelBase* current = m_pHost->GetLevel(static_cast<u32>(currentLevel));
  if (!current || Failed(current->LoadState(s, kProfileVersion))) return eFailed;
  return LoadTooltipStates(s);
}

// Takes the state of the levels in general, where a profile holds only the current one's, because
// the file may name a different current level from the one now in play.
Result CProfiles::CaptureBlocks(CDataStream* s) {
  if (Failed(SaveObjectBlocks(s))) return eFailed;
  for (u32 i = 0; i < m_pHost->GetLevelCount(); ++i) {
    CLevelBase* level = m_pHost->GetLevel(i);
    if (level && Failed(level->SaveState(s))) return eFailed;
  }
  return SaveTooltipStates(s);
}

Result CProfiles::RestoreBlocks(CDataStream* s) {
  if (Failed(LoadObjectBlocks(s))) return eFailed;
  for (u32 i = 0; i < m_pHost->GetLevelCount(); ++i) {
    CLevelBase* level = m_pHost->GetLevel(i);
    // Null levels are skipped here as in CaptureBlocks, which keeps the two in step.
    if (level && Failed(level->LoadState(s, kProfileVersion))) return eFailed;
  }
  return LoadTooltipStates(s);
}

// At most one popup gets a string, and the level-entry popup wins: with texts 5 and 7 only 5 is
// shown, and the in-game text counts only when the other is -1.
void CProfiles::CommitWorldState(const ProfileWorldState& w) {
  m_pHost->SetWorldState(w);
  if (w.m_LevelPopupText == -1 && w.m_InGamePopupText != -1) m_pHost->SetInGamePopupString(w.m_InGamePopupText);
  if (w.m_LevelPopupText != -1) m_pHost->SetLevelPopupString(w.m_LevelPopupText);
}

// Works in three stages: compare the header with this construction, read everything aside with a
// way back for the blocks, then store. Past the store nothing can fail, so a new check belongs
// before it.
Result CProfiles::LoadProfile(CDataStream* s, ProfileEntry* record, bool full, bool virgin) {
  CProfileHost& h = *m_pHost;
  if (!s || !record) return eFailed;
  const u32 levels = h.GetLevelCount();
  u16 version = 0;
  u32 counts[4] = {};
  // An erased slot's empty file ends here, without a log line.
  if (!Get(s, &version, 2)) return eFailed;
  const char16_t* refusal = nullptr;
  // The version is compared before the counts are read, as another version need not have them in
  // this layout.
  if (version != kProfileVersion) {
    refusal = u"files version has changed";
  } else if (!Get(s, &counts[0], 4) || !Get(s, &counts[1], 4) || !Get(s, &counts[2], 4) || !Get(s, &counts[3], 4)) {
    return eFailed;
  } else if (counts[0] != levels) {
    refusal = u"levels count has changed";
  } else if (counts[1] != h.GetTooltipCount()) {
    refusal = u"tooltips count has changed";
  } else if (counts[2] != m_pData->m_ElementItemTotal) {
    refusal = u"element count has changed";
  } else if (counts[3] != m_pData->m_LevelParamTotal) {
    refusal = u"param count has changed";
  }
  if (refusal) {
    WriteLog(m_pSharedInfos->m_LogPath, WorldLogSwitch(), u"# CHiddenObjectsWorld::LoadProfile failed! SAVE profile %s !!!\n",
             refusal);
    return eFailed;
  }
  // Record and times are read aside and stored only once the whole load holds.
  ProfileEntry read = {};
  std::vector<PlayTime> times;
  if (Failed(VectorResize(times, levels))) return eOutOfMemory;
  if (!ReadRecord(s, &read)) return eFailed;
  // The times are read even when the record has no table, since the world state lies behind them.
  for (PlayTime& t : times) {
    if (!ReadTime(s, &t)) return eFailed;
  }
  // An unused record has no game to resume, so the rest of its file is left unread unless this is
  // the virgin profile.
  const bool withWorld = full && (read.m_bUsed || virgin);
  ProfileWorldState state = {};
  if (withWorld) {
    // The state is checked before any block is touched, so a bad index needs no restoring.
    if (!ReadState(s, &state) || !IsStateValid(state)) return eFailed;
    CBufferStream before;
    // Must precede LoadBlocks, which writes straight into the live objects.
    if (Failed(CaptureBlocks(&before))) return eFailed;
    if (Failed(LoadBlocks(s, state.m_CurrentLevel))) {
      RestoreBlocks(&before);
      return eFailed;
    }
  }
  // The record keeps its own table; the one in read is null, and storing that would lose the
  // allocation.
  read.m_pLevelTimes = record->m_pLevelTimes;
  *record = read;
  if (record->m_pLevelTimes) {
    for (u32 i = 0; i < levels; ++i) record->m_pLevelTimes[i] = times[i];
  }
  // Must come before CommitWorldState, or it would wipe the objective message and the popup string
  // just set.
  h.ClearMessages();
  if (!withWorld) return eOK;
  CommitWorldState(state);
  if (state.m_CurrentLevel != -1) {
    // Needs no null check: LoadBlocks has already failed if this level does not exist.
    CLevelBase* current = h.GetLevel(static_cast<u32>(state.m_CurrentLevel));
    if (current->GetKind() == eLevelScene) current->ResetAmbientSounds();
  }
  return eOK;
}
