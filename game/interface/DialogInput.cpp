// The dialog's input: the 10-step sliders set from the pointer or from a
// value, the text-entry line fed by the characters typed, and the sizing
// text of an entry line.
#include <algorithm>
#include <cmath>

#include "engine/3d/Container.h"
#include "engine/3d/Font.h"
#include "engine/3d/TextContainer.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "engine/frame/ManagedWorld.h"
#include "game/interface/DialogBase.h"
#include "game/interface/DialogPrivate.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiServices.h"
#include "engine/services/StringsManager.h"

using namespace dialog_detail;

namespace {

// 522 units. The wrap is given 521 of them, which leaves one for the cursor added afterwards.
constexpr u32 kShownUnits = 2 * kEntryUnits + 2;  // the wrapped buffer and the cursor

// Cells 1 to 10 of the slider: dimmed above the step, white up to it.
void ShowSteps(C3DContainer* slider, i32 step) {
  // Open numbers the cells from the item id, while this starts from the id of the slider's
  // container. The two agree when the slider's icon id is -1 or equal to its item id.
  const u32 base = (slider->GetId() + 1) * 1000;
  // Step 3 leaves cells 1 to 3 white and dims 4 to 10. Cell 0 keeps its colour, and a cell that is
  // not found is skipped.
  for (u32 j = 1; j < kSliderCells; ++j) {
    if (C3DContainer* cell = slider->FindById(base + j))
      cell->SetColor(step < static_cast<i32>(j) ? kItemDimColor : kWhite, 0, 0);
  }
}

}  // namespace

f32 CDialogBase::SetSliderFromPointer(C3DContainer* slider) {
  if (!slider) return 0;
  f32 bounds[4];
  slider->GetBounds(bounds, eContainerObject);
  // The active range reaches one cell width beyond the bounds on each side, which makes both end
  // values easier to hit.
  const f32 left = bounds[0] - 2 * m_SliderHalfWidth, right = bounds[2] + 2 * m_SliderHalfWidth;
  const f32 span = right - left;
  // Splits the range into 11 equal zones: with a span of 110 and the pointer 56 from the left, 5.6
  // is cut to step 5, a value of 0.5. An empty span gives 0.
  const f32 steps = span > 0 ? std::trunc(kSliderCells * (m_pSharedInfos->m_MousePos[0] - left) / span) : 0;
  // Clamped while still a float, because converting a float outside the integer range is
  // undefined.
  const i32 n = static_cast<i32>(std::clamp(steps, -1.0f, static_cast<f32>(kSliderCells)));
  ShowSteps(slider, n);
  // Step 11, at or past the right end, would give 1.1 and is held at 1.
  return n <= 0 ? 0.0f : std::min(1.0f, static_cast<f32>(n) * 0.1f);
}

f32 CDialogBase::SetSliderValue(C3DContainer* slider, f32 value) {
  // NaN is caught first: clamp would let it through to the integer conversion below. The value is
  // returned even without a slider.
  const f32 v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (slider) ShowSteps(slider, static_cast<i32>(std::trunc(10 * v)));
  return v;
}

// --- The entry line -------------------------------------------------------------------

void CDialogBase::ShowEntryBuffer() {
  if (!m_pEntryText) return;
  SharedInfos* s = m_pSharedInfos;
  char16_t shown[kShownUnits];
  // This plain copy is what shows when there is no wrap width or no font.
  WStrCopy(shown, m_EntryBuffer);
  const CManagedWorld* world = ManagedWorldOf(s);
  // The tag is the wrap width Open stored on the label, 0 for a line that does not wrap. Breaks go
  // only into the local copy, so editing still works on unbroken text.
  if (const u16 wrap = m_pEntryText->GetTextTag(); wrap && world && world->m_pFont) {
    world->m_pFont->WordWrap(world->m_GameTextStyle.m_ScaleX, world->m_GameTextStyle.m_ScaleY, m_EntryBuffer, shown,
                             kShownUnits - 1, wrap, ServiceGetSymbol(s, u' '), ServiceGetNoBreakAfter(s),
                             ServiceGetNoBreakBefore(s));
  }
  // Added after wrapping, so the cursor never moves a line break.
  const char16_t cursor[2] = {ServiceGetSymbol(s, u'_'), 0};
  WStrCat(shown, cursor);
  m_pEntryText->SetText(shown);
}

Result CDialogBase::EditText(u32 maxLength, const char16_t* set) {
  const char16_t c = m_pSharedInfos->m_LastChar;
  // eFailed is also the answer after a successful edit; it means that typing goes on, not that
  // something went wrong.
  if (!c || !m_pEntryText || !set) return eFailed;
  const size_t length = WStrLen(m_EntryBuffer);
  // Backspace and delete both remove the last character, as there is no cursor position within the
  // line.
  if (c == 8 || c == 127) {
    if (length == 0) return eFailed;
    m_EntryBuffer[length - 1] = 0;
  } else if (c == 10 || c == 13) {
    return eOK;
  } else {
    // A maxLength of 300 is cut to 259, which keeps the last unit for the terminator.
    const size_t limit = std::min<size_t>(maxLength, kEntryUnits - 1);
    if (length >= limit || !WStrChr(set, c)) return eFailed;
    const CManagedWorld* world = ManagedWorldOf(m_pSharedInfos);
    const bool charset = world && world->m_FontType == kCharsetFontMode;
    // The set is checked against the typed character, but in charset mode its symbol is stored, so
    // the buffer may differ from what was typed.
    m_EntryBuffer[length] = charset ? ServiceGetSymbol(m_pSharedInfos, c) : c;
    m_EntryBuffer[length + 1] = 0;
  }
  ShowEntryBuffer();
  return eFailed;
}

void CDialogBase::MakeWidestText(char16_t* out, u32 capacity, u32 count, const char16_t* set, f32 maxWidth) {
  if (!out || capacity == 0) return;
  out[0] = 0;
  if (!set || !*set) return;
  const CManagedWorld* world = ManagedWorldOf(m_pSharedInfos);
  CVellFont* font = world ? world->m_pFont : nullptr;
  // The first character stands in when there is no font or nothing measures wider than 0.
  char16_t widest = ServiceGetSymbol(m_pSharedInfos, set[0]);
  f32 width = 0;
  for (const char16_t* p = set; *p; ++p) {
    const char16_t one[2] = {ServiceGetSymbol(m_pSharedInfos, *p), 0};
    const f32 w = font ? font->MeasureText(one, world->m_GameTextStyle.m_ScaleX, world->m_GameTextStyle.m_ScaleY).x : 0;
    if (w > width) {
      width = w;
      widest = one[0];
    }
  }
  // With a width of 12 and a maxWidth of 100, ten copies would need 120, so the count drops to 8.
  if (maxWidth != 0 && width > 0 && static_cast<f32>(count) * width > maxWidth)
    count = static_cast<u32>(std::max(0.0f, std::trunc(maxWidth / width)));
  count = std::min(count, capacity - 1);
  for (u32 i = 0; i < count; ++i) out[i] = widest;
  out[count] = 0;
}
