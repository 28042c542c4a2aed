// The help pages of the mini-games: each page names a tutorial entry and a
// picture (MiniGameLevel.h). Showing a page puts the entry's text into the
// help popup, formatted where the page has values, and lays out its first
// page; drawing it draws its picture and the popup.
#include <algorithm>

#include "engine/3d/Font.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/PopupText.h"
#include "game/interface/UiServices.h"
#include "game/minigames/MiniGameLevel.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"

namespace {

constexpr i32 kTicksPerMinute = 1800;
constexpr i32 kDefaultHintMax = 9;  // the hint's own default

}  // namespace

HelpPage CMiniGameLevel::RewardPage(i32 entry, u16 reward) const {
  HelpPage page;
  page.m_Entry = entry;
  page.m_Picture = eHelpReward;
  const CManagedWorld* world = m_pSharedInfos ? dynamic_cast<const CManagedWorld*>(m_pSharedInfos->m_pWorld) : nullptr;
  const CParam* external = world ? world->m_pExternalParam : nullptr;
  page.m_Values[0] = reward;
  page.m_Values[1] = external ? external->ReadInt(u"HINT", u"HINT_MAX_COUNT", kDefaultHintMax) : kDefaultHintMax;
  page.m_ValueCount = 2;
  return page;
}

HelpPage CMiniGameLevel::ButtonPage(i32 entry, i32 button) const {
  HelpPage page;
  page.m_Entry = entry;
  page.m_Picture = eHelpButton;
  page.m_Button = button;
  return page;
}

HelpPage CMiniGameLevel::PeriodPage(i32 entry, i32 button, bool solve) const {
  HelpPage page = ButtonPage(entry, button);
  const GameData* data = Data();
  const f32 ticks = data ? (solve ? data->m_SolveChargeTicks : data->m_SkipChargeTicks) : 0.0f;
  page.m_Values[0] = static_cast<i32>(ticks) / kTicksPerMinute;
  page.m_ValueCount = 1;
  return page;
}

i32 CMiniGameLevel::HelpTextId(const HelpPage& page) const {
  const GameData* data = Data();
  if (!data || page.m_Entry < 0 || page.m_Entry >= static_cast<i32>(kTutorialTexts)) return -1;
  return data->m_TutorialTexts[page.m_Entry];
}

void CMiniGameLevel::ShowHelpPage() {
  const GameData* data = Data();
  if (!data || !m_pHelpPopup) return;
  const HelpPage page = DescribeHelpPage(data->m_HelpPage);
  const i32 id = HelpTextId(page);
  // An id beyond the strings table gives the strings manager's missing text.
  const char16_t* text = ServiceGetString(m_pSharedInfos, id);
  if (page.m_ValueCount > 0) {
    m_pHelpPopup->PrintfValues(id, text, page.m_Values, page.m_ValueCount);
  } else {
    m_pHelpPopup->SetText(id, text);
  }
  m_pHelpPopup->LayoutPage(true);
}

void CMiniGameLevel::DrawHelpPage() {
  const GameData* data = Data();
  if (!data) return;
  const HelpPage page = DescribeHelpPage(data->m_HelpPage);
  switch (page.m_Picture) {
    case eHelpReward: {
      // The laid-out text up to the page break, or all of it with the
      // break as a new line when there is a reward to tell.
      const char16_t* laid = m_pHelpPopup ? m_pHelpPopup->GetPage() : nullptr;
      if (!laid || !data->m_pMainFont) return;
      char16_t text[1024];
      const char16_t pageBreak = ServiceGetSymbol(m_pSharedInfos, u'#');
      u32 n = 0;
      for (; laid[n] != 0 && n + 1 < std::size(text); ++n) {
        if (laid[n] == pageBreak) {
          if (page.m_Values[0] == 0) break;
          text[n] = u'\n';
        } else {
          text[n] = laid[n];
        }
      }
      text[n] = 0;
      const CManagedWorld* world = dynamic_cast<const CManagedWorld*>(m_pSharedInfos->m_pWorld);
      const ColorARGB color = world ? world->m_GameTextStyle.m_Color : kMiniGameWhite;
      const f32 sx = world ? world->m_GameTextStyle.m_ScaleX : 1.0f, sy = world ? world->m_GameTextStyle.m_ScaleY : 1.0f;
      data->m_pMainFont->DrawText(text, CVector3{0, 0, 0}, data->m_PopupTextStyle, color, sx, sy, nullptr, nullptr, 0);
      return;
    }
    case eHelpButton:
      if (CMenuDialog* menu = Menu()) {
        menu->HideGameButtons();
        menu->ShowGameButtons(&page.m_Button, 1);
        menu->UpdateGameButtons();
        menu->RenderGameButtons();
      }
      if (m_pHelpPopup) m_pHelpPopup->RenderText();
      return;
    case eHelpOwn:
      DrawOwnHelpPage(page);
      return;
    default:
      if (m_pHelpPopup) m_pHelpPopup->RenderText();
      return;
  }
}
