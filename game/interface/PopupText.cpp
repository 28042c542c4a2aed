/*
 * Runs a popup that shows a text page by page, optionally tied to a label, with fades and a typing
 * effect. SetText or PrintfValues fills m_pSource, LayoutPage wraps one page of it into m_pPage
 * and picks the starting state, and Update copies characters into m_pRevealed, which the text
 * container draws. Pages are separated by '#', and m_NextPageStart is the index of the next one or
 * -1 when none is left. Load must come first, as the text calls do nothing without the buffers.
 * The render methods choose what to draw from m_State.
 */
#include "game/interface/PopupText.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/TextContainer.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "game/interface/PopupTextFormat.h"
#include "game/interface/PopupTextHost.h"
#include "game/interface/UiServices.h"
#include "platform/win/Keys.h"

namespace {

constexpr ColorARGB kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;
constexpr u32 kMaxTagValue = 259;  // longest tag value taken
constexpr f32 kFadeStep = 0.1f;    // per frame at frame factor 1: a third of a second
constexpr f32 kTypingStep = 2.0f;  // characters per frame at frame factor 1
constexpr const char16_t* kCannotReload = u"CAN'T HOT RELOAD THIS TEXT !!!";

// A tag value read as a decimal number; 0 when it does not start with a
// digit. Large values stop growing instead of wrapping.
i32 ReadDecimal(const char16_t* text) {
  i32 value = 0;
  // The limit is applied at each digit, so the product stays near ten million at most and cannot
  // overflow an i32.
  for (; *text >= u'0' && *text <= u'9'; ++text) value = std::min(value * 10 + (*text - u'0'), 1000000);
  return value;
}

}  // namespace

CPopupText::CPopupText(SharedInfos* shared, CPopupTextHost* host) : CComponentBase(shared), m_pHost(host) {}

CPopupText::~CPopupText() { FreeBuffers(); }

// The null pointers left behind are what the other methods test to find out whether the popup is
// loaded.
void CPopupText::FreeBuffers() {
  delete[] m_pSource;
  delete[] m_pPage;
  delete[] m_pRevealed;
  m_pSource = m_pPage = m_pRevealed = nullptr;
}

// The markers in a text are compared through this lookup, since texts for font type 2 hold
// remapped symbols in which a literal '#' or '|' would not be found.
char16_t CPopupText::Symbol(char16_t c) const { return ServiceGetSymbol(m_pSharedInfos, c); }

// --- Loading ------------------------------------------------------------------------

Result CPopupText::Load(f32 scaleX, f32 scaleY) {
  FreeBuffers();
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  if (m_pContainer && engine) engine->ReleaseContainer(m_pContainer);
  m_pContainer = nullptr;
  m_pSource = new (std::nothrow) char16_t[kPopupTextSize]();
  m_pPage = new (std::nothrow) char16_t[kPopupTextSize]();
  m_pRevealed = new (std::nothrow) char16_t[kPopupTextSize]();
  // Either all three buffers exist or none does, so testing m_pSource is enough elsewhere.
  if (!m_pSource || !m_pPage || !m_pRevealed) {
    FreeBuffers();
    return eOutOfMemory;
  }
  m_ScaleX = scaleX;
  m_ScaleY = scaleY;
  m_pContainer = engine ? engine->CreateTextContainer(0xFFFFFFFFu, 0) : nullptr;
  if (!m_pContainer) return eFailed;
  m_pContainer->SetDrawCallback(m_pHost->GetTextDrawFunction());
  m_pContainer->SetUserData(m_pHost->GetTextUserData());
  m_pContainer->SetScale(scaleX, scaleY);
  m_pContainer->SetTextStyle(m_pHost->GetPopupTextStyle());
  // The container keeps a reference to this buffer and no copy. Changing the characters and
  // calling NotifyGroupHead is therefore enough to update the picture, and the buffer must live as
  // long as the container uses it.
  m_pContainer->SetTextRef(m_pRevealed);
  return eOK;
}

Result CPopupText::Unload() {
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  // Released before the buffers, because the container still refers to m_pRevealed.
  if (m_pContainer && engine) engine->ReleaseContainer(m_pContainer);
  m_pContainer = nullptr;
  Clear();
  FreeBuffers();
  return eOK;
}

// --- Texts --------------------------------------------------------------------------

void CPopupText::StartText(i32 stringIndex) {
  m_StringIndex = stringIndex;
  const char16_t bar = Symbol(u'|');
  for (char16_t* p = m_pSource; *p; ++p) {
    if (*p == bar) *p = u'\n';
  }
  // Points at the first page without laying it out; the caller has to follow with LayoutPage.
  m_NextPageStart = 0;
  m_PreviousPageStart = -1;
}

// A null text counts as empty. The index is kept for ReloadString, and a negative one marks a text
// that comes from no string table.
void CPopupText::SetText(i32 stringIndex, const char16_t* text) {
  if (!m_pSource) return;
  WStrCopy(m_pSource, kPopupTextSize, text ? text : u"");
  StartText(stringIndex);
}

void CPopupText::PrintfValues(i32 stringIndex, const char16_t* format, const i32* values, u32 count) {
  if (!m_pSource) return;
  if (m_pHost->GetFontType() == 2) {
    FormatSymbolNumbers(m_pSharedInfos, format, values, count, m_pSource, kPopupTextSize);
  } else {
    FormatNumbers(format, values, count, m_pSource, kPopupTextSize);
  }
  StartText(stringIndex);
}

void CPopupText::Clear() {
  m_Anchor = m_PreviousAnchor = m_StringIndex = -1;
  // With no next page LayoutPage returns at once, so a cleared popup stays empty until a new text
  // is set.
  m_PreviousPageStart = m_NextPageStart = -1;
  for (char16_t* buffer : {m_pSource, m_pPage, m_pRevealed}) {
    if (buffer) std::memset(buffer, 0, kPopupTextSize * sizeof(char16_t));
  }
  m_PageLength = m_RevealedCount = 0;
}

// Fetches the stored string again, from table or else from the shared strings, and goes back to
// its first page. Returns false when the text had no string index and the notice was put in its
// place.
bool CPopupText::ReloadString(CPopupTextSource* table) {
  if (!m_pSource) return false;
  const bool stored = m_StringIndex >= 0;
  if (stored) {
    const char16_t* text = table ? table->Get(static_cast<u32>(m_StringIndex))
                                 : ServiceGetString(m_pSharedInfos, m_StringIndex);
    SetText(m_StringIndex, text);
  } else {
    SetText(-1, kCannotReload);
    // The notice is written in plain characters and must be remapped for this font, unlike strings
    // that come from the table.
    if (m_pHost->GetFontType() == 2) ServiceRemap(m_pSharedInfos, m_pSource);
  }
  // Without animation the whole page is visible at once.
  LayoutPage(false);
  return stored;
}

// --- Labels -------------------------------------------------------------------------

bool CPopupText::GetLabel(i32 index, PopupLabel* out) const {
  // The sign test comes first, since a negative index would turn into a huge unsigned one.
  return index >= 0 && m_pHost->GetLabel(static_cast<u32>(index), out);
}

i32 CPopupText::LabelSide(i32 index) const {
  PopupLabel label{};
  return GetLabel(index, &label) ? label.m_Side : 0;
}

// Only pages anchored to a label on side 1 or 3 get a bubble; side 2 and pages without a label do
// not.
bool CPopupText::HasBubble() const {
  const i32 side = m_Anchor >= 0 ? LabelSide(m_Anchor) : 0;
  return side == 1 || side == 3;
}

// The block runs from the opening backslash to the closing one (to the end
// of the page when it is not closed); its entries are "L=" and "S=" values
// ended by ',' or the closing backslash. Only an L value naming one of the
// labels, while they are loaded, anchors the page.
i32 CPopupText::ReadTagBlock(i32 start, i32* anchor) const {
  const char16_t backslash = Symbol(u'\\'), comma = Symbol(u','), equals = Symbol(u'=');
  *anchor = -1;
  // For \L=3,S=1\Hello the L value starts at index 3 and ends at the comma at 4, the S entry runs
  // from 5 to the backslash at 8, and the result is 9, the H, with anchor 2.
  i32 pos = start + 1;
  while (m_pSource[pos] != 0) {
    if (m_pSource[pos] == backslash) return pos + 1;
    const char16_t key = m_pSource[pos];
    const bool hasValue = m_pSource[pos + 1] == equals;
    const i32 valueStart = hasValue ? pos + 2 : pos + 1;
    i32 end = valueStart;
    while (m_pSource[end] != 0 && m_pSource[end] != comma && m_pSource[end] != backslash) ++end;
    const u32 length = static_cast<u32>(end - valueStart);
    // Values longer than the local buffer are skipped, and so are keys other than L.
    if (hasValue && key == Symbol(u'L') && length >= 1 && length <= kMaxTagValue) {
      char16_t value[kMaxTagValue + 1];
      std::memcpy(value, m_pSource + valueStart, length * sizeof(char16_t));
      value[length] = 0;
      // Remapped digits have to become plain ones again before ReadDecimal can recognise them.
      if (m_pHost->GetFontType() == 2) ServiceUnmap(m_pSharedInfos, value);
      const i32 number = ReadDecimal(value);
      if (m_pHost->AreLabelsLoaded() && number >= 1 && static_cast<u32>(number) <= m_pHost->GetLabelCount()) {
        *anchor = number - 1;
      }
    }
    // end always lies beyond the old pos, so the loop moves on even over malformed entries.
    pos = m_pSource[end] == comma ? end + 1 : end;
  }
  return pos;
}

// The width left for the text. A screen of 1024 with a border of 100 and a label 200 wide leaves
// 724; for side 2 the space between the buttons counts, so next 900, previous 100 and button 80
// leave 680.
i32 CPopupText::WrapWidth(i32 anchor) const {
  i32 width = static_cast<i32>(m_pSharedInfos->m_VirtualWidth) - m_pHost->GetPopupTextBorder();
  PopupLabel label{};
  if (GetLabel(anchor, &label)) {
    if (label.m_Side == 2) {
      f32 next = 0, previous = 0, button = 0;
      m_pHost->GetNavigationButtons(&next, &previous, &button);
      width = static_cast<i32>(next - previous - 1.5f * button);
    } else {
      width -= label.m_Width;
    }
  }
  // WordWrap takes the width as a u16, and a negative value would turn into a very wide line.
  return std::clamp(width, 0, 0xFFFF);
}

// --- Pages --------------------------------------------------------------------------

bool CPopupText::LayoutPage(bool animate) {
  if (!m_pSource || m_NextPageStart < 0) return true;
  // Remembers whether the page buffer was empty before this layout, which is the return value.
  const bool first = m_pPage[0] == 0;
  const i32 start = m_NextPageStart;
  const char16_t hash = Symbol(u'#');
  i32 separator = -1;
  for (i32 i = start; m_pSource[i] != 0; ++i) {
    if (m_pSource[i] == hash) {
      separator = i;
      break;
    }
  }
  // Ends the text at the separator for a moment, so that neither the tag block nor the wrapping
  // runs into the next page. It is put back below, as PreviousPage searches for it.
  if (separator >= 0) m_pSource[separator] = 0;

  const i32 previous = m_Anchor;
  m_Anchor = -1;
  i32 body = start;
  if (m_pSource[start] == Symbol(u'\\')) body = ReadTagBlock(start, &m_Anchor);
  const i32 wrap = WrapWidth(m_Anchor);

  std::memset(m_pPage, 0, kPopupTextSize * sizeof(char16_t));
  // RevealNext writes no terminator and relies on the zeros set here.
  std::memset(m_pRevealed, 0, kPopupTextSize * sizeof(char16_t));
  CVellFont* font = m_pHost->GetMainFont();
  if (font) {
    font->WordWrap(m_ScaleX, m_ScaleY, m_pSource + body, m_pPage, kPopupTextSize, static_cast<u16>(wrap),
                   Symbol(u' '), ServiceGetNoBreakAfter(m_pSharedInfos), ServiceGetNoBreakBefore(m_pSharedInfos));
  } else {
    WStrCopy(m_pPage, kPopupTextSize, m_pSource + body);
  }
  m_PageLength = static_cast<u32>(WStrLen(m_pPage));
  m_RevealedCount = 0;

  if (separator >= 0) m_pSource[separator] = hash;
  m_NextPageStart = separator >= 0 ? separator + 1 : -1;
  // Despite its name this holds the start of the page now shown; PreviousPage walks back from it.
  m_PreviousPageStart = start;

  const u16 style = m_pHost->GetPopupTextStyle();
  m_Progress = 0;
  m_Offset = {0, 0, 0};
  m_State = ePopupShown;
  if (m_pContainer) {
    m_pContainer->SetColor(kWhite, 0, 0);
    m_pContainer->SetPosition(&m_Offset);
    m_pContainer->SetTextStyle(style);
  }
  if (HasBubble()) {
    const i32 side = LabelSide(m_Anchor);
    const CVector3 origin = {0, 0, 0};
    const CVector3 size = font ? font->MeasureText(m_pPage, m_ScaleX, m_ScaleY) : origin;
    // The alignment is worked out once for the full page and kept as an offset, with the
    // container's own style set to 0. Otherwise the text would shift as more characters appear.
    if (font) m_Offset = font->AlignPosition(origin, style, size);
    m_pHost->LayoutBubble(size.x, size.y, side == 1);
    if (m_pContainer) {
      m_pContainer->SetTextStyle(0);
      m_pContainer->SetColor(kBlack, 0, 0);
    }
    if (animate) {
      // m_PreviousAnchor still holds the anchor from one layout before previous; it is updated
      // further down. A page on the same side as its predecessor goes straight to typing, a change
      // of side starts with a fade-out.
      if (previous == -1) {
        m_State = m_PreviousAnchor == -1 ? ePopupFadeOut : ePopupFadeIn;
      } else {
        m_State = LabelSide(previous) == side ? ePopupTyping : ePopupFadeOut;
      }
    }
  }
  // Holding Control skips the animation.
  if (GetKeyState(VK_CONTROL) & 0x8000) m_State = ePopupShown;
  if (m_State == ePopupShown) RevealAll();

  m_PreviousAnchor = previous;
  if (m_pContainer) m_pContainer->NotifyGroupHead();
  // Places the text at once instead of a frame later. ePopupConsumed turns no page, so this does
  // not lead back into LayoutPage.
  Update(ePopupConsumed, 0);
  return first;
}

// Steps back from just before the current page to the '#' that opens the
// page before it; the walk never leaves the text.
bool CPopupText::PreviousPage() {
  if (!m_pSource) return false;
  // Already on the first page: it is laid out again, and false tells Update to pass the message on
  // to the caller.
  if (m_PreviousPageStart <= 0) {
    m_NextPageStart = 0;
    LayoutPage(true);
    return false;
  }
  const char16_t hash = Symbol(u'#');
  // The page start is one past its own '#', so two back is the end of the page before. In AB#CD#EF
  // the last page starts at 6, the walk goes from 4 to the '#' at 2, and the page found starts at
  // 3.
  i32 p = std::max(m_PreviousPageStart - 2, 0);
  while (p > 0 && m_pSource[p] != hash) --p;
  m_NextPageStart = m_pSource[p] == hash ? p + 1 : 0;
  LayoutPage(true);
  return true;
}

void CPopupText::RevealAll() {
  std::memcpy(m_pRevealed, m_pPage, kPopupTextSize * sizeof(char16_t));
  m_RevealedCount = m_PageLength;
}

// The caller makes sure that m_RevealedCount is below m_PageLength.
void CPopupText::RevealNext() {
  m_pRevealed[m_RevealedCount] = m_pPage[m_RevealedCount];
  ++m_RevealedCount;
}

// --- Frame --------------------------------------------------------------------------

i32 CPopupText::Update(i32 message, f32 y) {
  // y counts only for a page without a label; otherwise the label's anchor point takes its place.
  CVector3 point = {0, y, 0};
  PopupLabel label{};
  if (GetLabel(m_Anchor, &label)) point = {label.m_Anchor[0], label.m_Anchor[1], label.m_Anchor[2]};
  if (m_pContainer) {
    const CVector3 at = {point.x + m_Offset.x, point.y + m_Offset.y, point.z + m_Offset.z};
    m_pContainer->SetPosition(&at);
    m_pContainer->UpdateWorldMatrix();
  }

  const f32 f = static_cast<f32>(m_pSharedInfos->m_FrameFactor);
  switch (m_State) {
    case ePopupFadeIn:
      m_Progress += kFadeStep * f;
      if (m_Progress > 1) {
        m_State = ePopupTyping;
        m_Progress = 0;
      }
      break;
    case ePopupTyping:
      m_Progress += kTypingStep * f;
      // The remainder carries over. At frame factor 1 the first frame goes to 2 and reveals one
      // character, leaving 1; the next goes to 3 and reveals two.
      while (m_Progress > 1 && m_RevealedCount < m_PageLength) {
        RevealNext();
        if (m_pContainer) m_pContainer->NotifyGroupHead();
        m_Progress -= 1;
      }
      // Outside the loop, so an empty page also reaches the shown state.
      if (m_RevealedCount >= m_PageLength) {
        m_State = ePopupShown;
        m_Progress = 0;
      }
      break;
    case ePopupFadeOut:
      m_Progress += kFadeStep * f;
      if (m_Progress > 1) {
        m_State = ePopupFadeIn;
        // The old label has faded away and must not be used again for a fade.
        m_PreviousAnchor = -1;
        m_Progress = 0;
      }
      break;
    case ePopupShown:
      break;
  }
  if (HasBubble()) m_pHost->SetBubblePosition(point.x, point.y);

  switch (message) {
    case ePopupPrevious:
      m_pHost->PlayClickSound();
      return PreviousPage() ? ePopupConsumed : ePopupPrevious;
    case ePopupNext:
    case ePopupNextAlt:
      m_pHost->PlayClickSound();
      // The first click during an animation only completes the page; the next one turns it. After
      // the last page the popup clears itself and reports ePopupNext.
      if (m_State == ePopupShown) {
        if (m_NextPageStart < 0) {
          Clear();
          return ePopupNext;
        }
        LayoutPage(true);
        return ePopupConsumed;
      }
      if (m_pRevealed) RevealAll();
      if (m_pContainer) m_pContainer->NotifyGroupHead();
      m_Progress = 0;
      m_State = ePopupShown;
      m_PreviousAnchor = -1;
      return ePopupConsumed;
    case ePopupClose:
      m_pHost->PlayClickSound();
      Clear();
      return ePopupClose;
    default:
      // Unknown messages come back unchanged, after the position and animation have been updated.
      return message;
  }
}

// --- Drawing ------------------------------------------------------------------------

void CPopupText::RenderBackdrop(bool screenshot, bool darken, bool picture) {
  if (picture) {
    // The screenshot stands in as backdrop only when the host has no picture of its own.
    if (!m_pHost->HasBackgroundPicture() && screenshot) ServiceScreenshotRenderAlpha(m_pSharedInfos, 255);
    m_pHost->RenderBackgroundPicture();
  } else if (darken) {
    if (screenshot) ServiceScreenshotRenderAlpha(m_pSharedInfos, 255);
    m_pHost->RenderBackgroundDarken(255);
  }
  switch (m_State) {
    case ePopupFadeIn:
      if (m_Anchor >= 0) m_pHost->RenderLabel(m_Anchor, m_Progress);
      break;
    case ePopupTyping:
    case ePopupShown:
      if (m_Anchor >= 0) m_pHost->RenderLabel(m_Anchor, 1.0f);
      break;
    case ePopupFadeOut:
      // During the fade-out the old label is drawn with falling strength, and the new one is not
      // drawn yet.
      if (m_PreviousAnchor >= 0) m_pHost->RenderLabel(m_PreviousAnchor, 1.0f - m_Progress);
      break;
  }
}

void CPopupText::RenderText() {
  switch (m_State) {
    case ePopupFadeIn:
      // The bubble fades in together with the label, still without text: a progress of 0.5 gives
      // alpha 127.
      if (HasBubble()) m_pHost->RenderBubble(std::min(static_cast<u32>(m_Progress * 255), 255u));
      break;
    case ePopupTyping:
    case ePopupShown:
      if (HasBubble()) m_pHost->RenderBubble(255);
      if (m_pContainer) m_pContainer->Render(0);
      break;
    // Neither bubble nor text is drawn while the old label fades, since both already belong to the
    // new page.
    case ePopupFadeOut:
      break;
  }
}
