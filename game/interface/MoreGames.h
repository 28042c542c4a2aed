// CMoreGames: the page that presents other games, a grid of icons with
// captions; a click shows the selected game's description, paged in a
// popup, with the platform logo as the link to its web page. The games
// are listed in the main parameter text and switched on, with their
// addresses, by the more-games parameter file.
#pragma once

#include "game/interface/IconGrid.h"

class CPopupText;

struct MoreGamesEntry {
  IconEntry m_Icon;
  char16_t m_AppName[32];
  char16_t m_Url[kMaxPath];
};

class CMoreGames : public CIconGrid {
 public:
  CMoreGames(SharedInfos* shared, CMenuHost* host);
  ~CMoreGames() override;  // frees the entries and the popup

  using CIconGrid::Load;
  Result Load(i32 language) override;
  Result Unload() override;
  i32 Update() override;
  void Render() override;
  IconEntry* GetEntry(u32 i) override;

  // After a language change the description reads its text again.
  void ReloadText();
  i32 GetSelected() const { return m_Selected; }
  const MoreGamesEntry* GetGame(u32 i) const { return i < m_EntryCount ? &m_pEntries[i] : nullptr; }
  CPopupText* GetPopup() const { return m_pPopup; }

 private:
  // The description of the selected game; a navigation message in.
  i32 UpdateDetail(i32 message);
  bool ReadEntries(CVector2* largest, u32* present);
  void FreeEntries();

  i32 m_Selected = -1;
  CPopupText* m_pPopup = nullptr;
  MoreGamesEntry* m_pEntries = nullptr;
};
