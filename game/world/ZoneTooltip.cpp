/*
 * Resolves clicks on a tooltip while the player carries a scene object, and keeps count of what
 * its zones still take. Open stores the carried key, OnClick finds the item under both the press
 * and the release, and an accepting zone leads to UseKey and from there to FireGroups. Uses have
 * to be spent before the groups are checked, because a group fires on the uses that remain. The
 * hint and the collision colour ask the same EntryAccepting test as the click.
 */
#include "game/world/ZoneTooltip.h"

#include <bit>

#include "engine/3d/Object.h"
#include "engine/core/Allocate.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Hint.h"
#include "game/world/Action.h"
#include "game/world/GameHost.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/LevelBase.h"

namespace {

constexpr u32 kGroupOrder[] = {eTooltipSetParam, eTooltipShowItems, eTooltipHideItems, eTooltipDisableItems,
                               eTooltipEnableItems};
constexpr ColorARGB kZoneColor = 0xFFC8C800u, kButtonColor = 0xFFFFFFFFu, kOtherColor = 0xFF808080u,
                    kAcceptingColor = 0xFF00FF00u;

bool Lists(const ZoneEntry& e, i32 key) {
  for (const u32 k : e.m_Keys) {
    if (k == static_cast<u32>(key)) return true;
  }
  return false;
}

}  // namespace

CZoneTooltip::CZoneTooltip(SharedInfos* shared, u16 index, CElementHost* host) : CTooltipBase(shared, index, host) {
  m_Kind = kTooltipKindZone;
}

CZoneTooltip::~CZoneTooltip() { FreeClassData(); }

Result CZoneTooltip::AllocData() {
  m_Data = {};
  m_bHasData = true;
  return eOK;
}

Result CZoneTooltip::AllocEntries(u32 count) {
  m_Entries = {};
  return VectorResize(m_Entries, count);
}

Result CZoneTooltip::AddGroup(ZoneGroup&& group) { return VectorAppend(m_Groups, group); }

// The actions are deleted before the groups that refer to them are dropped. Afterwards GetData
// returns null until AllocData runs again.
void CZoneTooltip::FreeClassData() {
  for (ZoneGroup& g : m_Groups) DeleteTooltipActions(&g.m_Actions);
  m_Groups = {};
  m_Entries = {};
  m_Data = {};
  m_bHasData = false;
}

void CZoneTooltip::LoadSounds() {
  if (!m_bHasData) return;
  CGameHost& host = Host();
  auto add = [&host](u16 sound) {
    if (sound != kTooltipNoSound) host.AddSound(sound, false);
  };
  if (!m_bLocked) {
    add(m_Data.m_Sound);
    for (const ZoneEntry& e : m_Entries) {
      add(e.m_UseSound);
      add(e.m_ClickSound);
    }
  }
  for (const ZoneGroup& g : m_Groups) add(g.m_Sound);
}

bool CZoneTooltip::Open(i32 key) {
  CTooltipBase::Open(key);
  if (key == kTooltipNoKey) return false;
  m_CarriedKey = key;
  return true;
}

// Uses left are not tested here. A zone spent by UseKey drops out of clicks because its item loses
// eItemVisible, which OnClick requires.
i32 CZoneTooltip::EntryAccepting(u32 item, i32 key) const {
  for (u32 i = 0; i < m_Entries.size(); ++i) {
    if (m_Entries[i].m_Item == item && Lists(m_Entries[i], key)) return static_cast<i32>(i);
  }
  return -1;
}

i32 CZoneTooltip::FirstEntryOf(u32 item) const {
  for (u32 i = 0; i < m_Entries.size(); ++i) {
    if (m_Entries[i].m_Item == item) return static_cast<i32>(i);
  }
  return -1;
}

// --- Clicks ------------------------------------------------------------------------------------

Result CZoneTooltip::OnClick(f32 x, f32 y) {
  if (m_bLocked) return eFailed;
  if (m_CarriedKey == kTooltipNoKey) return CTooltipBase::OnClick(x, y);
  if (!m_pVisible || !m_pCollision) return eFailed;
  const f32 pressX = m_pSharedInfos->m_MouseDownPos[0], pressY = m_pSharedInfos->m_MouseDownPos[1];
  // The level is in the high half and the object in the low half: 0x00030012 is object 18 of level
  // 3.
  const u32 keyLevel = static_cast<u32>(m_CarriedKey) >> 16, keyObject = static_cast<u32>(m_CarriedKey) & 0xFFFF;
  const i32 current = Host().GetCurrentLevel();
  CLevelBase* scene = CurrentScene();
  // Hit tests use the visible object's matrix from here on, so each exit below has to call
  // UseOwnMatrix.
  m_pCollision->SetMatrixPointer(m_pVisible->GetMatrix());
  i32 lastZone = -1;
  for (u32 i = GetItemCount(); i-- > 0;) {
    const ElementItem& it = m_Items[i];
    if (!(it.m_Flags & eItemVisible) || Failed(HitTestObject(i, pressX, pressY, nullptr, nullptr)) ||
        Failed(HitTestObject(i, x, y, nullptr, nullptr)))
      continue;
    if (it.m_ObjectKind == kTooltipItemZone) {
      const i32 entry = EntryAccepting(i, m_CarriedKey);
      if (entry >= 0 && scene && static_cast<i32>(keyLevel) == current) {
        const i32 key = m_CarriedKey;
        UseKey(i, static_cast<u32>(entry), keyLevel, keyObject, key);
        Close();
        UseUpCarriedObject(scene, keyObject);
        m_pCollision->UseOwnMatrix();
        m_CarriedKey = kTooltipNoKey;
        return eOK;
      }
      // A zone that does not take the object is only remembered, so an accepting zone or a button
      // at a lower index still wins. Of several such zones the lowest index is kept.
      lastZone = static_cast<i32>(i);
    } else if (it.m_ObjectKind == kTooltipItemButton) {
      m_pCollision->UseOwnMatrix();
      Close();
      return eOK;
    } else if (it.m_ObjectKind == kTooltipItemBackdrop && lastZone < 0) {
      // A backdrop hit with no zone before it fails without closing the tooltip. After a zone hit
      // the backdrop is passed over and the search goes on.
      m_pCollision->UseOwnMatrix();
      return eFailed;
    }
  }
  if (lastZone >= 0) {
    const i32 entry = FirstEntryOf(static_cast<u32>(lastZone));
    if (entry >= 0) OnZoneClick(static_cast<u32>(lastZone), static_cast<u32>(entry));
  }
  m_pCollision->UseOwnMatrix();
  Close();
  return eFailed;
}

// --- Keys and zones ----------------------------------------------------------------------------

void CZoneTooltip::UseKey(u32 zoneItem, u32, u32, u32, i32 key) {
  CLevelBase* scene = CurrentScene();
  if (!scene) return;
  CGameHost& host = Host();
  // One click spends uses in every zone tooltip of the host that lists the key, not just in the
  // one clicked.
  for (u32 t = 0; t < host.GetTooltipCount(); ++t) {
    auto* tooltip = dynamic_cast<CZoneTooltip*>(host.GetTooltip(t));
    if (!tooltip) continue;
    for (ZoneEntry& e : tooltip->m_Entries) {
      for (const u32 k : e.m_Keys) {
        // The zero test keeps the unsigned count from wrapping to 65535. It is made per listed
        // key, so an entry that lists the key twice spends two uses.
        if (k != static_cast<u32>(key) || e.m_UsesLeft == 0) continue;
        e.m_UsesLeft -= 1;
        if (e.m_UsesLeft == 0) {
          if (ElementItem* it = tooltip->GetItem(e.m_Item)) it->m_Flags &= ~(eItemVisible | eItemFadingIn | eItemFadingOut);
        }
        if (tooltip != this || e.m_Item != zoneItem) continue;
        // With one use left and m_LastUseText 7, this use queues text 7; were m_LastUseText -1, it
        // would fall back to m_UseText.
        const i32 text = e.m_UsesLeft == 0 && e.m_LastUseText != -1 ? e.m_LastUseText : e.m_UseText;
        if (text != -1) scene->PushText(text);
        PlayListSound(e.m_UseSound);
      }
    }
  }
  FireGroups(scene);
}

void CZoneTooltip::FireGroups(CLevelBase* scene) {
  for (ZoneGroup& g : m_Groups) {
    if (!g.m_bPending) continue;
    bool filled = true;
    for (const u16 z : g.m_Zones) {
      // An index past the entries does not hold the group back, and a group without zones counts
      // as filled at the first call.
      if (z < m_Entries.size() && m_Entries[z].m_UsesLeft != 0) filled = false;
    }
    if (!filled) continue;
    // Cleared before the actions run, so a nested call would not fire the group again.
    g.m_bPending = 0;
    if (g.m_Text != -1) scene->PushText(g.m_Text);
    RunTooltipActions(g.m_Actions, kGroupOrder, kTooltipActions, -1);
    PlayListSound(g.m_Sound);
  }
}

void CZoneTooltip::OnZoneClick(u32, u32 entry) {
  CLevelBase* scene = CurrentScene();
  if (!scene || entry >= m_Entries.size()) return;
  const ZoneEntry& e = m_Entries[entry];
  if (e.m_ClickText != -1) scene->PushText(e.m_ClickText);
  PlayListSound(e.m_ClickSound);
}

void CZoneTooltip::ShowHint() {
  CHint* hint = Host().GetHint();
  if (!hint || !m_pVisible || m_CarriedKey == kTooltipNoKey) return;
  for (u32 i = 0; i < GetItemCount(); ++i) {
    const ElementItem& it = m_Items[i];
    if (it.m_ObjectKind != kTooltipItemZone || EntryAccepting(i, m_CarriedKey) < 0) continue;
    const CMatrix* m = m_pVisible->GetMatrix();
    // The centre is moved by the translation of the visible object's matrix. The depth is a float
    // kept as raw bits in an integer word, so 0x3F800000 has to be read as 1.0; a numeric cast
    // would give 1065353216.
    const CVector3 at = {it.m_Centre[0] + m->m[12] - Host().GetMenubarWidth(), it.m_Centre[1] + m->m[13],
                         std::bit_cast<f32>(it.m_ClassWords[3])};
    hint->ShowPointer(&at, 0.0f, 0.0f, true);
    return;
  }
}

// --- Drawing -----------------------------------------------------------------------------------

ColorARGB CZoneTooltip::CollisionColor(u32 item) {
  const ElementItem& it = m_Items[item];
  // Tested before visibility, so an item whose entry lists the carried key gets the accepting
  // colour even while it is hidden.
  if (it.m_ObjectKind == kTooltipItemZone && m_CarriedKey != kTooltipNoKey && EntryAccepting(item, m_CarriedKey) >= 0)
    return kAcceptingColor;
  if (it.m_Flags & eItemVisible) {
    if (it.m_ObjectKind == kTooltipItemZone) return kZoneColor;
    if (it.m_ObjectKind == kTooltipItemButton) return kButtonColor;
  }
  return kOtherColor;
}

// Levels of the scene kind that are not the scene class (stand-ins) take nothing.
void CZoneTooltip::UseUpCarriedObject(CLevelBase* scene, u32 object) {
  if (auto* s = dynamic_cast<CHiddenObjectsScene*>(scene)) s->OnObjectFound(object, 0, kNoSourceObject);
}
