// CZoneTooltip: the tooltip whose zones accept the objects the player
// carries from the scene. A zone has uses; each use queues a text and plays
// a sound on the scene, and a group of zones whose uses are all spent runs
// its text, actions and sound once. Owned by the game world.
#pragma once

#include <vector>

#include "game/world/TooltipBase.h"

// One zone: the scene objects it accepts (each level x 65536 + object).
struct ZoneEntry : TooltipEntry {
  std::vector<u32> m_Keys;
  u16 m_UsesLeft = 0;
  i32 m_UseText = -1;
  u16 m_UseSound = kTooltipNoSound;
  i32 m_ClickText = -1;
  u16 m_ClickSound = kTooltipNoSound;
  i32 m_LastUseText = -1;
};

// Zones that together fire a text, actions and a sound once.
struct ZoneGroup {
  std::vector<u16> m_Zones;  // zone-entry indexes
  u16 m_bPending = 1;        // 1 until the group has fired
  i32 m_Text = -1;
  TooltipActions m_Actions = {};
  u16 m_Sound = kTooltipNoSound;
};

class CZoneTooltip : public CTooltipBase {
 public:
  CZoneTooltip(SharedInfos* shared, u16 index, CElementHost* host);
  ~CZoneTooltip() override;

  Result OnClick(f32 x, f32 y) override;
  void LoadSounds() override;
  Result AllocData() override;
  TooltipData* GetData() override { return m_bHasData ? &m_Data : nullptr; }
  Result AllocEntries(u32 count) override;
  TooltipEntry* GetEntry(u32 i) override { return i < m_Entries.size() ? &m_Entries[i] : nullptr; }
  bool Open(i32 key) override;
  void ShowHint() override;
  void UseKey(u32 zoneItem, u32 entry, u32 level, u32 object, i32 key) override;
  void OnZoneClick(u32 zoneItem, u32 entry) override;

  i32 GetCarriedKey() const { return m_CarriedKey; }
  void SetCarriedKey(i32 key) { m_CarriedKey = key; }
  ZoneEntry* Zone(u32 i) { return i < m_Entries.size() ? &m_Entries[i] : nullptr; }
  u32 GetGroupCount() const { return static_cast<u32>(m_Groups.size()); }
  ZoneGroup* Group(u32 i) { return i < m_Groups.size() ? &m_Groups[i] : nullptr; }
  // Adds a group (for builders and tests); its actions are owned from then on.
  Result AddGroup(ZoneGroup&& group);

 protected:
  Result ReadClassRaw(CDataStream* stream) override;
  Result SaveClassProgress(CDataStream* stream) override;
  Result LoadClassProgress(CDataStream* stream) override;
  void FreeClassData() override;
  ColorARGB CollisionColor(u32 item) override;

 private:
  // The first entry of the zone item that lists the key, or -1.
  i32 EntryAccepting(u32 item, i32 key) const;
  // The first entry of the zone item, or -1.
  i32 FirstEntryOf(u32 item) const;
  // Fires every pending group whose zones have no use left.
  void FireGroups(CLevelBase* scene);
  // The scene takes the carried object as found: it is used up.
  void UseUpCarriedObject(CLevelBase* scene, u32 object);

  i32 m_CarriedKey = kTooltipNoKey;  // level x 65536 + object
  TooltipData m_Data = {};
  bool m_bHasData = false;
  std::vector<ZoneEntry> m_Entries;
  std::vector<ZoneGroup> m_Groups;
};
