/*
 * Lays out captioned icons in pages and reports which one was clicked. Load makes the root
 * container and a mesh with room for one quad per entry; FillIcons then writes the quads, works
 * out how many cells fit the screen and builds the tree of pages, boxes, shadows, icons and
 * captions. It needs the atlas texture on the mesh by then, because the icon size is read from it.
 * ShowPage leaves one page visible, ClickedEntry turns a box id back into an entry number, and
 * TurnPage acts on the button that UpdateGridNavigation returns.
 */
#include "game/interface/IconGrid.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/3d/Container.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/3d/ObjectContainer.h"
#include "engine/3d/TextContainer.h"
#include "engine/3d/Texture.h"
#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "engine/services/Languages.h"
#include "engine/services/StringsManager.h"
#include "game/interface/DialogPrivate.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuHost.h"
#include "game/interface/StringTable.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiMeshB.h"
#include "game/interface/UiServices.h"

using namespace dialog_detail;

namespace {

// Marks containers that stand for no entry; ClickedEntry refuses it because it is not below the
// entry count.
constexpr u32 kNoId = 0xFFFFFF;
constexpr ColorARGB kIconShadow = 0x7F000000u;
constexpr u16 kCaptionStyle = 260;  // centred on the screen with x an offset, shadowed
constexpr f32 kCaptionScale = 0.75f;

}  // namespace

f32 NavCloseY(const SharedInfos* shared) {
  return MainParamOf(shared).ReadFloat(kMenuDialogSection, u"NAV_CLOSE_BUTTON_POS_Y", 1.0f);
}

CIconGrid::CIconGrid(SharedInfos* shared, CMenuHost* host) : m_pSharedInfos(shared), m_pHost(host) {}

// Deletes the string table only. The mesh and the containers go back through the engine, so Unload
// has to run first.
CIconGrid::~CIconGrid() { delete m_pStrings; }

bool CIconGrid::IsCharsetFont() const {
  const CManagedWorld* world = ManagedWorldOf(m_pSharedInfos);
  return world && world->m_FontType == kCharsetFontMode;
}

Result CIconGrid::Load(i32) {
  SharedInfos* s = m_pSharedInfos;
  C3DEngine* engine = Get3DEngine(s);
  if (!engine) return eFailed;
  // Releases what an earlier Load made, so the grid can be loaded again without an Unload.
  ReleaseUiMesh(s, m_pIcons);
  if (m_pGrid) engine->ReleaseContainer(m_pGrid);
  m_pGrid = engine->CreateContainer(kNoId, 0);
  if (!m_pGrid) return eFailed;
  // Without entries the empty root container is enough, and m_pIcons stays null.
  if (m_EntryCount == 0) return eOK;
  m_pIcons = engine->CreateObject(kQuadCreation, kQuadRender);
  if (!m_pIcons || Failed(m_pIcons->Create(m_EntryCount, 4 * m_EntryCount, 4 * m_EntryCount))) {
    ReleaseUiMesh(s, m_pIcons);
    return eFailed;
  }
  m_pIcons->Lock();
  // Subset i draws the quad of entry i. The vertices follow in FillIcons, once the texture gives
  // the icon size.
  for (u32 i = 0; i < m_EntryCount; ++i) PutStripSubset(m_pIcons, i, 4 * i, 4);
  m_pIcons->Unlock(1);
  return eOK;
}

Result CIconGrid::Unload() {
  SharedInfos* s = m_pSharedInfos;
  ReleaseUiMesh(s, m_pIcons);
  if (m_pGrid) {
    if (C3DEngine* engine = Get3DEngine(s)) engine->ReleaseContainer(m_pGrid);
    m_pGrid = nullptr;
  }
  // The table object is kept for the next ReadStrings; only its contents go.
  if (m_pStrings) m_pStrings->Free();
  m_CurrentPage = m_PageCount = 0;
  return eOK;
}

i32 CIconGrid::Update() {
  if (m_pGrid) m_pGrid->UpdateWorldMatrix();
  return eNavNone;
}

// Builds the file name from language code, suffix and font type: code "en" with suffix "_x" gives
// "_strings.en_x.utf8.ucs2.raw", or the indexed variant for a character-set font.
bool CIconGrid::ReadStrings(i32 language, const char16_t* suffix, char16_t* name, u32 capacity) {
  if (!m_pStrings) m_pStrings = new (std::nothrow) CStringTable(m_pSharedInfos);
  if (!m_pStrings) return false;
  char16_t file[kMaxPath];
  const char16_t* code = LanguageCode(language);
  if (!Format(file, u"_strings.%s%s%s", code ? code : u"", suffix,
              IsCharsetFont() ? u".utf8.indexed.ucs2.raw" : u".utf8.ucs2.raw")) {
    return false;
  }
  CDataStream* stream = ServiceOpenStringsFile(m_pSharedInfos, file, name, capacity);
  if (!stream) return false;
  const Result r = m_pStrings->Load(stream);
  // Closed before the result is looked at, so a failed load does not leave the stream open.
  ServiceCloseStream(stream);
  return Succeeded(r);
}

// Widens *largest to hold this caption, so a caller can pass all captions in turn. The scale has
// to match the one FillIcons gives the text, or the cells come out the wrong size.
void CIconGrid::MeasureCaption(const char16_t* caption, CVector2* largest) const {
  const CManagedWorld* world = ManagedWorldOf(m_pSharedInfos);
  if (!world || !world->m_pFont) return;
  const CVector3 size = world->m_pFont->MeasureText(caption, kCaptionScale * world->m_MenuTextStyle.m_ScaleX,
                                                    kCaptionScale * world->m_MenuTextStyle.m_ScaleY);
  largest->x = std::max(largest->x, size.x);
  largest->y = std::max(largest->y, size.y);
}

// Every entry of the page is walked, absent ones skipped, so a present
// entry after an absent one still gets its place.
Result CIconGrid::FillIcons(u32 count, u32 columns, u32 rows, const CVector2& caption) {
  if (count == 0) return eOK;
  if (columns == 0 || rows == 0 || !m_pIcons || !m_pGrid) return eFailed;
  SharedInfos* s = m_pSharedInfos;
  C3DEngine* engine = Get3DEngine(s);
  if (!engine) return eFailed;
  const C3DTexture* atlas = m_pIcons->GetSubsetTexture(0, 0);
  // Half the size of one atlas cell: 512 pixels over 4 columns give 64. Without a texture the
  // icons have no size.
  const f32 hw = (atlas ? atlas->GetWidth() : 0.0f) / static_cast<f32>(columns) / 2;
  const f32 hh = (atlas ? atlas->GetHeight() : 0.0f) / static_cast<f32>(rows) / 2;
  m_pIcons->Lock();
  for (u32 i = 0; i < m_EntryCount; ++i) {
    const IconEntry* e = GetEntry(i);
    if (!e || !e->m_bPresent) continue;
    // Column 1 of 4 covers u from 0.25 to 0.5.
    const f32 u0 = static_cast<f32>(e->m_Column) / columns, v0 = static_cast<f32>(e->m_Row) / rows;
    const f32 u1 = static_cast<f32>(e->m_Column + 1) / columns, v1 = static_cast<f32>(e->m_Row + 1) / rows;
    const QuadUV uv = {{{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}}};
    PutQuad(m_pIcons, 4 * i, -hw, -hh, hw, hh, kWhite, uv);
  }
  m_pIcons->Unlock(1);

  const CManagedWorld* world = ManagedWorldOf(s);
  const f32 menuX = world ? world->m_MenuTextStyle.m_ScaleX : 0, menuY = world ? world->m_MenuTextStyle.m_ScaleY : 0;
  const f32 W = s->m_VirtualWidth, H = s->m_VirtualHeight;
  // Cell width is the wider of icon and caption plus a quarter: an icon of 128 and a caption of
  // 100 give 160.
  const f32 px = 1.25f * std::max(2 * hw, caption.x);
  // Cell height adds the icon, the caption and a share of the menu text, plus a tenth: 1.1 * (12 +
  // 128 + 24) = 180.4 for a menu scale of 32 and a caption 24 high.
  const f32 py = 1.1f * (0.5f * 0.75f * menuY + 2 * hh + caption.y);
  // Height kept free for the navigation buttons: on a screen 600 high with the close button at 560
  // it is 80.
  const f32 m = 2 * (H - NavCloseY(s));
  // A grid of no place would hold nothing: at least one column and one row.
  const u32 perRow = px > 0 ? std::max(1u, static_cast<u32>(std::clamp(W / px, 0.0f, 1024.0f))) : 1u;
  // In the same example (600 - 80) / 180.4 gives 2 rows, and a width of 800 gives 5 columns, so a
  // page holds 10. The upper limit keeps the cast in range when cells are tiny.
  const u32 perColumn = py > 0 ? std::max(1u, static_cast<u32>(std::clamp((H - m) / py, 0.0f, 1024.0f))) : 1u;
  const u32 perPage = perRow * perColumn;
  // Rounded up, so 23 icons need 3 pages. The count should be that of the present entries: with a
  // smaller one the last icons may get no page.
  m_PageCount = static_cast<i32>((count + perPage - 1) / perPage);

  u32 next = 0;  // the next entry to place
  for (i32 p = 0; p < m_PageCount; ++p) {
    // Page ids start at the entry count, so they cannot be mistaken for an entry: 23 entries give
    // 23, 46 and 69.
    C3DContainer* page = engine->CreateContainer(static_cast<u32>(p + 1) * m_EntryCount, 0);
    if (!page || Failed(m_pGrid->AddChild(page, 1))) return eFailed;
    u32 placed = 0;
    for (; next < m_EntryCount && placed < perPage; ++next) {
      const IconEntry* e = GetEntry(next);
      if (!e || !e->m_bPresent) continue;
      // Counts placed icons rather than entries, so absent ones leave no gap. With 5 per row, the
      // eighth icon (placed is 7) goes to column 2 of row 1.
      const u32 column = placed % perRow, row = placed / perRow;
      ++placed;
      // The id is the entry number, which ClickedEntry reads back.
      C3DContainer* box = engine->CreateContainer(next, 0);
      if (!box || Failed(page->AddChild(box, 1))) return eFailed;
      const CVector3 at = {static_cast<f32>(column) * px, static_cast<f32>(row) * py - caption.y / 2, 0};
      box->SetPosition(&at);
      const f32 mx = px / 2 - caption.y / 2, my = py / 2 - caption.y / 2;
      const f32 margins[4] = {mx, my, mx, my};
      box->SetMargins(margins);
      C3DObjectContainer* shadow = engine->CreateObjectContainer(kNoId, 0);
      C3DObjectContainer* icon = engine->CreateObjectContainer(kNoId, 0);
      C3DTextContainer* text = engine->CreateTextContainer(kNoId, 0);
      if (!shadow || !icon || !text || Failed(box->AddChild(shadow, 1)) || Failed(box->AddChild(icon, 1)) ||
          Failed(box->AddChild(text, 1))) {
        return eFailed;
      }
      // Shadow and icon draw the same quad; the shadow differs only in its small offset and its
      // half transparent black.
      for (C3DObjectContainer* quad : {shadow, icon}) {
        quad->SetObject(m_pIcons);
        quad->SetSubset(static_cast<i32>(next));
      }
      const CVector3 shadowAt = {0.15f * hw, 0.15f * hh, 0};
      shadow->SetPosition(&shadowAt);
      shadow->SetColor(kIconShadow, 0, 0);
      text->SetDrawCallback(m_pHost ? m_pHost->GetTextDrawFunction() : nullptr);
      text->SetUserData(m_pHost ? m_pHost->GetTextUserData() : nullptr);
      text->SetScale(kCaptionScale * menuX, kCaptionScale * menuY);
      text->SetTextStyle(kCaptionStyle);
      text->SetText(e->m_Caption);
      // The caption style measures x from the middle of the screen, so half the width is taken off
      // to centre the text on its icon; hh puts it at the icon's lower edge.
      const CVector3 textAt = {-W / 2, hh, 0};
      text->SetPosition(&textAt);
    }
    // Position of the first cell's centre. Five columns of 160 on a width of 800 start at 80 and
    // end at 720; vertically the rows are centred in the height above the button strip.
    const CVector3 place = {(W - static_cast<f32>(perRow - 1) * px) / 2,
                            (H - static_cast<f32>(perColumn - 1) * py) / 2 - m / 2, 0};
    page->SetPosition(&place);
  }
  ShowPage(m_CurrentPage);
  return eOK;
}

void CIconGrid::ShowPage(i32 page) {
  if (!m_pGrid) return;
  // Children are numbered in the order FillIcons added them, which is page order. A number outside
  // the range hides them all.
  i32 index = 0;
  for (C3DContainer* p : m_pGrid->Children()) p->SetVisible(index++ == page ? 1 : 0);
  m_pGrid->UpdateWorldMatrix();
}

i32 CIconGrid::ClickedEntry() const {
  const SharedInfos* s = m_pSharedInfos;
  if (!m_pGrid || !s->m_MouseReleased[0]) return -1;
  C3DContainer* pressed = m_pGrid->HitTestChildren(s->m_MouseDownPos);
  C3DContainer* released = m_pGrid->HitTestChildren(s->m_MousePos);
  // Press and release must land on the same box, so sliding from one icon to another selects
  // nothing.
  if (!pressed || pressed != released || pressed == m_pGrid) return -1;
  const u32 id = pressed->GetId();
  // Filters out ids that belong to a page or to a part without an entry.
  return id < m_EntryCount ? static_cast<i32>(id) : -1;
}

i32 CIconGrid::UpdateGridNavigation() {
  CMenuDialog* menu = m_pHost ? m_pHost->GetMenuDialog() : nullptr;
  if (!menu) return eNavNone;
  // All buttons are hidden first, so those of an earlier page do not linger; previous and next are
  // then shown only where such a page exists.
  menu->HideNavButtons();
  menu->ShowNavButtons(m_CurrentPage > 0, m_CurrentPage + 1 < m_PageCount, true);
  menu->UpdateNavButtons();
  if (m_pGrid) m_pGrid->UpdateWorldMatrix();
  return menu->GetClickedNavButton();
}

bool CIconGrid::TurnPage(i32 nav) {
  CMenuDialog* menu = m_pHost ? m_pHost->GetMenuDialog() : nullptr;
  // Other buttons are left to the caller, told by the false.
  if (nav != eNavPrevious && nav != eNavNextEx) return false;
  if (menu) menu->PlaySound();
  // Both steps stop at the ends, so the page stays in range; the result is true even when the page
  // did not change.
  if (nav == eNavPrevious && m_CurrentPage > 0) --m_CurrentPage;
  if (nav == eNavNextEx && m_CurrentPage + 1 < m_PageCount) ++m_CurrentPage;
  ShowPage(m_CurrentPage);
  return true;
}
