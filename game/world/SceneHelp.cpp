// The scene's help pages: which pages a visit shows (the whole tour on the
// first visit, later one page for a situation not explained yet), their
// texts in the help popup and the pictures drawn behind them.
#include <algorithm>
#include <cstring>

#include "engine/3d/Font.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "engine/frame/ModuleRegistry.h"
#include "game/interface/Background.h"
#include "game/interface/DialogBase.h"
#include "game/interface/Flashlight.h"
#include "game/interface/Hint.h"
#include "game/interface/PopupText.h"
#include "game/interface/Toolbar.h"
#include "game/interface/UiServices.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/GameTimer.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/TooltipBase.h"

namespace {

// The tutorial indexes of the scene: the whole tour, then the pages of the
// intro sweep, the flashlight and a carried object.
enum : u32 { eTutorialTour = 0, eTutorialSweep = 1, eTutorialFlashlight = 2, eTutorialZone = 3 };

// Both ends are inclusive; IsHelpPageSkipped says which pages in between are left out.
constexpr i32 kTourFirstPage = 1, kTourLastPage = 13;
constexpr i32 kSweepPage = 3, kFlashlightPage = 4, kZonePage = 7;
// The single page of each tutorial index past the tour.
constexpr i32 kSinglePages[] = {0, kSweepPage, kFlashlightPage, kZonePage};

constexpr u32 kNoText = 0xFFFFFFFFu;
constexpr i32 kLegendLines = 5;
constexpr i32 kTimerSampleSeconds = 99;

// The entry of the tutorial texts that holds a page's text; kNoText for a
// page without one. Page 3 has its own text on platforms 3 to 5.
u32 HelpTextEntry(i32 page, i32 platform) {
  // Pages 5 to 13 map to entries 9 to 17. Entry 3 is not returned for any page, as DrawHelpPage
  // writes it on the toolbar of page 2.
  switch (page) {
    case 1: return 2;
    case 2: return 4;
    case 3: return platform >= 3 && platform <= 5 ? 6 : 5;
    case 4: return 7;
    default: return page >= 5 && page <= 13 ? static_cast<u32>(page) + 4 : kNoText;
  }
}

i32 PlatformIndex(const SharedInfos* shared) {
  // The cast gives null for a null world or one of another type, and kPlatformCount then stands
  // for an unknown platform.
  const CManagedWorld* world = dynamic_cast<const CManagedWorld*>(shared->m_pWorld);
  return world ? world->m_PlatformIndex : kPlatformCount;
}

// Every tooltip of one kind drawn fully open or fully closed.
void RenderTooltipsSlid(CGameHost& host, u32 kind, bool open) {
  for (u32 i = 0; i < host.GetTooltipCount(); ++i) {
    CClickableElement* element = host.GetTooltip(i);
    // The kind test is what makes this cast valid, so callers must pass the kind of a
    // CTooltipBase.
    if (element && element->GetKind() == kind) static_cast<CTooltipBase*>(element)->RenderSlid(open);
  }
}

}  // namespace

// Without a profile entry, or with an index out of range, a tutorial counts as unseen, so the tour
// is what shows.
bool CHiddenObjectsScene::IsTutorialSeen(u32 index) const {
  const ProfileEntry* entry = CurrentProfileEntry(Data());
  return entry && index < kTutorialFlags && entry->m_TutorialSeen[index];
}

// The tour comes before all else. After it, the first unseen single page whose situation applies
// now is chosen. When none is left the tour is returned again, so this result does not by itself
// mean a first visit.
u32 CHiddenObjectsScene::GetTutorialIndex() {
  if (!IsTutorialSeen(eTutorialTour)) return eTutorialTour;
  if (!IsTutorialSeen(eTutorialSweep) && !IsHelpPageSkipped(kSweepPage)) return eTutorialSweep;
  if (!IsTutorialSeen(eTutorialFlashlight) && !IsHelpPageSkipped(kFlashlightPage)) return eTutorialFlashlight;
  if (!IsTutorialSeen(eTutorialZone) && !IsHelpPageSkipped(kZonePage)) return eTutorialZone;
  return eTutorialTour;
}

// This and LastHelpPage work the index out afresh on each call, so a change of the seen flags or
// the scene between the two calls can give ends that do not belong together. For the sweep both
// give page 3.
i32 CHiddenObjectsScene::FirstHelpPage() {
  const u32 index = GetTutorialIndex();
  return index == eTutorialTour ? kTourFirstPage : kSinglePages[index];
}

i32 CHiddenObjectsScene::LastHelpPage() {
  const u32 index = GetTutorialIndex();
  return index == eTutorialTour ? kTourLastPage : kSinglePages[index];
}

// Pages 3, 4 and 7 are skipped until the tour has been seen, so the first tour runs without them.
// GetTutorialIndex relies on the same tests afterwards to offer each one only when the sweep, the
// flashlight or an open zone is there to explain.
bool CHiddenObjectsScene::IsHelpPageSkipped(i32 page) {
  const GameData* data = Data();
  const bool toured = IsTutorialSeen(eTutorialTour);
  const SceneModeBlock* block = ModeBlock(m_Mode);
  switch (page) {
    case kSweepPage: return !toured || !m_bSweep;
    case kFlashlightPage: return !toured || !block || !block->m_bFlashlight;
    case 6: return !data || !data->m_ConstructFlags[0];
    case kZonePage: return !toured || !data || !data->m_ConstructFlags[1] || !block || !m_pOpenZone;
    case 8: return !data || data->m_GameMode != eGameTimed;
    case 12: return AreStarsDisabled();
    default: return false;
  }
}

void CHiddenObjectsScene::ShowHelpPage() {
  const GameData* data = Data();
  CPopupText* popup = Host().GetHelpPopup();
  if (!data || !popup) return;
  const u32 entry = HelpTextEntry(data->m_HelpPage, PlatformIndex(m_pSharedInfos));
  // kNoText fails this test as well, so a page without a text asks for id -1.
  const i32 id = entry < kTutorialTexts ? data->m_TutorialTexts[entry] : -1;
  const char16_t* text = ServiceGetString(m_pSharedInfos, id);
  // A missing string is shown as such, so the popup is never given a null text.
  popup->SetText(id, text ? text : u"MISSING STRING !!!");
  popup->LayoutPage(true);
}

// Draws the picture that goes with the page, then the popup's text over it. A part of the
// interface that is absent is left out, and the text still appears.
void CHiddenObjectsScene::DrawHelpPage() {
  const GameData* data = Data();
  if (!data) return;
  CGameHost& host = Host();
  const f32 vw = m_pSharedInfos->m_VirtualWidth, vh = m_pSharedInfos->m_VirtualHeight;
  CToolbar* toolbar = host.GetToolbar();
  CHint* hint = host.GetHint();
  switch (data->m_HelpPage) {
    case 2:
      if (toolbar) {
        // The text is drawn between the band and the frame, so it covers the first and is covered
        // by the second.
        toolbar->RenderBand();
        toolbar->DrawBarText(data->m_TutorialTexts[3]);
        toolbar->RenderFrame();
      }
      break;
    case 4:
      DrawObjects();
      if (CFlashlight* flashlight = host.GetFlashlight()) flashlight->RenderAt(vw * 0.5f, vh * 0.25f);
      break;
    case 5:
      DrawMenubarLegend();
      break;
    case 6:
      RenderTooltipsSlid(host, kTooltipKindObjectList, false);
      break;
    case 7:
      RenderTooltipsSlid(host, kTooltipKindZone, true);
      break;
    case 8:
      // A fixed sample value, so the picture does not depend on the time really left.
      if (CGameTimer* timer = host.GetGameTimer()) timer->RenderWith(kTimerSampleSeconds, 255);
      break;
    case 9:
      DrawObjects();
      if (CBackground* background = host.GetBackground()) background->RenderAbuse();
      break;
    case 10:
      if (hint) {
        hint->RenderTimerSamples(vh * 0.2f);
        hint->RenderTimer(0.0f);
      }
      break;
    case 11:
      if (hint) hint->RenderTimer(vh * 0.2f);
      break;
    case 12:
      DrawStarHelpPage();
      break;
    default:
      break;
  }
  // On page 5 DrawMenubarLegend has already set the text line by line beside the icons, and the
  // whole text would appear twice.
  if (data->m_HelpPage == 5 || data->m_HelpPage == 12) return;
  if (CPopupText* popup = host.GetHelpPopup()) popup->RenderText();
}

// The five menubar icons down the screen, each with its line of the help
// text beside it.
void CHiddenObjectsScene::DrawMenubarLegend() {
  CGameHost& host = Host();
  const GameData* data = Data();
  CToolbar* toolbar = host.GetToolbar();
  if (toolbar) toolbar->RenderMenubarButtons();
  if (CHint* hint = host.GetHint()) hint->RenderTimer(0.0f);
  const f32 vw = m_pSharedInfos->m_VirtualWidth, vh = m_pSharedInfos->m_VirtualHeight;
  const CDialogBase* dialog = host.GetMenuDialog();
  const f32 buttonWidth = dialog ? dialog->GetNormalButtonWidth() : 0.0f;
  const TextStyle style = host.GetGameTextStyle();
  CPopupText* popup = host.GetHelpPopup();
  // The legend splits the popup's own source text, so ShowHelpPage has to have set the page's text
  // before.
  const char16_t* line = popup ? popup->GetSource() : nullptr;
  for (i32 k = 0; k < kLegendLines; ++k) {
    // The rows are 0.16 of the height apart: at a height of 1000 they lie at 160, 320, 480, 640
    // and 800.
    const CVector3 icon = {vw * 0.25f, vh * 0.16f * static_cast<f32>(k + 1), 0.0f};
    if (toolbar) {
      switch (k) {
        case 0: toolbar->DrawMenubarIcon0(icon); break;
        case 1: toolbar->DrawMenubarIcon1(icon); break;
        case 2: toolbar->DrawMenubarIcon2(icon); break;
        case 3: toolbar->DrawMenubarIcon3(icon); break;
        default: toolbar->DrawMenubarIcon4(icon); break;
      }
    }
    // Once the text has run out, the remaining icons are still drawn, without a line.
    if (!line) continue;
    // Line k runs from after the k-th line feed to the next one.
    const char16_t* end = line;
    while (*end && *end != u'\n') ++end;
    char16_t text[kPopupTextSize];
    // A line longer than the buffer is cut, with one place kept for the closing zero.
    const size_t length = std::min(static_cast<size_t>(end - line), static_cast<size_t>(kPopupTextSize - 1));
    std::memcpy(text, line, length * sizeof(char16_t));
    text[length] = 0;
    if (data && data->m_pMainFont) {
      const CVector3 at = {vw * 0.25f + buttonWidth, icon.y + style.m_ScaleY / 4.0f - buttonWidth / 2.0f, 0.0f};
      data->m_pMainFont->DrawText(text, at, 0, style.m_Color, style.m_ScaleX, style.m_ScaleY, nullptr, nullptr, 0);
    }
    // Steps over the line feed; at the end of the text there is no next line, and reading on would
    // pass the terminator.
    line = *end ? end + 1 : nullptr;
  }
}
