// CObjectListTooltip: the tooltip whose items change as the scene objects
// linked to them are found, and which completes (its text, its actions, its
// sound) once every linked item is found. Owned by the game world.
#pragma once

#include <vector>

#include "game/world/TooltipBase.h"

struct ObjectListEntry : TooltipEntry {
  i32 m_FoundText;  // string id queued when the object is found, -1 none
};

struct ObjectListData : TooltipData {
  i32 m_CompletionText;      // string id, -1 none
  TooltipActions m_Actions;  // run at completion
  u16 m_CompletionSound;     // sounds list, kTooltipNoSound none
};

class CObjectListTooltip : public CTooltipBase {
 public:
  CObjectListTooltip(SharedInfos* shared, u16 index, CElementHost* host);
  ~CObjectListTooltip() override;

  void LoadSounds() override;
  Result AllocData() override;
  TooltipData* GetData() override { return m_bHasData ? &m_Data : nullptr; }
  Result AllocEntries(u32 count) override;
  TooltipEntry* GetEntry(u32 i) override { return i < m_Entries.size() ? &m_Entries[i] : nullptr; }
  i32 OnObjectFound(u32 level, u32 object, bool animate) override;
  bool CheckComplete() override;

  ObjectListData* ListData() { return m_bHasData ? &m_Data : nullptr; }
  ObjectListEntry* ListEntry(u32 i) { return i < m_Entries.size() ? &m_Entries[i] : nullptr; }

 protected:
  Result ReadClassRaw(CDataStream* stream) override;
  Result SaveClassProgress(CDataStream* stream) override;
  Result LoadClassProgress(CDataStream* stream) override;
  void FreeClassData() override;

 private:
  ObjectListData m_Data = {};
  bool m_bHasData = false;
  std::vector<ObjectListEntry> m_Entries;
};
