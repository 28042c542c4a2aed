// Opening a dialog: the items are measured, the two frames sized to the
// widest and tallest texts, and the container tree built row by row.
#include <algorithm>

#include "engine/3d/Container.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/NineSliceFrame.h"
#include "engine/3d/ObjectContainer.h"
#include "engine/3d/TextContainer.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "engine/frame/ManagedWorld.h"
#include "game/interface/DialogBase.h"
#include "game/interface/DialogPrivate.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiServices.h"

using namespace dialog_detail;

namespace {

constexpr u32 kTextUnits = kMaxPath;          // an item's text as GetItemText gives it
constexpr u32 kWrapUnits = 2 * kMaxPath;      // room for the line breaks a wrap adds
constexpr u32 kNoId = 0xFFFFFF;               // containers that are never clicked or looked up
constexpr u16 kItemTextStyle = 3;
// Column offsets in item half widths. Two columns have centres 2.15 apart, a gap of 0.15 between
// items 2 wide; three columns have centres 2.5 apart, a gap of 0.5.
constexpr f32 kColumnSpread2 = 1.075f, kColumnSpread3 = 2.5f;
constexpr f32 kSideIconGap = 0.0488f;         // of the virtual width, between an item and its side icons
constexpr f32 kSliderWidening = 47.0f;        // slider cell half widths added to the label width
constexpr f32 kSliderTextShift = 22.0f;       // slider cell half widths the text moves left

// Each value tests the item's flags and is also merged into the icon's id, so these bits must stay
// clear of the item and icon ids.
constexpr u32 kIconSides[4] = {eIconLeft, eIconRight, eIconUpperLeft, eIconUpperRight};

// The widest and tallest texts of a dialog.
struct Measures {
  // The label fields gather each kind except the plain button, as those items are drawn in the
  // label frame.
  f32 m_LabelWidth = 0, m_LabelHeight = 0;
  f32 m_ButtonWidth = 0, m_ButtonHeight = 0;
  // Kept apart from the label width, which other items can raise and which is widened later; the
  // cells are placed from the slider texts alone.
  f32 m_SliderTextWidth = 0;
  bool m_bSlider = false;
  bool m_bWideButtons = false;
};

struct TextScale {
  f32 x, y;
};

}  // namespace

void CDialogBase::Open(i32 dialog) {
  // Set before the early return and before BuildItems, which lists the items of the current
  // dialog. The entry pointer is cleared because its label goes when the old tree is released.
  m_CurrentDialog = dialog;
  m_nResult = -1;
  m_pEntryText = nullptr;
  SharedInfos* s = m_pSharedInfos;
  C3DEngine* engine = Get3DEngine(s);
  if (!m_pButtonFrame || !m_pLabelFrame || !engine) return;
  const CManagedWorld* world = ManagedWorldOf(s);
  CVellFont* font = world ? world->m_pFont : nullptr;
  const TextScale menu = {world ? world->m_MenuTextStyle.m_ScaleX : 0, world ? world->m_MenuTextStyle.m_ScaleY : 0};
  const TextScale game = {world ? world->m_GameTextStyle.m_ScaleX : 0, world ? world->m_GameTextStyle.m_ScaleY : 0};
  const f32 W = s->m_VirtualWidth, H = s->m_VirtualHeight;
  const char16_t space = ServiceGetSymbol(s, u' ');
  const char16_t* noBreakAfter = ServiceGetNoBreakAfter(s);
  const char16_t* noBreakBefore = ServiceGetNoBreakBefore(s);

  u32 count = 0;
  const DialogItem* items = BuildItems(&count);
  // No list counts as no items: the tree is still built, with an empty group.
  if (!items) count = 0;
  count = std::min(count, kDialogMaxItems);

  // Measuring pass.
  Measures m;
  char16_t text[kTextUnits], wrapped[kWrapUnits];
  // Items share two frames, so each text has to be measured before a box can be placed.
  for (u32 i = 0; i < count; ++i) {
    const DialogItem& item = items[i];
    // Leaves an empty text if GetItemText writes nothing. Its result is ignored in this pass; only
    // the second pass looks for the entry line.
    text[0] = 0;
    GetItemText(item, text, kTextUnits, true);
    BreakLines(text);
    // Without a font an item still takes the height of one menu line.
    CVector3 size = {0, menu.y, 0};
    if (item.m_Kind == eItemTextLine) {
      // The unwrapped copy stands in when there is no font to wrap with.
      WStrCopy(wrapped, text);
      // The width is raised to 0 before the cast: -24 as an unsigned 16-bit value would be 65512.
      if (font)
        font->WordWrap(menu.x, menu.y, text, wrapped, kWrapUnits, static_cast<u16>(std::max(0, GetItemMaxWidth(item))),
                       space, noBreakAfter, noBreakBefore);
      if (font) size = font->MeasureText(wrapped, menu.x, menu.y);
      // An item that reserves three lines gets three line heights even when its text fills one.
      size.y = std::max(size.y, static_cast<f32>(GetItemLineCount(item)) * menu.y);
    } else if (font) {
      size = font->MeasureText(text, menu.x, menu.y);
    }
    if (item.m_Kind == eItemButton) {
      m.m_ButtonWidth = std::max(m.m_ButtonWidth, size.x);
      m.m_ButtonHeight = std::max(m.m_ButtonHeight, size.y);
    } else {
      m.m_LabelWidth = std::max(m.m_LabelWidth, size.x);
      m.m_LabelHeight = std::max(m.m_LabelHeight, size.y);
    }
    if (item.m_Kind == eItemSlider) {
      m.m_bSlider = true;
      m.m_SliderTextWidth = std::max(m.m_SliderTextWidth, size.x);
    }
    if (item.m_Kind == eItemWideButton) m.m_bWideButtons = true;
  }
  // The added width makes room for the cells beside the text. The label height is then set anew,
  // from one menu line or three slider half heights, whichever is larger.
  if (m.m_bSlider) {
    m.m_LabelWidth += kSliderWidening * m_SliderHalfWidth;
    m.m_LabelHeight = std::max(menu.y, 3 * m_SliderHalfHeight);
  }

  // The frames.
  const f32 extra = menu.x * m_WidthBorderRatio;
  f32 labelWidth = m.m_LabelWidth + extra, buttonWidth = m.m_ButtonWidth + extra;
  // Wide buttons use the label frame, so both frames take one width to line up with plain buttons:
  // 200 and 150 with an extra of 20 give 220 for both.
  if (m.m_bWideButtons) labelWidth = buttonWidth = std::max(m.m_LabelWidth, m.m_ButtonWidth) + extra;
  const f32 buttonHeight = menu.y * m_HeightFontRatio;
  // The label frame grows with the tallest label text, while the button frame takes its height
  // from the menu scale alone.
  m_pLabelFrame->Layout(labelWidth, buttonHeight * 0.5f + m.m_LabelHeight, m_FrameBorder, kWhite);
  m_pButtonFrame->Layout(buttonWidth, buttonHeight, m_FrameBorder, kWhite);

  // The tree.
  if (m_pItems) {
    // The root is kept and only its children go, so a root obtained from GetItemContainer stays
    // the same from one Open to the next.
    engine->ReleaseContainerChildren(m_pItems);
  } else {
    m_pItems = engine->CreateContainer(kNoId, 0);
    if (!m_pItems) return;
  }
  // Items hang from this group, so a single move at the end centres them without shifting what
  // SelectNavButtons adds to the root.
  C3DContainer* group = engine->CreateContainer(kNoId, 0);
  if (!group || Failed(m_pItems->AddChild(group, 1))) return;

  i32 column = 0;
  // y is the centre of the current row, counted from the first row at 0.
  f32 y = 0, previousHeight = 0;
  for (u32 i = 0; i < count; ++i) {
    const DialogItem& item = items[i];
    const CNineSliceFrame* frame = item.m_Kind == eItemButton ? m_pButtonFrame : m_pLabelFrame;
    const f32 hw = frame->GetWidth() / 2, hh = frame->GetHeight() / 2;
    // This is the id a hit on the box reports; an icon id of -1 with item 12 gives 12.
    const u32 id = static_cast<u32>(item.m_IconId >= 0 ? item.m_IconId : item.m_ItemId);
    const CVector3 shadowOffset = item.m_Shadow ? GetShadowOffset(item.m_Shadow) : CVector3{0, 0, 0};

    // A shadow lies under its item: it goes into the group first.
    C3DObjectContainer* shadow = nullptr;
    if (item.m_Shadow) {
      shadow = engine->CreateObjectContainer(kNoId, 0);
      if (!shadow || Failed(group->AddChild(shadow, 1))) return;
      shadow->SetObject(frame->GetMesh());
      shadow->SetColor(kShadowColor, 0, 0);
    }
    C3DObjectContainer* box = engine->CreateObjectContainer(id, 0);
    if (!box || Failed(group->AddChild(box, 1))) return;
    box->SetObject(frame->GetMesh());
    // The frame's half sizes serve as margins. A disabled item gets none, in keeping with its
    // never being clicked.
    if (item.m_State != eItemDisabled) {
      const f32 margins[4] = {hw, hh, hw, hh};
      box->SetMargins(margins);
    }

    // The text.
    C3DTextContainer* label = engine->CreateTextContainer(kNoId, 0);
    if (!label || Failed(box->AddChild(label, 1))) return;
    label->SetDrawCallback(m_pfTextDraw);
    label->SetUserData(m_pTextUserData);
    label->SetScale(menu.x, menu.y);
    label->SetTextStyle(kItemTextStyle);
    text[0] = 0;
    // The text may differ from the measured one, as measuring is now false. If several items
    // answer eOK, the last one keeps the buffer and the pointer.
    const bool entry = GetItemText(item, text, kTextUnits, false) == eOK;
    BreakLines(text);
    if (entry) {
      WStrCopy(m_EntryBuffer, text);
      m_pEntryText = label;
    }
    if (item.m_Kind == eItemTextLine) {
      const i32 wrapWidth = std::max(0, GetItemMaxWidth(item));
      WStrCopy(wrapped, text);
      if (font)
        font->WordWrap(game.x, game.y, text, wrapped, kWrapUnits, static_cast<u16>(wrapWidth), space, noBreakAfter,
                       noBreakBefore);
      // Hands the wrap width to ShowEntryBuffer, which wraps again after each edit; it has to be
      // set before the call below.
      if (entry) label->SetTextTag(static_cast<u16>(wrapWidth));
      label->SetText(wrapped);
    } else {
      label->SetText(text);
    }
    // Replaces the text just set with the buffer and its cursor.
    if (entry) ShowEntryBuffer();

    // The slider's cells.
    if (item.m_Kind == eItemSlider) {
      // Moving a centred text 22 half widths left leaves 5 half widths between the widest slider
      // text and the left edge of cell 0.
      const CVector3 textAt = {-kSliderTextShift * m_SliderHalfWidth, 0, 0};
      label->SetPosition(&textAt);
      const f32 value = GetSliderValue(item);
      for (u32 j = 0; j < kSliderCells; ++j) {
        // Item 5 has cells 6000 to 6010. ShowSteps looks them up by the same formula, so change
        // both together.
        C3DObjectContainer* cell =
            engine->CreateObjectContainer(static_cast<u32>(item.m_ItemId + 1) * 1000 + j, 0);
        if (!cell || Failed(box->AddChild(cell, 1))) return;
        cell->SetObject(m_pSliderQuad);
        // Cells grow from 0.25 of full height at cell 0 to about 0.93 at cell 10. The offset of
        // 0.85 less the scale keeps one edge of each at 0.85 half heights, so they stand on a
        // common line. Centres are two cell widths apart.
        const f32 scale = 0.25f + 0.75f * static_cast<f32>(j) / kSliderCells;
        const CVector3 at = {m.m_SliderTextWidth / 2 + m_SliderHalfWidth * (4.0f * j - 16.0f),
                             m_SliderHalfHeight * (0.85f - scale), 0};
        cell->SetPosition(&at);
        cell->Scale(1, scale, 1);
        // A value of 0.5 leaves cells 1 to 5 white and dims 6 to 10. Cell 0 is dimmed only when
        // the value is not available, -1.
        const bool dim = value == -1.0f || (j > 0 && value <= (static_cast<f32>(j) - 1) * 0.1f);
        cell->SetColor(dim ? kItemDimColor : kWhite, 0, 0);
      }
    }

    // The icons.
    for (u32 side : kIconSides) {
      if (!(item.m_Flags & side)) continue;
      CVector3 at;
      // Side icons sit outside the frame, 48.8 from its edge at a virtual width of 1000. Upper
      // icons sit inside it: a vertical ratio of 0 puts them on the edge at -hh, a ratio of 1 at
      // mid height.
      if (side == eIconLeft) at = {-(kSideIconGap * W + hw), 0, 0};
      else if (side == eIconRight) at = {kSideIconGap * W + hw, 0, 0};
      else if (side == eIconUpperLeft) at = {m_FrameBorder * m_SmallBorderRatioX - hw, (m_SmallBorderRatioY - 1) * hh, 0};
      else at = {hw - m_FrameBorder * m_SmallBorderRatioX, (m_SmallBorderRatioY - 1) * hh, 0};
      if (item.m_Shadow) {
        // Added before the icon so that it lies beneath, and to the box rather than the group so
        // that it moves with the item.
        C3DObjectContainer* copy = engine->CreateObjectContainer(kNoId, 0);
        if (!copy || Failed(box->AddChild(copy, 1))) return;
        copy->SetObject(m_pButtonQuads);
        SetItemIcon(side, item, copy);
        const CVector3 shifted = {at.x + shadowOffset.x, at.y + shadowOffset.y, 0};
        copy->SetPosition(&shifted);
        copy->SetColor(kShadowColor, 0, 0);
      }
      // Item 12 with its left icon gets 65548, so a hit tells both the item and the side.
      C3DObjectContainer* icon = engine->CreateObjectContainer(id | side, 0);
      if (!icon || Failed(box->AddChild(icon, 1))) return;
      icon->SetObject(m_pButtonQuads);
      SetItemIcon(side, item, icon);
      icon->SetPosition(&at);
      // The clickable bit alone is not enough: a disabled item's icons get no margins either.
      if ((item.m_Flags & (side << eIconClickableShift)) && item.m_State != eItemDisabled) {
        const f32 r = side == eIconLeft || side == eIconRight ? m_NormalHalfWidth : 2 * m_SmallHalfWidth;
        const f32 margins[4] = {r, r, r, r};
        icon->SetMargins(margins);
      }
      if (item.m_Flags & (side << eIconDimmedShift)) icon->SetColor(kItemDimColor, 0, 0);
    }

    if (item.m_State == eItemDimmed) box->SetColor(kItemDimColor, 0, 0);
    if (item.m_State == eItemDisabled) box->SetColor(kItemDisabledColor, 0, 0);

    // The row and column.
    const i32 columns = item.m_Columns;
    f32 x = 0;
    // Offsets are -1.075 and 1.075 half widths for two columns, and -2.5, 0 and 2.5 for three.
    // Other counts mean one centred item, which also resets the column.
    if (columns == 2) {
      x = (column == 0 ? -1.0f : 1.0f) * hw * kColumnSpread2;
    } else if (columns == 3) {
      x = static_cast<f32>(column - 1) * hw * kColumnSpread3;
    } else {
      column = 0;
    }
    const f32 height = 2 * hh;
    // Only the first column starts a new row. Half of both heights keeps frames of different sizes
    // apart: heights 40 and 60 with a spacing of 12 move y by 62.
    if (i > 0 && column == 0) y += H * m_RowSpacing + (height + previousHeight) / 2;
    // The item's own offset is not added to y, so it shifts this item and leaves later rows alone.
    const CVector3 at = {W / 2 + x, y + item.m_OffsetY, 0};
    box->SetPosition(&at);
    // The shadow is a sibling of the box, not its child, so it needs a position of its own.
    if (shadow) {
      const CVector3 under = {at.x + shadowOffset.x, at.y + shadowOffset.y, 0};
      shadow->SetPosition(&under);
    }
    if (columns == 2 || columns == 3) {
      // Three columns count 0, 1, 2, 0. A following item with another column count cuts the row
      // short, so that it starts a new row instead of joining a half-filled one.
      column = (column + 1) % columns;
      if (i + 1 < count && items[i + 1].m_Columns != columns) column = 0;
    }
    previousHeight = height;
  }

  // Row centres run from 0 to y, so half of y is their middle: with y 200, H 600 and a centre of
  // 0.5 the group moves to 200 and the rows span 200 to 400.
  const CVector3 place = {0, GetVerticalCentre() * H - y / 2, 0};
  group->SetPosition(&place);
  SelectNavButtons(m_pItems);
  // Comes last, once the group and the navigation buttons are in, so the tree is placed without
  // waiting for the next Update.
  m_pItems->UpdateWorldMatrix();
}
