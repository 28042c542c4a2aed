// The level file: the element description, the params' common part and the
// arrows. Every count is backed by the bytes read for it before anything
// is sized by it, and every index the file gives is checked here.
#include <new>

#include "engine/core/DataStream.h"
#include "engine/core/SharedInfos.h"
#include "game/world/Action.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/LevelBase.h"

namespace {

bool Get(CDataStream* s, void* p, u32 size) { return s->Read(p, size, 1); }

bool ReadText(CDataStream* s, TextRef* t) {
  return Get(s, &t->m_Id, 4) && Get(s, &t->m_bRepeat, 1) && Get(s, &t->m_Spare, 4) && Get(s, &t->m_bShown, 1);
}

bool ReadAmbient(CDataStream* s, AmbientSound* a) {
  a->m_bPlayed = 0;
  return Get(s, &a->m_MinDelay, 4) && Get(s, &a->m_MaxDelay, 4) && Get(s, &a->m_Sound, 2) && Get(s, &a->m_bLoop, 1);
}

using ActionMaker = CAction* (*)(SharedInfos*);
template <typename T>
CAction* Make(SharedInfos* shared) {
  return new (std::nothrow) T(shared);
}

// The classes of a param's actions, in file order.
constexpr ActionMaker kEntryMakers[kEntryActions] = {
    Make<CActionShowItems>,   Make<CActionHideItems>,       Make<CActionDisableItems>,
    Make<CActionEnableItems>, Make<CActionDisableTooltips>, Make<CActionEnableTooltips>};
constexpr ActionMaker kLeaveMakers[kLeaveActions] = {
    Make<CActionDisableTooltips>, Make<CActionEnableTooltips>, Make<CActionSetParam>,    Make<CActionShowItems>,
    Make<CActionHideItems>,       Make<CActionDisableItems>,   Make<CActionEnableItems>};

Result ReadActions(CDataStream* s, SharedInfos* shared, const ActionMaker* makers, u32 count, CAction** out) {
  for (u32 i = 0; i < count; ++i) {
    out[i] = makers[i](shared);
    if (!out[i]) return eOutOfMemory;
    if (Failed(out[i]->Read(s))) return eFailed;
  }
  return eOK;
}

void FreeParam(LevelParam* p) {
  for (CAction* a : p->m_pEntryActions) delete a;
  for (CAction* a : p->m_pLeaveActions) delete a;
  delete[] p->m_pArrowSounds;
  *p = {};
}

void FreeParams(std::vector<LevelParam>& params) {
  for (LevelParam& p : params) FreeParam(&p);
  params = {};
}

// One param's common part; what was made stays in p for the caller to free.
Result ReadParam(CDataStream* s, SharedInfos* shared, u32 arrowCount, LevelParam* p) {
  if (!Get(s, &p->m_bClickPenaltyOff, 1) || !Get(s, &p->m_ZoomMode, 4) || !Get(s, &p->m_bCameraFixed, 1) ||
      !Get(s, &p->m_bCameraReversed, 1) || !Get(s, &p->m_bMenubarHidden, 1) || !Get(s, &p->m_bToolbarHidden, 1) ||
      !Get(s, &p->m_ExtraZoom, 4) || !Get(s, &p->m_ToolbarSpeed, 4) || !Get(s, &p->m_bCameraAtBottom, 1) ||
      !Get(s, &p->m_EntrySound, 2) || !ReadText(s, &p->m_EntryText) ||
      !Get(s, p->m_LoadingPicture, sizeof p->m_LoadingPicture) || !ReadText(s, &p->m_StartText)) {
    return eFailed;
  }
  p->m_LoadingPicture[sizeof p->m_LoadingPicture - 1] = 0;
  Result r = ReadActions(s, shared, kEntryMakers, kEntryActions, p->m_pEntryActions);
  if (Failed(r)) return r;
  if (!ReadText(s, &p->m_TimeOutText) || !Get(s, &p->m_TimeOutSound, 2) || !ReadText(s, &p->m_LeaveText)) {
    return eFailed;
  }
  r = ReadActions(s, shared, kLeaveMakers, kLeaveActions, p->m_pLeaveActions);
  if (Failed(r)) return r;
  if (!ReadAmbient(s, &p->m_Ambient[0]) || !ReadAmbient(s, &p->m_Ambient[1])) return eFailed;
  if (arrowCount > 0) {
    // The arrows were read, so the count is backed by the file.
    p->m_pArrowSounds = new (std::nothrow) i16[arrowCount];
    if (!p->m_pArrowSounds) return eOutOfMemory;
    if (!s->Read(p->m_pArrowSounds, 2, arrowCount)) return eFailed;
  }
  return Get(s, &p->m_bGhostsInArrows, 1) ? eOK : eFailed;
}

}  // namespace

Result CLevelBase::ReadCommonParams(CDataStream* stream, u32 paramCount) {
  std::vector<LevelParam> read;
  const u32 arrows = static_cast<u32>(m_Arrows.size());
  for (u32 i = 0; i < paramCount; ++i) {
    LevelParam p = {};
    Result r = ReadParam(stream, m_pSharedInfos, arrows, &p);
    if (Succeeded(r)) r = VectorAppend(read, p);
    if (Failed(r)) {
      FreeParam(&p);
      FreeParams(read);
      return r;
    }
  }
  const Result r = AllocParams(paramCount);
  if (Failed(r)) {
    FreeParams(read);
    return r;
  }
  // Each record takes the common part; the actions now belong to the table.
  for (u32 i = 0; i < paramCount; ++i) *GetParam(i) = read[i];
  m_ParamCount = paramCount;
  return eOK;
}

Result CLevelBase::ReadRaw(CDataStream* stream) {
  FreeParamRecords();
  m_Arrows = {};
  if (!stream || Failed(CClickableElement::ReadRaw(stream))) return eFailed;
  u32 params = 0, current = 0, arrows = 0;
  if (!Get(stream, &params, 4) || !Get(stream, &current, 4) || !Get(stream, &arrows, 4)) return eFailed;
  // The current param indexes the table; an empty table has only param 0.
  if (current >= params && !(params == 0 && current == 0)) return eFailed;
  const u32 levelCount = Host().GetLevelCount();
  std::vector<LevelArrow> list;
  for (u32 i = 0; i < arrows; ++i) {
    LevelArrow a;
    if (!Get(stream, &a.m_Item, 4) || !Get(stream, &a.m_TargetLevel, 4)) return eFailed;
    // A target is a level of the construction, or the count: the end of the game.
    if (a.m_TargetLevel > levelCount) return eFailed;
    if (Failed(VectorAppend(list, a))) return eOutOfMemory;
  }
  m_Arrows = std::move(list);
  const Result r = ReadCommonParams(stream, params);
  if (Failed(r)) {
    m_Arrows = {};
    return r;
  }
  m_CurrentParam = current;
  if (GameData* data = Data()) data->m_LevelParamTotal += params;
  return eOK;
}
