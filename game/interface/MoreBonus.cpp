/*
 * Builds a page of icons for the levels whose kind passes IsMiniGameKind and starts the clicked
 * one. Load counts those levels, collects their indexes in level order, lets the optional index
 * list overwrite the front of that order, and then fills one entry per slot before the base grid
 * and the icon texture are loaded. Update reads the grid's navigation and click, and either starts
 * a level or turns the page. m_pEntries and m_EntryCount change together, because GetEntry and
 * GetBonus check an index against the count alone.
 */
#include "game/interface/MoreBonus.h"

#include <new>

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Container.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "game/interface/DialogPrivate.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuHost.h"
#include "game/interface/MenuPrivate.h"
#include "game/interface/StringTable.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiServices.h"

using namespace dialog_detail;
using namespace menu_detail;

namespace {

constexpr u32 kIndexListUnits = 4096;
// Fifteen characters and the terminator. An item that was cut still has more than nine characters,
// so ItemNumber rejects it just as it would reject the full text.
constexpr u32 kItemUnits = 16;  // one number of the list, as logged

// The next item of a list separated by spaces into item (cut to fit);
// the position after it, or null at the end.
const char16_t* NextItem(const char16_t* p, char16_t* item, u32 capacity) {
  while (*p == u' ') ++p;
  if (!*p) return nullptr;
  u32 n = 0;
  // The scan goes on to the end of the item even when the buffer is full, otherwise the rest of a
  // long item would be read as the next one.
  for (; *p && *p != u' '; ++p)
    if (n + 1 < capacity) item[n++] = *p;
  item[n] = 0;
  return p;
}

// A 1-based number of at most nine digits; 0 for anything else.
u32 ItemNumber(const char16_t* item) {
  u32 value = 0, digits = 0;
  for (const char16_t* p = item; *p; ++p) {
    // Nine digits give at most 999999999, which fits in u32. Leading zeros count as digits but do
    // no harm: "007" gives 7.
    if (*p < u'0' || *p > u'9' || ++digits > 9) return 0;
    value = value * 10 + static_cast<u32>(*p - u'0');
  }
  return value;
}

}  // namespace

CMoreBonus::CMoreBonus(SharedInfos* shared, CMenuHost* host) : CIconGrid(shared, host) {}

CMoreBonus::~CMoreBonus() { FreeEntries(); }

void CMoreBonus::FreeEntries() {
  delete[] m_pEntries;
  m_pEntries = nullptr;
  m_EntryCount = 0;
}

IconEntry* CMoreBonus::GetEntry(u32 i) { return i < m_EntryCount ? &m_pEntries[i].m_Icon : nullptr; }

// Overwrites order from the front with zero-based indexes, so "3 1" puts 2 and 0 into the first
// two slots and leaves the others as they were. Repeated numbers are stored as given. On eFailed
// the slots before the bad number have already been changed.
Result CMoreBonus::ReadParam_ItemIndex(const char16_t* list, i32* order, u32 count) {
  if (!list || !order) return eFailed;
  const char16_t* log = m_pSharedInfos->m_LogPath;
  const u32 levels = m_pHost->GetLevelCount();
  char16_t item[kItemUnits];
  u32 k = 0;
  for (const char16_t* p = NextItem(list, item, kItemUnits); p; p = NextItem(p, item, kItemUnits)) {
    const u32 number = ItemNumber(item);
    if (number == 0 || number > levels) {
      WriteLog(log, 0, u"# CMoreBonus::ReadParam_ItemIndex error: invalid index (\"%s\") in \"MORE_BONUS_INDEX_LIST\"!!!\n",
               item);
      return eFailed;
    }
    if (!IsMiniGameKind(m_pHost->GetLevelKind(number - 1))) {
      WriteLog(log, 0,
               u"# CMoreBonus::ReadParam_ItemIndex error: invalid index (\"%s\") in \"MORE_BONUS_INDEX_LIST\" this "
               u"referenced index level is not a mini game!!!\n",
               item);
      return eFailed;
    }
    // Numbers beyond the last slot are still checked above, but not stored.
    if (k < count) order[k++] = static_cast<i32>(number - 1);
  }
  return eOK;
}

// Starts from an unloaded state, so it can be called again for another language. A failure may
// leave entries behind, which the next Unload or the destructor frees.
Result CMoreBonus::Load(i32 language) {
  Unload();
  SharedInfos* s = m_pSharedInfos;
  if (!m_pHost) return eFailed;
  char16_t name[kMaxPath] = {};
  if (!ReadStrings(language, u".morebonus", name, kMaxPath)) return eFailed;
  const CParam& main = MainParamOf(s);
  // The key says ROW, but the value is the number of icons across; LINE_COUNT is the number of
  // rows.
  const i32 columns = main.ReadInt(kMoreBonusSection, u"MORE_BONUS_ROW_COUNT", 0);
  const i32 rows = main.ReadInt(kMoreBonusSection, u"MORE_BONUS_LINE_COUNT", 0);
  if (columns <= 0 || rows <= 0) return eFailed;

  const u32 levels = m_pHost->GetLevelCount();
  u32 count = 0;
  // Counting stops at kMaxIconEntries, so mini-games after that get no slot of their own. The loop
  // that fills order stops at the same count.
  for (u32 level = 0; level < levels && count < kMaxIconEntries; ++level)
    count += IsMiniGameKind(m_pHost->GetLevelKind(level)) ? 1 : 0;
  if (count > 0) {
    m_pEntries = new (std::nothrow) MoreBonusEntry[count]{};
    if (!m_pEntries) return eOutOfMemory;
  }
  m_EntryCount = count;
  i32* order = count ? new (std::nothrow) i32[count] : nullptr;
  if (count && !order) return eOutOfMemory;
  for (u32 level = 0, k = 0; level < levels && k < count; ++level)
    if (IsMiniGameKind(m_pHost->GetLevelKind(level))) order[k++] = static_cast<i32>(level);
  char16_t* list = new (std::nothrow) char16_t[kIndexListUnits];
  // From here the result is carried in r instead of returned, so that list and order are freed on
  // one path.
  Result r = list ? eOK : eOutOfMemory;
  if (Succeeded(r)) {
    main.ReadString(kMoreBonusSection, u"MORE_BONUS_INDEX_LIST", u"", list, kIndexListUnits);
    r = ReadParam_ItemIndex(list, order, count);
  }
  delete[] list;
  CVector2 largest = {0, 0};
  const char16_t bar = ServiceGetSymbol(s, u'|');
  for (u32 i = 0; i < count && Succeeded(r); ++i) {
    MoreBonusEntry& e = m_pEntries[i];
    // Entries fill the grid row by row: with 4 columns, entry 5 lands in column 1, row 1.
    e.m_Icon.m_Column = static_cast<i32>(i % static_cast<u32>(columns));
    e.m_Icon.m_Row = static_cast<i32>(i / static_cast<u32>(columns));
    e.m_Icon.m_bPresent = 1;
    e.m_Level = order[i];
    // Captions belong to the position in the grid and not to the level, so a reordered list needs
    // its strings in the same order.
    WStrCopy(e.m_Icon.m_Caption, m_pStrings->Get(i));
    for (char16_t* p = e.m_Icon.m_Caption; *p; ++p)
      if (*p == bar) *p = u'\n';
    MeasureCaption(e.m_Icon.m_Caption, &largest);
    // Added after measuring, so the extra line break does not count in the largest caption size.
    if (e.m_Icon.m_Caption[0]) WStrCat(e.m_Icon.m_Caption, u"\n");
  }
  delete[] order;
  if (Failed(r) || Failed(CIconGrid::Load(language))) return eFailed;
  char16_t key[64];
  Format(key, u"MORE_BONUS_TEXTURE_FILE_NAME_%s", PlatformKeyOf(s));
  if (m_pIcons && Failed(AutoLoad3DObjectTextureFromParam(eResPacker, m_pIcons, kTextureFlags, kSamplerFlags, 0,
                                                          kMoreBonusSection, key, u"MORE_BONUS.png", &main, s))) {
    return eFailed;
  }
  return FillIcons(count, static_cast<u32>(columns), static_cast<u32>(rows), largest);
}

// The base goes first, while GetEntry can still reach the entries.
Result CMoreBonus::Unload() {
  CIconGrid::Unload();
  FreeEntries();
  return eOK;
}

i32 CMoreBonus::Update() {
  CMenuDialog* menu = m_pHost ? m_pHost->GetMenuDialog() : nullptr;
  if (!menu) return eNavNone;
  const i32 nav = UpdateGridNavigation();
  // Negative when no entry was clicked. A click starts the level and hides the navigation result
  // from the caller for this frame.
  const i32 entry = ClickedEntry();
  if (entry >= 0) {
    menu->PlaySound();
    m_pHost->PlayBonusLevel(m_pEntries[entry].m_Level);
    return eNavNone;
  }
  TurnPage(nav);
  return nav;
}

void CMoreBonus::Render() {
  m_pHost->RenderBackgroundDarken(255);
  if (m_pGrid) m_pGrid->Render(0);
  if (CMenuDialog* menu = m_pHost->GetMenuDialog()) menu->RenderNavButtons();
}
