/*
 * Shows a grid of other games and, after a click, the chosen game's description in a popup. Load
 * reads the strings, fills the entries from two parameter sources through ReadEntries, then sets
 * up the popup, the base grid and the icons. m_Selected decides the mode: when negative the grid
 * is updated and drawn, otherwise it indexes m_pEntries and UpdateDetail runs the popup until that
 * reports its end. Update has to run with a menu dialog present, since both modes take their
 * clicks from its buttons.
 */
#include "game/interface/MoreGames.h"

#include <new>

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Container.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "engine/frame/ManagedWorld.h"
#include "game/interface/DialogPrivate.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuHost.h"
#include "game/interface/MenuPrivate.h"
#include "game/interface/PopupText.h"
#include "game/interface/StringTable.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiServices.h"
#include "platform/os/Shell.h"

using namespace dialog_detail;
using namespace menu_detail;

namespace {

// Must match the length of MoreGamesEntry::m_AppName, which is filled with this limit.
constexpr u32 kAppNameUnits = 32;

// Turns the separator into line breaks in place. It compares with what ServiceGetSymbol returns
// for the bar, as a literal '|' would miss the separator wherever the two differ.
void BreakCaption(SharedInfos* shared, char16_t* text) {
  const char16_t bar = ServiceGetSymbol(shared, u'|');
  for (char16_t* p = text; *p; ++p)
    if (*p == bar) *p = u'\n';
}

}  // namespace

CMoreGames::CMoreGames(SharedInfos* shared, CMenuHost* host) : CIconGrid(shared, host) {}

CMoreGames::~CMoreGames() {
  FreeEntries();
  delete m_pPopup;
}

void CMoreGames::FreeEntries() {
  delete[] m_pEntries;
  m_pEntries = nullptr;
  m_EntryCount = 0;
}

IconEntry* CMoreGames::GetEntry(u32 i) { return i < m_EntryCount ? &m_pEntries[i].m_Icon : nullptr; }

// Placement and application name come from the main parameters, while the switch and the address
// come from the host's more-games parameters. The strings must have been read and m_EntryCount set
// before the call.
bool CMoreGames::ReadEntries(CVector2* largest, u32* present) {
  SharedInfos* s = m_pSharedInfos;
  const CParam& main = MainParamOf(s);
  const CParam* games = m_pHost->GetMoreGamesParam();
  const CManagedWorld* world = ManagedWorldOf(s);
  *present = 0;
  for (u32 i = 0; i < m_EntryCount; ++i) {
    MoreGamesEntry& e = m_pEntries[i];
    // Keys count from 1, so entry 0 reads MORE_GAMES_1_ENABLE and its companions.
    const i32 n = static_cast<i32>(i + 1);
    char16_t key[64];
    Format(key, u"MORE_GAMES_%d_ENABLE", n);
    // Without the more-games parameters no entry is present, and the continue below keeps games
    // from being used when it is null.
    e.m_Icon.m_bPresent = games && games->ReadBool(kMoreGamesSection, key, false) ? 1 : 0;
    if (!e.m_Icon.m_bPresent) continue;
    Format(key, u"MORE_GAMES_%d_ROW", n);
    e.m_Icon.m_Column = main.ReadInt(kMoreGamesSection, key, 0);
    Format(key, u"MORE_GAMES_%d_LINE", n);
    e.m_Icon.m_Row = main.ReadInt(kMoreGamesSection, key, 0);
    Format(key, u"MORE_GAMES_%d_APP_NAME", n);
    main.ReadString(kMoreGamesSection, key, u"", e.m_AppName, kAppNameUnits);
    // Each game has two strings, the caption at 2 * i and the description after it: entry 3 uses
    // strings 6 and 7.
    WStrCopy(e.m_Icon.m_Caption, m_pStrings->Get(2 * i));
    BreakCaption(s, e.m_Icon.m_Caption);
    MeasureCaption(e.m_Icon.m_Caption, largest);
    Format(key, u"MORE_GAMES_%d_URL", n);
    games->ReadString(kMoreGamesSection, key, u"", e.m_Url, kMaxPath);
    // The running game does not advertise itself: an entry with the world's own application name
    // is hidden. Its caption has already been measured and so still counts in largest.
    if (world && WStrCmp(e.m_AppName, world->m_AppName) == 0) {
      e.m_Icon.m_bPresent = 0;
    } else {
      ++*present;
    }
  }
  return true;
}

Result CMoreGames::Load(i32 language) {
  Unload();
  SharedInfos* s = m_pSharedInfos;
  if (!m_pHost) return eFailed;
  char16_t name[kMaxPath] = {};
  if (!ReadStrings(language, u".moregames", name, kMaxPath)) {
    WriteLog(s->m_LogPath, 0, u"# CMoreGames::Load failed! \"%s\" is missing !!!\n", name);
    return eFailed;
  }
  const CParam& main = MainParamOf(s);
  const i32 columns = main.ReadInt(kMoreGamesSection, u"MORE_GAMES_ROW_COUNT", 0);
  const i32 rows = main.ReadInt(kMoreGamesSection, u"MORE_GAMES_LINE_COUNT", 0);
  const i32 count = main.ReadInt(kMoreGamesSection, u"MORE_GAMES_COUNT", 0);
  // Rejecting counts below 1 here is what makes the cast to u32 in the allocation valid.
  if (columns <= 0 || rows <= 0 || count <= 0 || count > static_cast<i32>(kMaxIconEntries)) return eFailed;
  m_pEntries = new (std::nothrow) MoreGamesEntry[static_cast<u32>(count)]{};
  if (!m_pEntries) return eOutOfMemory;
  m_EntryCount = static_cast<u32>(count);
  CVector2 largest = {0, 0};
  u32 present = 0;
  ReadEntries(&largest, &present);

  f32 textWidth = 0, textHeight = 0;
  m_pHost->GetMoreGamesTextSize(&textWidth, &textHeight);
  m_pPopup = new (std::nothrow) CPopupText(s, m_pHost->GetPopupTextHost());
  // The popup's Load calls into its host, so the host is tested first and a null one ends the
  // chain before that call.
  if (!m_pPopup || !m_pHost->GetPopupTextHost() || Failed(m_pPopup->Load(textWidth, textHeight))) return eFailed;
  if (Failed(CIconGrid::Load(language))) return eFailed;
  char16_t key[64];
  Format(key, u"MORE_GAMES_TEXTURE_FILE_NAME_%s", PlatformKeyOf(s));
  if (Failed(AutoLoad3DObjectTextureFromParam(eResPacker, m_pIcons, kTextureFlags, kSamplerFlags, 0,
                                              kMoreGamesSection, key, u"more_games.png", &main, s))) {
    return eFailed;
  }
  // Passes the number of visible entries and not m_EntryCount. Hidden ones stay in the array, so
  // that index, keys and strings keep matching.
  return FillIcons(present, static_cast<u32>(columns), static_cast<u32>(rows), largest);
}

Result CMoreGames::Unload() {
  if (m_pPopup) {
    m_pPopup->Unload();
    delete m_pPopup;
    m_pPopup = nullptr;
  }
  // The selection indexes the entries freed below, so it must not outlive them.
  m_Selected = -1;
  CIconGrid::Unload();
  FreeEntries();
  return eOK;
}

void CMoreGames::ReloadText() {
  // The popup remembers the string index given to SetText and fetches that same description from
  // the table.
  if (m_pPopup && m_pStrings) m_pPopup->ReloadString(m_pStrings);
}

// --- The frame ----------------------------------------------------------------------------------

i32 CMoreGames::Update() {
  CMenuDialog* menu = m_pHost ? m_pHost->GetMenuDialog() : nullptr;
  if (!menu) return eNavNone;
  // While a description is open the grid gets no input.
  if (m_Selected >= 0) return UpdateDetail(-1);
  menu->HideGameButtons();
  menu->ShowLinkButtons(0x2);
  menu->UpdateGameButtons();
  const i32 nav = UpdateGridNavigation();
  const i32 entry = ClickedEntry();
  if (entry >= 0 && m_pPopup && m_pStrings) {
    menu->PlaySound();
    m_Selected = entry;
    const i32 text = 2 * entry + 1;
    m_pPopup->SetText(text, m_pStrings->Get(static_cast<u32>(text)));
    m_pPopup->LayoutPage(true);
    // In place of -1, which would ask for the clicked navigation button, ePopupConsumed passes
    // through the popup without turning a page, and the caller gets eNavNone.
    return UpdateDetail(ePopupConsumed);
  }
  // The web site link is considered only in a frame where no grid page was turned.
  if (!TurnPage(nav) && menu->GetClickedGameButton() == eLinkCollection) {
    const char16_t* url = m_pHost->GetText(eMenuMainWebSiteUrl);
    if (OsIsWebAddress(url)) {
      menu->PlaySound();
      m_pHost->RequestOpenUrl(url);
    }
  }
  return nav;
}

// message -1: the navigation button clicked this frame.
i32 CMoreGames::UpdateDetail(i32 message) {
  CMenuDialog* menu = m_pHost->GetMenuDialog();
  // A reference to the entry itself, so it stays valid below after m_Selected has been set to -1.
  // The caller guarantees a selection and a menu.
  const MoreGamesEntry& game = m_pEntries[m_Selected];
  const bool hasUrl = game.m_Url[0] != 0;
  menu->HideGameButtons();
  if (hasUrl) menu->ShowLinkButtons(0x10);
  menu->UpdateGameButtons();
  menu->HideNavButtons();
  // The first flag is off on the popup's first page, where there is nothing to go back to.
  menu->ShowNavButtons(m_pPopup && !m_pPopup->IsOnFirstPage(), true, false);
  menu->UpdateNavButtons();
  if (message < 0) message = menu->GetClickedNavButton();
  // The negative distance from the close button's height to the bottom of the virtual screen: a
  // height of 768 and a NavCloseY of 700 give -68.
  const f32 offset = -(static_cast<f32>(m_pSharedInfos->m_VirtualHeight) - NavCloseY(m_pSharedInfos));
  const i32 r = m_pPopup ? m_pPopup->Update(message, offset) : static_cast<i32>(ePopupNext);
  // The popup returns ePopupNext once its last page has been left, or it is assumed when there is
  // no popup; either way the grid comes back.
  if (r == ePopupNext) m_Selected = -1;
  if (hasUrl && menu->GetClickedGameButton() == eLinkPlatform && m_pHost->GetFlag(eMenuExternalLinks) &&
      OsIsWebAddress(game.m_Url)) {
    menu->PlaySound();
    m_pHost->RequestOpenUrl(game.m_Url);
  }
  // Page turns and the return to the grid are settled here, so the caller sees nothing. Other
  // results, such as going back from the first page or closing, are passed on.
  return r == ePopupConsumed || r == ePopupNext ? static_cast<i32>(eNavNone) : r;
}

void CMoreGames::Render() {
  m_pHost->RenderBackgroundDarken(255);
  if (m_Selected < 0) {
    if (m_pGrid) m_pGrid->Render(0);
  } else if (m_pPopup) {
    // All three flags are off because the darkened background has already been drawn above; only
    // the label part can still draw.
    m_pPopup->RenderBackdrop(false, false, false);
    m_pPopup->RenderText();
  }
  if (CMenuDialog* menu = m_pHost->GetMenuDialog()) {
    menu->RenderNavButtons();
    menu->RenderGameButtons();
  }
}
