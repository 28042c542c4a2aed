// The toolbar's frame step (the items' fades and layout on the strip, the
// scroll) and its pointer input.
#include "engine/core/SharedInfos.h"
#include "game/interface/Toolbar.h"
#include "game/interface/InertiaPosition.h"

namespace {

ToolbarItem* AsItem(uintptr_t value) { return reinterpret_cast<ToolbarItem*>(value); }

constexpr f32 kAutoScrollStep = 2.0f;    // units per frame while scrolling
constexpr f32 kAutoScrollClock = 0.01f;  // per frame: about 3.3 s per wait
// After a release the spring runs from 1 to 0 in about ten frames at frame factor 1.
constexpr f32 kSpringStep = 0.1f;
constexpr f32 kInertiaShare = 0.75f;

}  // namespace

// One item's fade; running shift gathers how far the items after it move.
bool CToolbar::StepItem(ToolbarItem* item, f32 w, f32* runningShift) {
  const f32 f = static_cast<f32>(m_pSharedInfos->m_FrameFactor), k = m_SpeedFactor;
  // Taken before the item's own closing adds to the running shift, so a closing item stays put and
  // only those after it move.
  item->m_Shift = *runningShift;
  switch (item->m_FadeType) {
    case eItemFadeIn:
      item->m_FadeValue += f * k * m_FadeInSpeed;
      if (item->m_FadeValue > 1) {
        item->m_FadeType = eItemShown;
        item->m_FadeValue = 1;
      }
      ++m_ActiveCount;
      break;
    case eItemShown: {
      // A width change of 40 at fade 1 gives a shift of -40: this item and those after it start 40
      // to the right, where the longer text had them, and slide left as the fade reaches 0. The
      // change is then cleared so that it cannot play twice.
      item->m_FadeValue -= f * k * m_RenderSpeed;
      if (item->m_FadeValue < 0) {
        item->m_FadeValue = 0;
        item->m_WidthChange = 0;
      }
      const f32 g = item->m_WidthChange * item->m_FadeValue;
      item->m_Shift -= g;
      *runningShift -= g;
      ++m_ActiveCount;
      break;
    }
    case eItemFoundColour:
      item->m_FadeValue -= f * k * m_HighlightSpeed;
      if (item->m_FadeValue < 0) {
        item->m_FadeType = eItemFoundClosing;
        // Back to 1, so that the shrinking starts from full size.
        item->m_FadeValue = 1;
      }
      break;
    case eItemFoundClosing:
      item->m_FadeValue -= f * k * m_FadeOutSpeed;
      // False makes Update remove and delete the item. Until then the shift grows: width 80,
      // separator 10 and fade 0.25 give 60 + 10 = 70. Near fade 0 it reaches 90, exactly the room
      // the cursor loses when the item goes, so its neighbours do not jump.
      if (item->m_FadeValue < 0) return false;
      *runningShift += (1 - item->m_FadeValue) * w + m_Separator;
      break;
    case eItemHighlighted:
      // The speed factor is left out, so the scene's setting does not change how long a highlight
      // lasts.
      item->m_FadeValue -= f * m_HighlightSpeed;
      if (item->m_FadeValue < 0) {
        item->m_FadeType = eItemShown;
        item->m_FadeValue = 1;
      }
      ++m_ActiveCount;
      break;
    default:
      break;
  }
  return true;
}

// Items that do not fit move to a side list that goes behind the others;
// the walk continues from the node after each one taken out, so removal
// never skips or revisits an item.
void CToolbar::Update() {
  m_ActiveCount = 0;
  f32 cursor = m_MenubarWidth + m_StartX, running = 0, total = 0;
  i32 laidOut = 0;
  CList side;
  bool first = true;
  uintptr_t v = m_Items.First();
  while (v) {
    ToolbarItem* item = AsItem(v);
    const bool isFirst = first;
    first = false;
    const f32 w = ItemWidth(*item);
    if (laidOut < m_VisibleLimit) {
      // The first item stays even when too wide, since StepScroll scrolls just that one. With the
      // cursor at 500 and a strip of 800, a width of 320 is moved, yet a narrower item behind it
      // may still take the room. AddTail is tested last: a node leaves m_Items only when the side
      // list already holds its item, so none is lost.
      if (cursor + w >= m_StripWidth && !isFirst && Succeeded(side.AddTail(v))) {
        v = m_Items.RemoveCurrent();
        continue;
      }
      item->m_Visible = 1;
    }
    if (item->m_Visible & 0xFF) {
      if (!StepItem(item, w, &running)) {
        v = m_Items.RemoveCurrent();
        delete item;
        --m_ItemCount;
        continue;
      }
      ++laidOut;
      total += w + m_Separator;
      cursor += w + m_Separator;
    }
    v = m_Items.Next();
  }
  for (uintptr_t moved = side.First(); moved; moved = side.Next()) {
    // Ownership returns to m_Items; an item it cannot take is deleted and uncounted.
    if (Failed(m_Items.AddTail(moved))) {
      delete AsItem(moved);
      --m_ItemCount;
    }
  }
  if (m_bCentred) {
    // The total carries one separator too many, hence the subtraction. A strip of 800, start 20,
    // total 310 and separator 10 give 240, and lowering each shift by that moves the items right.
    const f32 c = (m_StripWidth - m_StartX - (total - m_Separator)) / 2;
    for (v = m_Items.First(); v; v = m_Items.Next()) {
      if (AsItem(v)->m_Visible & 0xFF) AsItem(v)->m_Shift -= c;
    }
  }
  StepScroll();
}

void CToolbar::StepScroll() {
  const f32 f = static_cast<f32>(m_pSharedInfos->m_FrameFactor);
  const ToolbarItem* head = AsItem(m_Items.First());
  const f32 w = head ? ItemWidth(*head) : 0;
  // The scroll that brings the end of a too wide item into view: strip 800 and width 1000 give
  // -200.
  const f32 min = m_StripWidth - w;
  const bool tooWide = w > m_StripWidth;
  if (m_Spring > 0 && !m_bDragging && tooWide) {
    m_Spring -= kSpringStep * f;
    if (m_Spring < 0) m_Spring = 0;
    if (m_Scroll < min) {
      // The share pulled back grows as the spring runs down, 0.1 and then 0.2 at frame factor 1,
      // and is the whole remainder when it reaches 0. The inertia is stopped so that it does not
      // push the strip out again.
      m_Scroll += (min - m_Scroll) * (1 - m_Spring);
      if (m_pInertia) m_pInertia->Stop();
    }
    if (m_Scroll > 0) {
      m_Scroll -= m_Scroll * (1 - m_Spring);
      if (m_pInertia) m_pInertia->Stop();
    }
  }
  CVector3 step = {0, 0, 0};
  if (m_pInertia) m_pInertia->Step(&step);
  m_Scroll += kInertiaShare * step.x;
  if (m_bDragging || !tooWide) return;
  // The two waits count the same clock; each hands over to the next state.
  auto wait = [&](u32 next) {
    m_AutoScrollClock += kAutoScrollClock * f;
    if (m_AutoScrollClock <= 1) return;
    m_AutoScrollState = next;
    m_AutoScrollClock = 0;
  };
  switch (m_AutoScrollState) {
    case 0:
      wait(1);
      break;
    case 1:
      m_Scroll -= kAutoScrollStep * f;
      if (m_Scroll < min) {
        m_Scroll = min;
        m_AutoScrollState = 2;
        m_AutoScrollClock = 0;
      }
      break;
    case 2:
      wait(3);
      break;
    case 3:
      // The factor falls each frame, 0.99, then 0.98, so the strip nears 0 ever faster. Past 1 it
      // would turn negative, so the scroll is set to exactly 0 and the cycle restarts.
      m_AutoScrollClock += kAutoScrollClock * f;
      m_Scroll = (1 - m_AutoScrollClock) * m_Scroll;
      if (m_AutoScrollClock > 1) {
        m_Scroll = 0;
        m_AutoScrollState = 0;
        m_AutoScrollClock = 0;
      }
      break;
    default:
      m_AutoScrollState = 0;
      break;
  }
}

// --- Pointer ------------------------------------------------------------------------

bool CToolbar::IsOnBand(f32 x, f32 y) const {
  // There is no right or lower limit. Without a mode the band height is 0, which leaves only
  // points at or below the virtual height.
  return x >= m_MenubarWidth && y >= m_pSharedInfos->m_VirtualHeight - GetBandHeight();
}

Result CToolbar::OnPointerDown(f32 x, f32 y) {
  if (!IsOnBand(x, y)) return eFailed;
  m_bDragging = 1;
  if (m_pInertia) m_pInertia->OnPointerDown(x, y);
  return eOK;
}

Result CToolbar::OnPointerMove(f32 x, f32 y, f32 dx) {
  // A drag begun on the band goes on when the pointer leaves it. The scroll is not limited here;
  // RenderItems clamps it.
  if (!m_bDragging && !IsOnBand(x, y)) return eFailed;
  if (m_pInertia) m_pInertia->OnPointerMove(x, y);
  m_Scroll += dx;
  return eOK;
}

Result CToolbar::OnPointerUp(f32 x, f32 y) {
  if (!m_bDragging && !IsOnBand(x, y)) return eFailed;
  m_bDragging = 0;
  m_AutoScrollClock = 0;
  m_AutoScrollState = 0;
  if (m_pInertia) m_pInertia->OnPointerUp(x, y);
  // Starts the pull back in StepScroll and keeps the wider scroll limits of RenderItems until it
  // runs out.
  m_Spring = 1.0f;
  return eOK;
}
