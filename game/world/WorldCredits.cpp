// The credits and legal pages: their texts read from the string files and
// laid out, their scrolling and their drawing. The credits roll up without
// end with half a screen between copies; the legal page scrolls between
// its top and its end, and its links open their address on a release.
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "engine/3d/Font.h"
#include "engine/3d/FontLayout.h"
#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "engine/services/Languages.h"
#include "engine/services/RawTextFile.h"
#include "engine/services/StringsManager.h"
#include "game/interface/InertiaPosition.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiServices.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/WorldLog.h"

namespace {

constexpr i32 kCharsetFont = 2;
constexpr u32 kExtraNameUnits = 33;  // EXTRA_CREDITS_NAME_%s: 32 characters and the terminator

const char16_t* TextExtension(i32 fontType) {
  return fontType == kCharsetFont ? u".utf8.indexed.ucs2.raw" : u".utf8.ucs2.raw";
}

// The caller owns what OpenResourceStream returns, so the exits after a successful open have to
// pass through here.
void CloseStream(CDataStream* stream) {
  stream->Close();
  delete stream;
}

}  // namespace

// --- Reading -----------------------------------------------------------------------------------

Result CHiddenObjectsWorld::OnWhoisTextEx(const char16_t* name, char16_t* buffer, const PackerEntry*) {
  SharedInfos* s = m_pSharedInfos;
  CDataStream* stream = OpenResourceStream(name, 0);
  if (!stream) {
    WriteLog(s->m_LogPath, WorldLogSwitch(), u"# CHiddenObjectsWorld::OnWhoisTextEx failed! \"%s\" is missing !!!\n",
             name);
    return eFailed;
  }
  RawTextHeader h{};
  if (!ReadRawTextHeader(stream, &h)) {
    CloseStream(stream);
    return eFailed;
  }
  // A length of kWideTextUnits - 1 is the longest accepted, which leaves the last unit for the
  // terminator. The buffer must therefore hold kWideTextUnits.
  if (h.m_TextLength >= kWideTextUnits) {
    WriteLog(s->m_LogPath, WorldLogSwitch(), u"# CHiddenObjectsWorld::OnWhoisTextEx failed! \"%s\" is too big !!!\n",
             name);
    CloseStream(stream);
    return eFailed;
  }
  // The text is read into a block of its own, so a failed read leaves the caller's buffer as it
  // was.
  std::unique_ptr<char16_t[]> text = ReadRawTextUnits(stream, h.m_TextLength);
  CloseStream(stream);
  if (!text) return eFailed;
  for (u32 i = 0; i < h.m_TextLength; ++i) buffer[i] = text[i];
  buffer[h.m_TextLength] = 0;
  // The NULs that end the entries, and the line-break symbol, become line feeds.
  const char16_t lineBreak = ServiceGetSymbol(s, u'|');
  // The last unit is left out so that a final NUL still ends the text: "A", NUL, "B", NUL becomes
  // "A", line feed, "B", NUL. Written as i + 1, the test also holds for a length of 0, where
  // length - 1 would wrap around.
  for (u32 i = 0; i + 1 < h.m_TextLength; ++i)
    if (buffer[i] == 0 || buffer[i] == lineBreak) buffer[i] = u'\n';
  return eOK;
}

// The main credits text and, when the platform names one, an extra text
// after it; what does not fit the buffer is cut at its end.
Result CHiddenObjectsWorld::LoadCredits(i32 language) {
  SharedInfos* s = m_pSharedInfos;
  // The buffer is kept between loads. It starts as an empty string, so a first load that fails
  // further down leaves nothing to draw.
  if (!m_pCreditsText) {
    m_pCreditsText = new (std::nothrow) char16_t[kWideTextUnits];
    if (!m_pCreditsText) return eOutOfMemory;
    m_pCreditsText[0] = 0;
  }
  const char16_t* code = LanguageCode(language);
  if (!code) return eFailed;
  const char16_t* extension = TextExtension(m_FontType);
  char16_t name[kMaxPath];
  std::unique_ptr<char16_t[]> rawText(new (std::nothrow) char16_t[kWideTextUnits]);
  std::unique_ptr<char16_t[]> extraText(new (std::nothrow) char16_t[kWideTextUnits]);
  char16_t* raw = rawText.get();
  char16_t* extra = extraText.get();
  if (!raw || !extra) return eOutOfMemory;
  if (!Format(name, u"strings/_strings.%s%s%s", code, u".credits_main", extension) ||
      Failed(OnWhoisTextEx(name, raw, nullptr)))
    return eFailed;
  char16_t extraName[kExtraNameUnits] = {};
  MainParamOf(s).ReadString(u"LOGOS_CREDITS", u"EXTRA_CREDITS_NAME_WIN32", u"", extraName, kExtraNameUnits);
  // The extra text is optional: with no name set, or with a file that cannot be read, the main
  // text is shown alone.
  if (extraName[0] && Format(name, u"strings/_strings.%s.%s%s", code, extraName, extension) &&
      Succeeded(OnWhoisTextEx(name, extra, nullptr))) {
    const size_t used = WStrLen(raw);
    // The extra text starts on the main text's terminator. With 10 units used it goes to raw + 10
    // and has kWideTextUnits - 10 units, its own terminator included.
    if (used + 1 < kWideTextUnits) WStrCopy(raw + used, kWideTextUnits - used, extra);
  }
  const CStringsManager* strings = m_pStringsManager;
  const TextStyle& legal = m_pData->m_LegalsTextStyle;
  const i32 width = s->m_VirtualWidth - m_PopupTextBorder;
  // The unwrapped copy stands when there is no font or no width. The width is tested first because
  // a negative one would turn into a large value in the u16 cast.
  WStrCopy(m_pCreditsText, kWideTextUnits, raw);
  if (m_pFont && width > 0)
    m_pFont->WordWrap(legal.m_ScaleX, legal.m_ScaleY, raw, m_pCreditsText, kWideTextUnits, static_cast<u16>(width),
                      u' ', strings ? strings->m_NoBreakAfter : nullptr, strings ? strings->m_NoBreakBefore : nullptr);
  // Ends the text even when the wrapping has filled the whole buffer.
  m_pCreditsText[kWideTextUnits - 1] = 0;
  const CVector3 size =
      m_pFont ? m_pFont->MeasureText(m_pCreditsText, m_GameTextStyle.m_ScaleX, m_GameTextStyle.m_ScaleY)
              : CVector3{0, 0, 0};
  m_TextExtent[0] = size.x;
  m_TextExtent[1] = size.y;
  m_TextExtent[2] = m_GameTextStyle.m_ScaleY;
  m_bTextPageReset = 1;
  // The text starts just below the screen, and the reset flag set above marks this first pass,
  // which has no copy ahead of it.
  m_TextScroll = s->m_VirtualHeight;
  return eOK;
}

void CHiddenObjectsWorld::FreeCreditsText() {
  delete[] m_pCreditsText;
  // RenderCreditsText draws nothing on null, and LoadCredits allocates again.
  m_pCreditsText = nullptr;
}

void CHiddenObjectsWorld::FreeCreditLines() {
  // The list holds the lines as plain integers, so removing an entry does not free its line. The
  // loop starts again from the first entry after each removal, until the list is empty.
  for (uintptr_t v = m_listCreditLines.First(); v; v = m_listCreditLines.First()) {
    m_listCreditLines.RemoveCurrent();
    delete reinterpret_cast<LegalLine*>(v);
  }
}

Result CHiddenObjectsWorld::Load_Legals(i32 language) {
  SharedInfos* s = m_pSharedInfos;
  // The old lines go first, so a load that fails later does not leave the former language on the
  // page.
  FreeCreditLines();
  char16_t name[kMaxPath];
  const char16_t* code = LanguageCode(language);
  if (!code || !Format(name, u"strings/_strings.%s%s%s", code, u".copyrights", TextExtension(m_FontType)))
    return eFailed;
  CDataStream* stream = OpenResourceStream(name, 0);
  if (!stream) {
    WriteLog(s->m_LogPath, WorldLogSwitch(), u"# CHiddenObjectsWorld::Load_Legals failed! \"%s\" is missing !!!\n",
             name);
    return eFailed;
  }
  RawTextTable table;
  const Result read = ReadRawTextTable(stream, &table);
  CloseStream(stream);
  if (Failed(read)) return read;
  const char16_t lineBreak = ServiceGetSymbol(s, u'|');
  const CStringsManager* strings = m_pStringsManager;
  const TextStyle& legal = m_pData->m_LegalsTextStyle;
  // The tenth taken off is the left margin at which RenderLegals draws. A screen of 1000 with a
  // border of 50 leaves 850 for the text.
  const i32 width = s->m_VirtualWidth - s->m_VirtualWidth / 10 - m_PopupTextBorder;
  f32 pageHeight = 0.0f;
  Result result = eOK;
  // Stops at the first failure; the lines already added stay in the list and are freed by
  // FreeCreditLines.
  for (u32 i = 0; i < table.m_EntryCount && Succeeded(result); ++i) {
    LegalLine* line = new (std::nothrow) LegalLine{};
    if (!line) {
      result = eOutOfMemory;
      break;
    }
    const char16_t* entry = table.m_pText.get() + table.m_pOffsets[i];
    // A leading '@' marks a link and is skipped, so it is neither shown nor part of the address.
    line->m_bLink = entry[0] == u'@';
    if (line->m_bLink) ++entry;
    WStrCopy(line->m_Url, kWideTextUnits, entry);
    for (char16_t* p = line->m_Url; *p; ++p)
      if (*p == lineBreak) *p = u'\n';
    // Wrapping writes to m_Text only, so its line feeds do not get into the address kept in m_Url.
    WStrCopy(line->m_Text, kWideTextUnits, line->m_Url);
    if (m_pFont && width > 0)
      m_pFont->WordWrap(legal.m_ScaleX, legal.m_ScaleY, line->m_Url, line->m_Text, kWideTextUnits,
                        static_cast<u16>(width), u' ', strings ? strings->m_NoBreakAfter : nullptr,
                        strings ? strings->m_NoBreakBefore : nullptr);
    line->m_Text[kWideTextUnits - 1] = 0;
    const CVector3 size = m_pFont ? m_pFont->MeasureText(line->m_Text, legal.m_ScaleX, legal.m_ScaleY) : CVector3{};
    line->m_Width = size.x;
    line->m_Height = size.y;
    line->m_LineHeight = legal.m_ScaleY;
    pageHeight += size.y;
    // A line the list has not taken has no other owner and must be deleted here.
    if (Failed(m_listCreditLines.AddTail(reinterpret_cast<uintptr_t>(line)))) {
      delete line;
      result = eOutOfMemory;
    }
  }
  // The summed height sets how far ScrollLegals may go.
  m_TextExtent[1] = pageHeight;
  m_TextScroll = 0.0f;
  m_bTextPageReset = 1;
  return result;
}

// --- Scrolling ---------------------------------------------------------------------------------

void CHiddenObjectsWorld::ScrollCredits() {
  const SharedInfos* s = m_pSharedInfos;
  const f32 height = s->m_VirtualHeight;
  m_TextScroll -= 2.0f * static_cast<f32>(s->m_FrameFactor);
  const f32 d = height / 2.0f + m_TextExtent[1];
  // The scroll is kept from -d to d, where d is the distance between copies. With a height of 800
  // and a text of 1000, d is 1400: -1500 gains one cycle of 2800 and becomes 1300.
  // RenderCreditsText draws a copy at -100 for both values, so the jump does not show. The test
  // also keeps a zero d out of the division.
  if (d > 0.0f) {
    // Whole cycles of 2D at once, so no value makes the step loop.
    if (m_TextScroll < -d) m_TextScroll += 2.0f * d * std::ceil((-d - m_TextScroll) / (2.0f * d));
    if (m_TextScroll > d) m_TextScroll -= 2.0f * d * std::ceil((m_TextScroll - d) / (2.0f * d));
  }
  // In the first pass the text cannot be pulled lower than its start, and the rest of that drag is
  // dropped.
  if (m_bTextPageReset && m_TextScroll > height) {
    m_TextScroll = height;
    if (m_pCreditsInertia) m_pCreditsInertia->Stop();
  }
  if (m_pCreditsInertia) {
    CVector3 step{0, 0, 0};
    m_pCreditsInertia->Step(&step);
    // Added after the wrapping, so a step beyond the range is brought back by the next call.
    m_TextScroll += step.y / 4.0f;
  }
}

void CHiddenObjectsWorld::ScrollLegals() {
  const SharedInfos* s = m_pSharedInfos;
  if (m_pCreditsInertia) {
    CVector3 step{0, 0, 0};
    m_pCreditsInertia->Step(&step);
    m_TextScroll += step.y / 4.0f;
  }
  // The end of the page stops at three quarters of the screen: a text of 1000 on a height of 800
  // may go to -400, which puts its end at 600.
  const f32 lowest = -(m_TextExtent[1] - 0.75f * s->m_VirtualHeight);
  if (m_TextScroll < lowest) m_TextScroll = lowest;
  // Must follow the lower limit. A text of 300 on that screen gives a lowest of +300, and this
  // line brings the short page back to 0.
  if (m_TextScroll > 0.0f) m_TextScroll = 0.0f;
}

// --- Drawing -----------------------------------------------------------------------------------

void CHiddenObjectsWorld::RenderCreditsText() {
  const SharedInfos* s = m_pSharedInfos;
  if (!m_pFont || !m_pCreditsText) return;
  const TextStyle& legal = m_pData->m_LegalsTextStyle;
  const f32 height = s->m_VirtualHeight;
  // Must be the same distance as in ScrollCredits, or the text would jump when the scroll wraps.
  const f32 d = height / 2.0f + m_TextExtent[1];
  const f32 x = 0.15f * s->m_VirtualWidth;
  const bool endsAbove = m_TextScroll + m_TextExtent[1] < height;
  auto draw = [&](f32 y) {
    m_pFont->DrawText(m_pCreditsText, CVector3{x, y, 0}, 0, m_GameTextStyle.m_Color, legal.m_ScaleX, legal.m_ScaleY,
                      nullptr, nullptr, 0);
  };
  // The copy above is left out in the first pass, so the credits begin with an empty screen.
  if (m_TextScroll > 0.0f && !m_bTextPageReset) draw(m_TextScroll - d);
  draw(m_TextScroll);
  if (endsAbove) draw(m_TextScroll + d);
  // The first pass is over once the top has left the screen or the end has come into view; from
  // then on copies are drawn on both sides.
  if (m_TextScroll < 0.0f || endsAbove) m_bTextPageReset = 0;
}

void CHiddenObjectsWorld::RenderLegals() {
  const SharedInfos* s = m_pSharedInfos;
  if (!m_pFont) return;
  const TextStyle& legal = m_pData->m_LegalsTextStyle;
  const f32 x = 0.1f * s->m_VirtualWidth;
  f32 y = m_TextScroll;
  const f32 px = s->m_MousePos[0], py = s->m_MousePos[1];
  for (uintptr_t v = m_listCreditLines.First(); v; v = m_listCreditLines.Next()) {
    const LegalLine* line = reinterpret_cast<const LegalLine*>(v);
    // Lines wholly off the screen are neither drawn nor clickable, but y still advances past them
    // below.
    if (y + line->m_Height >= 0.0f && y <= s->m_VirtualHeight) {
      m_pFont->DrawText(line->m_Text, CVector3{x, y, 0}, 0, line->m_bLink ? m_pData->m_LinkColor : legal.m_Color,
                        legal.m_ScaleX, legal.m_ScaleY, nullptr, nullptr, 0);
      // The area is the wrapped text's measured box, so a link over several lines can be hit on
      // each of them.
      const bool over = px >= x && px <= x + line->m_Width && py >= y && py <= y + line->m_Height;
      if (line->m_bLink && over && s->m_MouseReleased[0] && m_pData->m_bExternalLinks) {
        // The page gives way to the confirmation.
        char16_t url[kWideTextUnits];
        // The address is copied because FreeCreditLines deletes the line that holds it.
        WStrCopy(url, kWideTextUnits, line->m_Url);
        FreeCreditLines();
        RequestOpenUrl(url);
        // The line and the list position are gone by now, so the loop must not go on.
        return;
      }
    }
    y += line->m_Height;
  }
}
