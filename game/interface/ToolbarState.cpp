// The toolbar's block in the profile: the settings the scene made, the
// speed factor and the mode, then every item, little-endian field by field.
#include <cmath>
#include <new>

#include "engine/core/DataStream.h"
#include "game/interface/Toolbar.h"

namespace {

bool Put(CDataStream* s, const void* p, u32 size) { return s->Write(p, size, 1); }
bool Get(CDataStream* s, void* p, u32 size) { return s->Read(p, size, 1); }

// A record read from a profile is taken only with a fade the toolbar knows
// and numbers it can lay out.
bool IsUsable(const ToolbarItem& item) {
  const f32 values[] = {item.m_TextWidth,  item.m_TextHeight, item.m_PictureWidth, item.m_PictureHeight,
                        item.m_FadeValue, item.m_Shift,      item.m_WidthChange};
  for (f32 v : values) {
    if (!std::isfinite(v)) return false;
  }
  return item.m_FadeType <= eItemHighlighted;
}

void FreeList(CList* list) {
  for (uintptr_t v = list->First(); v; v = list->RemoveCurrent()) delete reinterpret_cast<ToolbarItem*>(v);
}

}  // namespace

Result CToolbar::SaveState(CDataStream* stream) {
  if (!stream) return eFailed;
  bool ok = Put(stream, &m_ItemCount, 4) && Put(stream, &m_bShown, 1) && Put(stream, &m_VisibleLimit, 4) &&
            Put(stream, &m_bCentred, 1) && Put(stream, &m_SpeedFactor, 4) && Put(stream, &m_Mode, 4);
  for (uintptr_t v = m_Items.First(); ok && v; v = m_Items.Next()) {
    const ToolbarItem& it = *reinterpret_cast<ToolbarItem*>(v);
    ok = Put(stream, &it.m_Key, 4) && Put(stream, &it.m_SceneIndex, 2) && Put(stream, &it.m_ObjectIndex, 2) &&
         Put(stream, &it.m_Count, 4) && Put(stream, &it.m_TextWidth, 4) && Put(stream, &it.m_TextHeight, 4) &&
         Put(stream, &it.m_PictureWidth, 4) && Put(stream, &it.m_PictureHeight, 4) &&
         Put(stream, &it.m_FadeType, 4) && Put(stream, &it.m_FadeValue, 4) && Put(stream, &it.m_Shift, 4) &&
         Put(stream, &it.m_WidthChange, 4);
  }
  return ok ? eOK : eFailed;
}

bool CToolbar::ReadItem(CDataStream* s, ToolbarItem* it) {
  *it = {};
  return Get(s, &it->m_Key, 4) && Get(s, &it->m_SceneIndex, 2) && Get(s, &it->m_ObjectIndex, 2) &&
         Get(s, &it->m_Count, 4) && Get(s, &it->m_TextWidth, 4) && Get(s, &it->m_TextHeight, 4) &&
         Get(s, &it->m_PictureWidth, 4) && Get(s, &it->m_PictureHeight, 4) && Get(s, &it->m_FadeType, 4) &&
         Get(s, &it->m_FadeValue, 4) && Get(s, &it->m_Shift, 4) && Get(s, &it->m_WidthChange, 4) &&
         IsUsable(*it);
}

// The block is read whole before anything changes: items are read one by
// one, so a count the block does not back ends at the first short read
// instead of sizing anything, and a refused block leaves an empty list.
Result CToolbar::LoadState(CDataStream* stream) {
  ClearItems();
  if (!stream) return eFailed;
  u32 count = 0, mode = 0;
  u8 shown = 0, centred = 0;
  i32 limit = 0;
  f32 speed = 0;
  if (!Get(stream, &count, 4) || !Get(stream, &shown, 1) || !Get(stream, &limit, 4) || !Get(stream, &centred, 1) ||
      !Get(stream, &speed, 4) || !Get(stream, &mode, 4) || mode >= 2 || !std::isfinite(speed)) {
    return eFailed;
  }
  CList read;
  for (u32 i = 0; i < count; ++i) {
    ToolbarItem* item = new (std::nothrow) ToolbarItem{};
    if (!item || !ReadItem(stream, item) || Failed(read.AddTail(reinterpret_cast<uintptr_t>(item)))) {
      delete item;
      FreeList(&read);
      return eFailed;
    }
  }
  m_bShown = shown;
  m_VisibleLimit = limit;
  m_bCentred = centred;
  m_SpeedFactor = speed;
  m_Mode = 2;
  SetMode(mode);
  for (uintptr_t v = read.First(); v; v = read.RemoveCurrent()) {
    if (Failed(m_Items.AddTail(v))) {
      delete reinterpret_cast<ToolbarItem*>(v);
      continue;
    }
    ++m_ItemCount;
    MeasureItem(reinterpret_cast<ToolbarItem*>(v), false);
  }
  ResetScroll();
  return eOK;
}
