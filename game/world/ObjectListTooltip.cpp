/*
 * Holds an object-list tooltip's data and entries and reacts as its objects are found. AllocData
 * and AllocEntries set up the two parts, and FreeClassData empties both. OnObjectFound leaves the
 * search to the base class and then queues the matching entry's text. CheckComplete reads the
 * items' pending flags and runs the completion, with m_bDone guarding against a second run.
 */
#include "game/world/ObjectListTooltip.h"

#include "engine/core/Allocate.h"
#include "game/world/Action.h"
#include "game/world/GameHost.h"

namespace {

// The order the completion runs its actions; SetParam last, with the level.
constexpr u32 kCompletionOrder[] = {eTooltipShowItems, eTooltipHideItems, eTooltipDisableItems, eTooltipEnableItems};
constexpr u32 kSetParamOnly[] = {eTooltipSetParam};

}  // namespace

CObjectListTooltip::CObjectListTooltip(SharedInfos* shared, u16 index, CElementHost* host)
    : CTooltipBase(shared, index, host) {
  m_Kind = kTooltipKindObjectList;
}

// The base destructor can no longer reach this class's override, so the call has to be made here.
CObjectListTooltip::~CObjectListTooltip() { FreeClassData(); }

Result CObjectListTooltip::AllocData() {
  FreeClassData();
  m_Data = {};
  m_bHasData = true;
  return eOK;
}

Result CObjectListTooltip::AllocEntries(u32 count) {
  m_Entries = {};
  return VectorResize(m_Entries, count);
}

void CObjectListTooltip::FreeClassData() {
  // The actions are deleted before m_Data is cleared, which would lose track of them.
  DeleteTooltipActions(&m_Data.m_Actions);
  m_Data = {};
  m_bHasData = false;
  m_Entries = {};
}

void CObjectListTooltip::LoadSounds() {
  if (!m_bHasData) return;
  CGameHost& host = Host();
  if (!m_bLocked && m_Data.m_Sound != kTooltipNoSound) host.AddSound(m_Data.m_Sound, false);
  if (m_Data.m_CompletionSound != kTooltipNoSound) host.AddSound(m_Data.m_CompletionSound, false);
}

i32 CObjectListTooltip::OnObjectFound(u32 level, u32 object, bool animate) {
  const i32 item = CTooltipBase::OnObjectFound(level, object, animate);
  if (item < 0) return item;
  for (const ObjectListEntry& e : m_Entries) {
    if (e.m_Item != item) continue;
    if (e.m_FoundText != -1) PushText(e.m_FoundText);
    break;
  }
  return item;
}

// A completed list stays complete and runs its completion only once.
bool CObjectListTooltip::CheckComplete() {
  if (m_bDone) return true;
  for (const ObjectListEntry& e : m_Entries) {
    // Entries without an item, or whose item is not found, do not hold up completion.
    if (e.m_Item == kTooltipNoItem) continue;
    const ElementItem* it = GetItem(e.m_Item);
    if (it && !(it->m_Flags & eItemPending)) return false;
  }
  if (m_Data.m_CompletionText != -1) PushText(m_Data.m_CompletionText);
  RunTooltipActions(m_Data.m_Actions, kCompletionOrder, 4, -1);
  RunTooltipActions(m_Data.m_Actions, kSetParamOnly, 1, Host().GetCurrentLevel());
  PlayListSound(m_Data.m_CompletionSound);
  m_bDone = 1;
  return true;
}
