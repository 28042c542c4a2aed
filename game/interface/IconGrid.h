// CIconGrid: the base of the more-games and more-bonus pages. It lays
// icons cut from one texture atlas out in pages of a grid, each with a
// shadow and a caption, shows one page at a time and pages with the menu
// dialog's navigation buttons. The derived page owns its entries, whose
// records begin with IconEntry, and reads their texts into its string
// table. The game world creates a page when it enters its screen and
// deletes it when the page is left.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

class C3DContainer;
class C3DObject;
class CMenuHost;
class CStringTable;
struct SharedInfos;

// What every entry of a page begins with.
struct IconEntry {
  char16_t m_Caption[kMaxPath];
  i32 m_Column;   // atlas cell
  i32 m_Row;
  u8 m_bPresent;  // absent entries take no place in the grid
};

inline constexpr u32 kMaxIconEntries = 1024;  // the most entries a page takes from its settings

// [MENU_DIALOG] NAV_CLOSE_BUTTON_POS_Y: the pages keep the band below it free.
f32 NavCloseY(const SharedInfos* shared);

class CIconGrid : public CObjectBase {
 public:
  CIconGrid(SharedInfos* shared, CMenuHost* host);
  ~CIconGrid() override;  // the string table

  virtual Result Load() { return eOK; }
  // The mesh and the grid container; the string table and the entries.
  virtual Result Unload();
  // The frame's step; the navigation id the page did not handle.
  virtual i32 Update();
  virtual void Render() {}
  // The base part: one quad a entry and the grid container.
  virtual Result Load(i32 language);
  virtual IconEntry* GetEntry(u32 i) = 0;

  // Builds the quads and the pages of count present entries over an atlas
  // of columns x rows cells, captions of caption size at most; nothing for
  // no entries, eFailed for an atlas without cells.
  Result FillIcons(u32 count, u32 columns, u32 rows, const CVector2& caption);
  void ShowPage(i32 page);

  i32 GetCurrentPage() const { return m_CurrentPage; }
  i32 GetPageCount() const { return m_PageCount; }
  u32 GetEntryCount() const { return m_EntryCount; }
  C3DContainer* GetGrid() const { return m_pGrid; }
  C3DObject* GetIcons() const { return m_pIcons; }
  CStringTable* GetStringTable() const { return m_pStrings; }

 protected:
  // Reads "strings/_strings.<language><suffix><extension>" into the table;
  // false when it is missing or malformed (name: what was looked for).
  bool ReadStrings(i32 language, const char16_t* suffix, char16_t* name, u32 capacity);
  // The caption's size at the caption scale; widest and tallest kept.
  void MeasureCaption(const char16_t* caption, CVector2* largest) const;
  // The entry released on where it was pressed, or -1.
  i32 ClickedEntry() const;
  // The navigation buttons of the grid: previous and next as the pages
  // allow, close; the clicked id.
  i32 UpdateGridNavigation();
  // 996 and 998 turn the page; true when the id was one of them.
  bool TurnPage(i32 nav);
  bool IsCharsetFont() const;

  SharedInfos* m_pSharedInfos;
  CMenuHost* m_pHost;               // the game world; not owned
  C3DObject* m_pIcons = nullptr;    // one quad a entry
  u32 m_EntryCount = 0;             // entries of the derived page
  i32 m_CurrentPage = 0;
  i32 m_PageCount = 0;
  i32 m_Reserved = -1;
  C3DContainer* m_pGrid = nullptr;  // one container a page
  CStringTable* m_pStrings = nullptr;
};
