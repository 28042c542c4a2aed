/*
 * Runs the small scripts and moves their element lists to and from a stream. Elements are held as
 * 32-bit values whatever their stored width; each Execute unpacks what it needs with shifts and
 * masks, then reaches levels and tooltips through the host taken from the shared infos. An element
 * that leads to no level, tooltip or item is passed over and the loop goes on, so eOK does not
 * mean that anything changed.
 */
#include "game/world/Action.h"

#include "engine/3d/ClickableElement.h"
#include "engine/core/Allocate.h"
#include "engine/core/DataStream.h"
#include "game/world/GameHost.h"
#include "game/world/LevelBase.h"

namespace {

constexpr u32 kMaxElements = 255;  // the count is one byte

// The item an element addresses, or null when the element, the item or
// (for level items) a hidden-object scene does not exist.
ElementItem* ItemOf(CClickableElement* element, u32 item) {
  return element ? element->GetItem(item) : nullptr;
}

}  // namespace

// ------------------------------------------------------------------- CAction

void CAction::Clear() { m_Elements = {}; }

// The size test comes first, so a full list stays as it is and the count still fits the single
// byte that Write stores.
bool CAction::AddElement(u32 value) {
  return m_Elements.size() < kMaxElements && Succeeded(VectorAppend(m_Elements, value));
}

Result CAction::Write(CDataStream* stream) {
  if (!stream) return eFailed;
  const u8 count = static_cast<u8>(m_Elements.size());
  if (!stream->Write(&count, 1, 1)) return eFailed;
  for (u32 value : m_Elements) {
    // Little-endian: the low bytes of the widened value, in order.
    u8 bytes[4] = {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16),
                   static_cast<u8>(value >> 24)};
    // Just the low m_ElementSize bytes go out: with size 2, 0x8105 is stored as 05 81.
    if (!stream->Write(bytes, 1, m_ElementSize)) return eFailed;
  }
  return eOK;
}

Result CAction::Read(CDataStream* stream) {
  // The old list goes first, so a failed read leaves the action empty rather than stale or half
  // filled.
  Clear();
  u8 count = 0;
  if (!stream || !stream->Read(&count, 1, 1)) return eFailed;
  std::vector<u32> elements;
  if (Failed(VectorAssign(elements, count, 0u))) return eOutOfMemory;
  for (u32& value : elements) {
    // Zeroed because a 1- or 2-byte element fills only the first bytes, and the others must widen
    // to 0.
    u8 bytes[4] = {};
    if (!stream->Read(bytes, 1, m_ElementSize)) return eFailed;
    value = bytes[0] | (u32{bytes[1]} << 8) | (u32{bytes[2]} << 16) | (u32{bytes[3]} << 24);
  }
  m_Elements = std::move(elements);
  return eOK;
}

// ------------------------------------------------------------ item references

Result CItemRefAction::Execute(i32) {
  CGameHost& host = GameHostOf(m_pSharedInfos);
  for (u32 ref : m_Elements) {
    // 0x8105 is item 5 of tooltip 1; 0x0105 is item 5 of level 1.
    const u32 index = (ref >> 8) & 0x7F, item = ref & 0xFF;
    ElementItem* it = nullptr;
    const ItemFlagChange* change = &m_Tooltip;
    if (ref & kRefTooltipBit) {
      it = ItemOf(host.GetTooltip(index), item);
    } else if (CLevelBase* level = host.GetLevel(index); level && level->GetKind() == eLevelScene) {
      it = ItemOf(level, item);
      change = &m_Scene;
    }
    // Bits are set before others are cleared, so a bit in both masks would end up cleared.
    if (it) it->m_Flags = (it->m_Flags | change->m_Set) & ~change->m_Clear;
  }
  return eOK;
}

namespace {

constexpr u32 kFades = eItemFadingIn | eItemFadingOut;

}  // namespace

// The first pair of masks is for tooltip items, the second for scene items. eItemPending stands
// for found on a tooltip item, which is why it is set there but cleared in a scene.
CActionEnableItems::CActionEnableItems(SharedInfos* shared)
    : CItemRefAction(shared, {eItemPending, 0}, {eItemActive, eItemPending}) {}
CActionDisableItems::CActionDisableItems(SharedInfos* shared)
    : CItemRefAction(shared, {0, eItemPending}, {0, eItemActive | eItemPending}) {}
CActionHideItems::CActionHideItems(SharedInfos* shared)
    : CItemRefAction(shared, {0, eItemVisible | kFades}, {0, eItemVisible | kFades}) {}
CActionShowItems::CActionShowItems(SharedInfos* shared)
    : CItemRefAction(shared, {eItemVisible, kFades}, {eItemVisible, kFades}) {}

// ----------------------------------------------------------------- the others

// A param beyond the level's own is skipped like a level that does not exist.
Result CActionSetParam::Execute(i32) {
  CGameHost& host = GameHostOf(m_pSharedInfos);
  for (u32 element : m_Elements) {
    // 0x0302 selects param 2 of level 3.
    CLevelBase* level = host.GetLevel(element >> 8);
    if (level && level->GetItemCount() != 0) level->SetCurrentParam(element & 0xFF);
  }
  return eOK;
}

Result CActionNotifyTooltip::Execute(i32 ref) {
  if (ref == -1) return eFailed;
  CGameHost& host = GameHostOf(m_pSharedInfos);
  for (u32 element : m_Elements) {
    // 0x00020007 tells tooltip 2 about object 7 of level ref.
    const u32 tooltip = element >> 16;
    if (tooltip < host.GetTooltipCount()) host.NotifyTooltip(tooltip, ref, element & 0xFFFF, true);
  }
  return eOK;
}

Result CActionEnableTooltips::Execute(i32) {
  CGameHost& host = GameHostOf(m_pSharedInfos);
  for (u32 tooltip : m_Elements) {
    if (tooltip < host.GetTooltipCount()) host.EnableTooltip(tooltip);
  }
  return eOK;
}

Result CActionDisableTooltips::Execute(i32) {
  CGameHost& host = GameHostOf(m_pSharedInfos);
  for (u32 tooltip : m_Elements) {
    if (tooltip < host.GetTooltipCount()) host.DisableTooltip(tooltip);
  }
  return eOK;
}

Result CLevelItemAction::Execute(i32) {
  CGameHost& host = GameHostOf(m_pSharedInfos);
  for (u32 element : m_Elements) {
    // The flag is only added, so running the action twice has the effect of once. 0x0104 is item 4
    // of level 1.
    if (ElementItem* it = ItemOf(host.GetLevel(element >> 8), element & 0xFF)) it->m_Flags |= m_Flag;
  }
  return eOK;
}

CActionNoDrawItems::CActionNoDrawItems(SharedInfos* shared) : CLevelItemAction(shared, eItemOverlay) {}
CActionClickableItems::CActionClickableItems(SharedInfos* shared) : CLevelItemAction(shared, eItemClickable) {}
