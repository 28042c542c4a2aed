// CGameLabels: the labels of the construction's labels file, each a part of
// one mesh that slides in from the left or the right edge; their anchors
// and sides also place the in-game popup texts. Element 0; the game world
// owns it and draws its labels through the popups.
#pragma once

#include <vector>

#include "game/world/ElementAssets.h"

struct LabelRecord {
  i32 m_Subset;     // subset of the visible mesh drawn for the label
  u16 m_Width;      // slide distance
  f32 m_Anchor[3];  // point the popup texts use
  i32 m_Side;       // 1 from the left, 3 from the right, others no slide
};

inline constexpr u32 kLabelRecordBytes = 22;

class CGameLabels : public CSingleMeshElement {
 public:
  CGameLabels(SharedInfos* shared, u16 index, CElementHost* host);

  Result Release() override;
  Result ReadRaw(CDataStream* stream) override;

  // One label slid in by progress (0 to 1); nothing for -1 or an index
  // beyond the labels, or a subset the mesh does not have.
  void RenderLabel(i32 index, f32 progress);

  u32 GetLabelCount() const { return static_cast<u32>(m_Labels.size()); }
  const LabelRecord* GetLabel(u32 i) const { return i < m_Labels.size() ? &m_Labels[i] : nullptr; }

 private:
  std::vector<LabelRecord> m_Labels;
};
