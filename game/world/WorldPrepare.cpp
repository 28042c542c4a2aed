// The construction: its file, the levels by kind, the tooltips, the labels
// and the timer with their files, the help-page texts, and the time-attack
// settings of every scene param.
#include <new>

#include "engine/core/Allocate.h"
#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Param.h"
#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "game/world/ConstructFile.h"
#include "game/world/GameLabels.h"
#include "game/world/GameTimer.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/LevelBase.h"
#include "game/world/LevelTypes.h"
#include "game/world/ObjectListTooltip.h"
#include "game/world/SearchModes.h"
#include "game/world/WorldLog.h"
#include "game/world/ZoneTooltip.h"

namespace {

// A tooltip of the construction's kind; null when memory is short.
CClickableElement* NewTooltip(SharedInfos* shared, u16 index, CElementHost* host, u32 kind) {
  // Any kind but the object list becomes a zone tooltip, so CreateTooltips refuses unknown kinds
  // before it calls this.
  if (kind == kTooltipObjectList) return new (std::nothrow) CObjectListTooltip(shared, index, host);
  return new (std::nothrow) CZoneTooltip(shared, index, host);
}

}  // namespace

// Follows a param's modes from the start mode to each next one and returns how many were written
// to out. The walk ends at a number outside the mode range or at a mode already seen, so a
// circular chain ends too: start 1, then 0, then 1 again gives {1, 0} and the count 2. At most
// kSearchModes entries are written, and out must have room for them.
u32 SearchModeChain(CSearchModeBlocks* blocks, u32 param, i32 out[4]) {
  u32 count = 0;
  bool seen[kSearchModes] = {};
  for (i32 mode = blocks->GetStartMode(param); mode >= 0 && mode < static_cast<i32>(kSearchModes) && !seen[mode];
       mode = blocks->GetNextMode(param, mode)) {
    seen[mode] = true;
    out[count++] = mode;
  }
  return count;
}

// Runs the construction in a fixed order and stops at the first failure; what was made until then
// stays in the members. CreateLabelsAndTimer logs steps 7 and 8 itself, which is why the numbers
// here go from 6 to 9.
Result CHiddenObjectsWorld::OnPrepareGame() {
  SharedInfos* s = m_pSharedInfos;
  const u8 log = WorldLogSwitch();
  auto step = [s, log](u32 number) { WriteLog(s->m_LogPath, log, u"# CHiddenObjectsWorld::OnPrepareGame %03d\n", number); };
  step(1);
  RandomSeed(s, 0);
  char16_t name[kMaxPath];
  if (!FormatDataName(u"_construct.raw", 0, name)) return eFailed;
  step(2);
  ConstructFile construct;
  if (Failed(ReadConstructionFile(name, u"OnPrepareGame",
                                  [&construct](CDataStream* stream) { return ReadConstructFile(stream, &construct); })))
    return eFailed;
  // The game data is written after the whole file has been read with success, so a failed read
  // leaves its former values in place.
  m_pData->m_BuildNumber = construct.m_BuildNumber;
  m_pData->m_ConstructFlags[0] = construct.m_Flags[0];
  m_pData->m_ConstructFlags[1] = construct.m_Flags[1];
  const std::vector<u32>& levelKinds = construct.m_LevelKinds;
  const std::vector<u32>& tooltipKinds = construct.m_TooltipKinds;
  step(3);
  // Every list has its full length before any element reads its file, so
  // that an element's references to later levels and tooltips are valid.
  if (Failed(VectorAssign(m_Levels, levelKinds.size(), nullptr)) ||
      Failed(VectorAssign(m_Tooltips, tooltipKinds.size(), nullptr)))
    return eFailed;
  step(4);
  if (Failed(CreateLevels(levelKinds))) return eFailed;
  step(5);
  if (Failed(CreateTooltips(tooltipKinds))) return eFailed;
  step(6);
  if (Failed(CreateLabelsAndTimer())) return eFailed;
  step(9);
  if (Failed(ReadTutorialTexts())) return eFailed;
  step(10);
  step(11);
  return eOK;
}

Result CHiddenObjectsWorld::CreateLevels(const std::vector<u32>& kinds) {
  // The index is the level's place in m_Levels and also the number in its file name, both counted
  // from 0: the third kind makes m_Levels[2], read from the file ending in _level_2.raw.
  for (u32 j = 0; j < kinds.size(); ++j) {
    CLevelBase* level = nullptr;
    if (Failed(CreateLevelOfKind(m_LevelKinds, m_pSharedInfos, kinds[j], static_cast<u16>(j), ElementHost(), &level)))
      return eFailed;
    // Stored before its file is read, so a level whose reading fails stays reachable through
    // m_Levels instead of being lost with the local pointer.
    m_Levels[j] = level;
    char16_t name[kMaxPath];
    if (!FormatDataName(u"_level_%d.raw", static_cast<i32>(j), name)) return eFailed;
    if (Failed(ReadConstructionFile(name, u"OnPrepareGame",
                                    [level](CDataStream* stream) { return level->ReadRaw(stream); })))
      return eFailed;
  }
  return eOK;
}

Result CHiddenObjectsWorld::CreateTooltips(const std::vector<u32>& kinds) {
  SharedInfos* s = m_pSharedInfos;
  for (u32 i = 0; i < kinds.size(); ++i) {
    if (kinds[i] != kTooltipObjectList && kinds[i] != kTooltipZone) {
      WriteLog(s->m_LogPath, WorldLogSwitch(),
               u"# CHiddenObjectsWorld::OnPrepareGame failed! unknown tooltip kind 0x%x (tooltip %d)\n", kinds[i],
               static_cast<i32>(i));
      return eFailed;
    }
    CClickableElement* tooltip = NewTooltip(s, static_cast<u16>(i), ElementHost(), kinds[i]);
    if (!tooltip) return eOutOfMemory;
    m_Tooltips[i] = tooltip;
    char16_t name[kMaxPath];
    // Create has to succeed before the file is read into the tooltip; the tooltip is already in
    // m_Tooltips by then, so a failure does not lose it.
    if (Failed(tooltip->Create()) || !FormatDataName(u"_tooltip_%d.raw", static_cast<i32>(i), name)) return eFailed;
    if (Failed(ReadConstructionFile(name, u"OnPrepareGame",
                                    [tooltip](CDataStream* stream) { return tooltip->ReadRaw(stream); })))
      return eFailed;
  }
  return eOK;
}

// Element 0 of each: created, read from its file, its mesh loaded.
Result CHiddenObjectsWorld::CreateLabelsAndTimer() {
  SharedInfos* s = m_pSharedInfos;
  char16_t name[kMaxPath];
  m_pGameLabels = new (std::nothrow) CGameLabels(s, 0, ElementHost());
  // The labels are held by the member from the start, so a failure further on does not lose them.
  // The timer below goes through the same order: Create, file, assets.
  if (!m_pGameLabels || Failed(m_pGameLabels->Create()) || !FormatDataName(u"_labels_%d.raw", 0, name)) return eFailed;
  CGameLabels* labels = m_pGameLabels;
  if (Failed(ReadConstructionFile(name, u"OnPrepareGame", [labels](CDataStream* st) { return labels->ReadRaw(st); })) ||
      Failed(labels->LoadAssets()))
    return eFailed;
  WriteLog(s->m_LogPath, WorldLogSwitch(), u"# CHiddenObjectsWorld::OnPrepareGame %03d\n", 7);
  m_pGameTimer = new (std::nothrow) CGameTimer(s, 0, ElementHost());
  if (!m_pGameTimer || Failed(m_pGameTimer->Create()) || !FormatDataName(u"_timer_%d.raw", 0, name)) return eFailed;
  CGameTimer* timer = m_pGameTimer;
  if (Failed(ReadConstructionFile(name, u"OnPrepareGame", [timer](CDataStream* st) { return timer->ReadRaw(st); })) ||
      Failed(timer->LoadAssets()))
    return eFailed;
  WriteLog(s->m_LogPath, WorldLogSwitch(), u"# CHiddenObjectsWorld::OnPrepareGame %03d\n", 8);
  return eOK;
}

// Exactly 50 text ids; the table changes only when all of them are there.
Result CHiddenObjectsWorld::ReadTutorialTexts() {
  char16_t name[kMaxPath];
  if (!FormatDataName(u"_menu_tuto.raw", 0, name)) return eFailed;
  return ReadConstructionFile(name, u"OnPrepareGame", [this](CDataStream* stream) {
    i32 texts[kTutorialTexts];
    if (!stream->Read(texts, 4, kTutorialTexts)) return eFailed;
    for (u32 i = 0; i < kTutorialTexts; ++i) m_pData->m_TutorialTexts[i] = texts[i];
    return eOK;
  });
}

// Level and param numbers of the keys count from 1.
void CHiddenObjectsWorld::ApplyTimeAttack(u32 index) {
  // An index without a level, a level of another kind and a scene without the search-mode
  // interface are all left unchanged.
  CLevelBase* level = GetLevel(index);
  auto* blocks = level && level->GetKind() == eLevelScene ? dynamic_cast<CSearchModeBlocks*>(level) : nullptr;
  if (!blocks) return;
  const CParam& external = ExternalParamOf(m_pSharedInfos);
  // Index 2 with param 0 therefore reads the key LEVEL_3_PARAM_1_EXTRA_ZOOM.
  const i32 number = static_cast<i32>(index) + 1;
  for (u32 p = 0; p < level->GetParamCount(); ++p) {
    i32 modes[kSearchModes];
    const u32 count = SearchModeChain(blocks, p, modes);
    char16_t key[128];
    // Extra seconds are set for the modes in this param's chain; a mode outside it keeps its
    // value, as does one whose key could not be formatted.
    for (u32 m = 0; m < count; ++m) {
      if (Format(key, 128, u"LEVEL_%d_PARAM_%d_EXTRA_SECONDS_ON_%S", number, static_cast<i32>(p) + 1,
                 ObjectKindTable[modes[m]].m_Code))
        blocks->SetExtraSeconds(p, modes[m], external.ReadInt(u"TIME_ATTACK", key, 0));
    }
    LevelParam* param = level->GetParam(p);
    // The zoom belongs to the param and not to a mode, so it is read once after the loop, and not
    // at all for a param whose chain is empty.
    if (count > 0 && param && Format(key, 128, u"LEVEL_%d_PARAM_%d_EXTRA_ZOOM", number, static_cast<i32>(p) + 1))
      param->m_ExtraZoom = external.ReadFloat(u"ZOOM_RATIO", key, 0.0f);
  }
}
