// The tooltip file: the element description, the base part (lock, state,
// slide, the links of the entries), the class part of the object list or of
// the zones, then the two meshes. Every count is backed by the bytes read
// for it before anything is sized by it, and every item and zone index the
// file gives is checked against the element and its meshes.
#include <cmath>
#include <new>

#include "engine/3d/Object.h"
#include "engine/core/Allocate.h"
#include "engine/core/DataStream.h"
#include "engine/core/SharedInfos.h"
#include "game/world/Action.h"
#include "game/world/ElementAssets.h"
#include "game/world/ObjectListTooltip.h"
#include "game/world/TooltipBase.h"
#include "game/world/ZoneTooltip.h"

namespace {

bool Get(CDataStream* s, void* p, u32 size) { return s->Read(p, size, 1); }

using ActionMaker = CAction* (*)(SharedInfos*);
template <typename T>
CAction* Make(SharedInfos* shared) {
  return new (std::nothrow) T(shared);
}

// By TooltipActionSlot: the file order.
constexpr ActionMaker kActionMakers[kTooltipActions] = {Make<CActionSetParam>, Make<CActionShowItems>,
                                                        Make<CActionHideItems>, Make<CActionDisableItems>,
                                                        Make<CActionEnableItems>};

// A mesh that is not in the archive stores "Missing file: %s", so the
// start-up's error box names it.
Result LoadMesh(CTooltipBase* tooltip, SharedInfos* s, C3DObject* mesh, u16 index, const char16_t* suffix) {
  char16_t name[kMaxPath];
  if (Failed(FormatElementFile(s, u"tooltip", index, suffix, name))) return eFailed;
  if (Succeeded(tooltip->LoadObjectFromPacker(mesh, name))) return eOK;
  if (!s->pfGetResPacker || Failed(s->pfGetResPacker(name, &s->m_Packer)))
    SetLastErrorF(s, eMissingFile, u"Missing file: %s", name);
  return eFailed;
}

}  // namespace

Result ReadTooltipActions(CDataStream* stream, SharedInfos* shared, TooltipActions* actions) {
  for (u32 i = 0; i < kTooltipActions; ++i) {
    actions->m_p[i] = kActionMakers[i](shared);
    if (!actions->m_p[i]) return eOutOfMemory;
    if (Failed(actions->m_p[i]->Read(stream))) return eFailed;
  }
  return eOK;
}

Result CTooltipBase::ReadRaw(CDataStream* stream) {
  if (!stream) return eFailed;
  FreeClassData();
  m_EntryCount = 0;
  if (Failed(CClickableElement::ReadRaw(stream))) return eFailed;
  u8 locked = 0;
  u32 state = 0, count = 0;
  f32 distance = 0.0f;
  if (!Get(stream, &locked, 1) || !Get(stream, &state, 4) || !Get(stream, &distance, 4) || !Get(stream, &count, 4))
    return eFailed;
  if (state > eTooltipClosing || !std::isfinite(distance)) return eFailed;
  if (Failed(AllocData())) return eFailed;
  if (!Get(stream, &GetData()->m_Sound, 2)) return eFailed;
  std::vector<TooltipEntry> links;
  for (u32 i = 0; i < count; ++i) {
    TooltipEntry e;
    if (!Get(stream, &e.m_Item, 2) || !Get(stream, &e.m_Level, 2) || !Get(stream, &e.m_Object, 2)) return eFailed;
    if (e.m_Item != kTooltipNoItem && e.m_Item >= GetItemCount()) return eFailed;
    if (Failed(VectorAppend(links, e))) return eFailed;
  }
  if (Failed(AllocEntries(count))) return eFailed;
  for (u32 i = 0; i < count; ++i) *GetEntry(i) = links[i];
  m_EntryCount = count;
  if (Failed(ReadClassRaw(stream))) return eFailed;

  if (Failed(LoadMesh(this, m_pSharedInfos, m_pVisible, m_Index, u".obj.3dx")) ||
      Failed(LoadMesh(this, m_pSharedInfos, m_pCollision, m_Index, u".col.3dx")))
    return eFailed;
  // A linked item is drawn and picked through its subset of both meshes.
  for (const TooltipEntry& e : links) {
    if (e.m_Item != kTooltipNoItem &&
        (e.m_Item >= m_pVisible->GetSubsetCount() || e.m_Item >= m_pCollision->GetSubsetCount()))
      return eFailed;
  }
  m_bLocked = locked ? 1 : 0;
  m_State = state;
  m_SlideDistance = distance;
  return eOK;
}

Result CObjectListTooltip::ReadClassRaw(CDataStream* stream) {
  for (ObjectListEntry& e : m_Entries) {
    if (!Get(stream, &e.m_FoundText, 4)) return eFailed;
  }
  if (!Get(stream, &m_Data.m_CompletionText, 4)) return eFailed;
  if (Failed(ReadTooltipActions(stream, m_pSharedInfos, &m_Data.m_Actions))) return eFailed;
  return Get(stream, &m_Data.m_CompletionSound, 2) ? eOK : eFailed;
}

Result CZoneTooltip::ReadClassRaw(CDataStream* stream) {
  for (ZoneEntry& e : m_Entries) {
    u16 keys = 0;
    if (!Get(stream, &keys, 2)) return eFailed;
    for (u32 k = 0; k < keys; ++k) {
      u32 key = 0;
      if (!Get(stream, &key, 4) || Failed(VectorAppend(e.m_Keys, key))) return eFailed;
    }
    if (!Get(stream, &e.m_UsesLeft, 2) || !Get(stream, &e.m_UseText, 4) || !Get(stream, &e.m_UseSound, 2) ||
        !Get(stream, &e.m_ClickText, 4) || !Get(stream, &e.m_ClickSound, 2) || !Get(stream, &e.m_LastUseText, 4))
      return eFailed;
  }
  u32 groups = 0;
  if (!Get(stream, &groups, 4)) return eFailed;
  for (u32 g = 0; g < groups; ++g) {
    // The group joins the table first, so that what it has made is freed with it.
    if (Failed(AddGroup(ZoneGroup{}))) return eFailed;
    ZoneGroup& group = m_Groups.back();
    u16 zones = 0;
    if (!Get(stream, &zones, 2)) return eFailed;
    for (u32 z = 0; z < zones; ++z) {
      u16 zone = 0;
      if (!Get(stream, &zone, 2) || zone >= m_Entries.size() || Failed(VectorAppend(group.m_Zones, zone)))
        return eFailed;
    }
    if (!Get(stream, &group.m_Text, 4) || Failed(ReadTooltipActions(stream, m_pSharedInfos, &group.m_Actions)) ||
        !Get(stream, &group.m_Sound, 2))
      return eFailed;
  }
  return eOK;
}
