// The toolbar's list of objects to find: adding, removing, highlighting and
// measuring items.
#include <algorithm>
#include <new>

#include "engine/3d/Font.h"
#include "engine/core/Format.h"
#include "engine/core/WideString.h"
#include "game/interface/Toolbar.h"
#include "game/interface/ToolbarHost.h"
#include "game/interface/UiServices.h"

namespace {

constexpr u32 kItemTextSize = 512;  // units of an item's text; longer names are cut

ToolbarItem* AsItem(uintptr_t value) { return reinterpret_cast<ToolbarItem*>(value); }

bool IsFading(const ToolbarItem& item) {
  return item.m_FadeType == eItemFoundColour || item.m_FadeType == eItemFoundClosing;
}

}  // namespace

// Each record is deleted while its node is still current, then RemoveCurrent drops the node and
// gives the next value. The item count is kept apart from the list, so it has to be zeroed here as
// well.
void CToolbar::FreeItems() {
  for (uintptr_t v = m_Items.First(); v; v = m_Items.RemoveCurrent()) delete AsItem(v);
  m_ItemCount = 0;
}

void CToolbar::ClearItems() { FreeItems(); }

// Walking moves the list's one current position, so calling this from inside another walk of
// m_Items would derail that walk.
ToolbarItem* CToolbar::FindItem(u32 key) {
  for (uintptr_t v = m_Items.First(); v; v = m_Items.Next()) {
    if (AsItem(v)->m_Key == key) return AsItem(v);
  }
  return nullptr;
}

// The count runs on past capacity, and a null out only counts.
u32 CToolbar::ListItems(const ToolbarItem** out, u32 capacity) {
  u32 n = 0;
  for (uintptr_t v = m_Items.First(); v; v = m_Items.Next(), ++n) {
    if (out && n < capacity) out[n] = AsItem(v);
  }
  return n;
}

f32 CToolbar::ItemWidth(const ToolbarItem& item) const {
  return m_Mode == 1 ? item.m_PictureWidth : item.m_TextWidth;
}

void CToolbar::ItemText(const ToolbarItem& item, bool withName, char16_t* out, u32 capacity) {
  out[0] = 0;
  // A count of 3 gives "3 x " and, with withName, the name after it. Counts 0 and 1 give the bare
  // name even without withName.
  if (item.m_Count >= 2) {
    Format(out, capacity, u"%d x ", static_cast<i32>(item.m_Count));
    // The remap runs before the name is appended, so it touches the count prefix alone.
    if (m_pHost->GetFontType() == 2) ServiceRemap(m_pSharedInfos, out);
    if (!withName) return;
  }
  const char16_t* name = ServiceGetGameString(m_pSharedInfos, static_cast<i32>(item.m_Key));
  if (name) WStrCat(out, capacity, name);
}

void CToolbar::MeasureItem(ToolbarItem* item, bool animate) {
  if (!item) return;
  f32 sx = 0, sy = 0;
  m_pHost->GetToolbarTextSize(&sx, &sy);
  char16_t text[kItemTextSize];
  ItemText(*item, m_Mode == 0, text, kItemTextSize);
  CVellFont* font = m_pHost->GetMainFont();
  const CVector3 size = font ? font->MeasureText(text, sx, sy) : CVector3{0, 0, 0};
  // Dropping from "2 x lamp" at 120 units to "lamp" at 80 stores a change of 40, which StepItem
  // lets run out as the fade value falls from 1. Mode 1 stores the whole old width, because
  // RenderItems draws no text there once the count is below 2. An empty measurement, as without a
  // font, starts no animation.
  if (item->m_Count < 2 && animate && size.x > 0) {
    item->m_WidthChange = m_Mode == 0 ? item->m_TextWidth - size.x : item->m_TextWidth;
    item->m_FadeValue = 1.0f;
  }
  // Stored last, since the difference above needs the old width.
  item->m_TextWidth = size.x;
  item->m_TextHeight = size.y;
}

void CToolbar::MeasureItems() {
  for (uintptr_t v = m_Items.First(); v; v = m_Items.Next()) MeasureItem(AsItem(v), false);
}

// An item that was found and is fading away comes back when another object
// of its kind is added: it stays in the list instead of going at the end of
// its fade.
void CToolbar::AddItem(u32 key, u16 sceneIndex, u16 objectIndex, const CVector2& pictureSize, bool fadeIn) {
  if (ToolbarItem* item = FindItem(key)) {
    item->m_PictureWidth = std::max(item->m_PictureWidth, pictureSize.x);
    item->m_PictureHeight = std::max(item->m_PictureHeight, pictureSize.y);
    // Fade value 0 means a shown item has no width change left to play.
    if (item->m_FadeType == eItemFoundColour) {
      item->m_FadeType = eItemShown;
      item->m_FadeValue = 0;
    } else if (item->m_FadeType == eItemFoundClosing) {
      // The fade value is kept, so an item shrunk to 0.4 grows again from 0.4.
      item->m_FadeType = eItemFadeIn;
    }
    ++item->m_Count;
    MeasureItem(item, false);
    return;
  }
  ToolbarItem* item = new (std::nothrow) ToolbarItem{};
  if (!item) return;
  item->m_Count = 1;
  item->m_Key = key;
  item->m_SceneIndex = sceneIndex;
  item->m_ObjectIndex = objectIndex;
  // The fade value starts at 0 either way: the start of a fade-in, or nothing to animate for a
  // shown item. The item is not drawn until Update lays it out.
  item->m_FadeType = fadeIn ? eItemFadeIn : eItemShown;
  MeasureItem(item, false);
  item->m_PictureWidth = pictureSize.x;
  item->m_PictureHeight = pictureSize.y;
  // The list owns the record only once AddTail succeeds.
  if (Failed(m_Items.AddTail(reinterpret_cast<uintptr_t>(item)))) {
    delete item;
    return;
  }
  ++m_ItemCount;
}

// An item already on its way out counts as gone: its count stays at 0.
bool CToolbar::RemoveItem(u32 key, u16, u16, bool fade) {
  ToolbarItem* item = FindItem(key);
  if (!item || (item->m_Count == 0 && IsFading(*item))) {
    ResetScroll();
    return false;
  }
  if (item->m_Count > 0) --item->m_Count;
  if (item->m_Count == 0) {
    // The last item of a toolbar that is not shown goes at once, without a fade.
    if (!fade || (!m_bShown && m_ItemCount == 1)) {
      m_Items.Remove(reinterpret_cast<uintptr_t>(item));
      delete item;
      --m_ItemCount;
      return m_ItemCount == 0;
    }
    // Mode 1 goes straight to shrinking; mode 0 changes colour first, and StepItem then moves it
    // on to closing.
    item->m_FadeType = m_Mode == 1 ? eItemFoundClosing : eItemFoundColour;
    item->m_FadeValue = 1.0f;
    if (m_ItemCount == 1) return true;
  }
  MeasureItem(item, true);
  // State 3 eases the scroll back to 0 before the waiting starts again.
  m_AutoScrollState = 3;
  m_AutoScrollClock = 0;
  return false;
}

void CToolbar::HighlightItem(u32 key, u16, u16) {
  if (ToolbarItem* item = FindItem(key)) {
    // StepItem counts the value down from 1 and then returns the item to shown.
    item->m_FadeType = eItemHighlighted;
    item->m_FadeValue = 1.0f;
  }
}

u8 CToolbar::IsItemListed(u32 key, u16, u16) {
  const ToolbarItem* item = FindItem(key);
  return item ? static_cast<u8>(item->m_Visible & 0xFF) : 0;
}

// Counts objects, not kinds: two items with counts 3 and 1 give 4.
u32 CToolbar::GetItemTotal() {
  u32 total = 0;
  for (uintptr_t v = m_Items.First(); v; v = m_Items.Next()) total += AsItem(v)->m_Count;
  return total;
}

void CToolbar::ResetScroll() {
  m_Scroll = 0;
  m_AutoScrollClock = 0;
  m_AutoScrollState = 0;
}
