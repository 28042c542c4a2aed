// CMoreBonus: the page of this game's mini-game levels, a grid of icons
// with captions; a click starts that level as a bonus game. The order of
// the levels may be given by MORE_BONUS_INDEX_LIST.
#pragma once

#include "game/interface/IconGrid.h"

struct MoreBonusEntry {
  IconEntry m_Icon;
  i32 m_Level;  // level index in the construction
};

class CMoreBonus : public CIconGrid {
 public:
  CMoreBonus(SharedInfos* shared, CMenuHost* host);
  ~CMoreBonus() override;  // frees the entries

  using CIconGrid::Load;
  Result Load(i32 language) override;
  Result Unload() override;
  i32 Update() override;
  void Render() override;
  IconEntry* GetEntry(u32 i) override;

  // The order of the entries from a list of 1-based level numbers separated
  // by spaces; an empty list keeps order. eFailed (logged) for a number that
  // is no level or no mini-game level.
  Result ReadParam_ItemIndex(const char16_t* list, i32* order, u32 count);
  const MoreBonusEntry* GetBonus(u32 i) const { return i < m_EntryCount ? &m_pEntries[i] : nullptr; }

 private:
  void FreeEntries();

  MoreBonusEntry* m_pEntries = nullptr;
};

// Level kinds of the mini-games (jigsaw, shooting, sliding, match three).
inline bool IsMiniGameKind(u32 kind) { return kind >= 0x4002 && kind <= 0x4005; }
