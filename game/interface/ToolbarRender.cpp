// The drawing of the toolbar's items and of a text on its band.
#include <algorithm>
#include <cmath>

#include "engine/3d/Font.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Toolbar.h"
#include "game/interface/ToolbarHost.h"
#include "game/interface/UiServices.h"

namespace {

constexpr u32 kItemTextSize = 512;
// As a highlight's fade runs from 1 to 0, the sine covers 25 radians, about four full swings of at
// most 0.1 radian each way.
constexpr f32 kWobbleAngle = 0.1f, kWobbleRate = 25.0f;

// Each channel, alpha included, moved the share t of the way from one
// colour to the other.
ColorARGB Blend(ColorARGB from, ColorARGB to, f32 t) {
  ColorARGB out = 0;
  for (u32 shift = 0; shift < 32; shift += 8) {
    const f32 a = static_cast<f32>((from >> shift) & 0xFF), b = static_cast<f32>((to >> shift) & 0xFF);
    // The clamp keeps a channel inside its byte so it cannot spill into its neighbour. Halfway
    // from 0 to 255 gives 127.5, cut to 127.
    const f32 c = std::clamp(a + t * (b - a), 0.0f, 255.0f);
    out |= static_cast<u32>(c) << shift;
  }
  return out;
}

}  // namespace

void CToolbar::RenderItems() {
  CVellFont* font = m_pHost->GetMainFont();
  if (m_Mode >= 2) return;
  f32 sx = 0, sy = 0;
  m_pHost->GetToolbarTextSize(&sx, &sy);
  const ToolbarMode& mode = m_Modes[m_Mode];
  // Top of a text line centred in the band: with height 600, band 60 and text size 20 it is 560,
  // so the text's middle falls at 570.
  const f32 y0 = m_pSharedInfos->m_VirtualHeight - sy / 2 - mode.m_Height / 2;
  const bool developer = m_pHost->IsDeveloperMode();
  f32 cursor = m_MenubarWidth + m_StartX;
  for (uintptr_t v = m_Items.First(); v; v = m_Items.Next()) {
    const ToolbarItem& item = *reinterpret_cast<ToolbarItem*>(v);
    // An item not laid out takes no room either: the cursor stays where it is.
    if (!(item.m_Visible & 0xFF)) continue;
    const f32 w = ItemWidth(item);
    // LoadState accepts any finite fade value, so the range is enforced here.
    const f32 fade = std::clamp(item.m_FadeValue, 0.0f, 1.0f);
    ColorARGB color = mode.m_TextColor;
    if (item.m_FadeType == eItemFoundColour || item.m_FadeType == eItemHighlighted) {
      // The fade falls from 1 to 0, so the share of the fade colour rises from 0 to 1.
      color = Blend(mode.m_TextColor, m_TextFadeColor, 1 - fade);
    } else if (item.m_FadeType == eItemFoundClosing) {
      color = m_TextFadeColor;
    }
    // For shown items the fade value times a width change, and for found ones a colour change, so
    // neither may scale the drawing.
    const bool whole = item.m_FadeType == eItemShown || item.m_FadeType == eItemFoundColour ||
                       (developer && item.m_FadeType == eItemHighlighted);
    const f32 a = whole ? 1.0f : fade;
    // A positive shift moves the item left. It does not touch the cursor, which advances by packed
    // widths.
    CVector3 point = {cursor + w / 2 - item.m_Shift, y0 + item.m_TextHeight / 2, 0};
    char16_t text[kItemTextSize];
    if (m_Mode == 0) {
      if (item.m_TextWidth > m_StripWidth) {
        // With a strip of 800 and a text of 1000, the scroll stays within -200 to 0 at rest, and
        // within -400 to 200 while dragging or springing back.
        const f32 e = m_bDragging || m_Spring > 0 ? m_StripWidth / 4 : 0;
        const f32 min = m_StripWidth - item.m_TextWidth;
        m_Scroll = std::clamp(m_Scroll, min - e, e);
        point.x += (item.m_TextWidth - m_StripWidth + m_StartX) / 2 + m_Scroll;
      }
      ItemText(item, true, text, kItemTextSize);
      if (font) font->DrawText(text, point, eTextCenterX | eTextCenterY, color, sx * a, sy * a, nullptr, nullptr, 0);
    } else {
      if (item.m_Count > 1) {
        ItemText(item, false, text, kItemTextSize);
        if (font) font->DrawText(text, point, eTextCenterX | eTextCenterY, color, sx, sy, nullptr, nullptr, 0);
        // Puts the picture's left edge at the text's right edge: a text of 40 and a picture of 60
        // move the centre by 50.
        point.x += (w + item.m_TextWidth) / 2;
      }
      C3DMath* math = m_pSharedInfos->m_pMath;
      CMatrix m;
      math->MatrixIdentity(&m);
      if (item.m_FadeType == eItemFoundClosing) math->MatrixScaleUniform(&m, a);
      if (item.m_FadeType == eItemHighlighted) math->MatrixRotateZ(&m, kWobbleAngle * std::sin(kWobbleRate * fade));
      // The position goes in last, so shrinking and wobbling happen about the picture's own origin
      // and do not displace it.
      math->MatrixSetTranslation(&m, &point);
      m_pHost->DrawObjectPicture(item.m_SceneIndex, item.m_ObjectIndex, &m);
    }
    cursor += m_Separator + w;
  }
}

void CToolbar::DrawBarText(i32 stringIndex) {
  CVellFont* font = m_pHost->GetMainFont();
  const char16_t* text = ServiceGetString(m_pSharedInfos, stringIndex);
  if (!font || !text || m_Mode >= 2) return;
  f32 sx = 0, sy = 0;
  m_pHost->GetToolbarTextSize(&sx, &sy);
  const ToolbarMode& mode = m_Modes[m_Mode];
  // The flag centres across the screen only, so half the text size is taken off here to centre the
  // text in the band's height.
  const CVector3 point = {0, m_pSharedInfos->m_VirtualHeight - sy / 2 - mode.m_Height / 2, 0};
  font->DrawText(text, point, eTextScreenCenterX, mode.m_TextColor, sx, sy, nullptr, nullptr, 0);
}
